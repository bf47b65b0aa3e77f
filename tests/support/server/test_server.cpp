/*
 * Owns one in-process DevServer, filled before it listens, and polls its request record for
 * waiting tests.
 */
#include "support/server/test_server.h"

#include <QtTest>

namespace ztl::test {

TestServer::TestServer() : m_server(std::make_unique<dev::DevServer>())
{
    if (!m_server->loadSampleData())
        qFatal("test server: the sample data does not load");
    if (!m_server->start(QHostAddress::LocalHost, 0))
        qFatal("test server: cannot listen on 127.0.0.1");
}

TestServer::~TestServer() = default;

bool TestServer::waitForRequests(const QString& route, int count, int timeoutMs)
{
    // Counts the whole record: after one request, waiting for the next needs count 2.
    return QTest::qWaitFor([&] { return m_server->requests(route).size() >= count; }, timeoutMs);
}

} // namespace ztl::test
