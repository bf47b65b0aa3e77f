/*
 * Checks which URLs isSecureAddress() accepts: https with a host, and plain http for loopback
 * hosts. Each row is tried twice, without and then with ZTL_ALLOW_INSECURE_HTTP, which opens http
 * to other hosts. The variable belongs to the whole process, so cleanup() removes it before the
 * next row.
 */
#include "core/secure_address.h"

#include <QTest>

using namespace ztl;

class TestSecureAddress : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qunsetenv("ZTL_ALLOW_INSECURE_HTTP"); }

    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<bool>("withSetting"); // with ZTL_ALLOW_INSECURE_HTTP=1
        QTest::newRow("https") << "https://zentrel.example/api.php" << true << true;
        QTest::newRow("HTTPS") << "HTTPS://zentrel.example" << true << true;
        QTest::newRow("http, other host") << "http://zentrel.example" << false << true;
        QTest::newRow("http, LAN address") << "http://192.168.1.5:8080" << false << true;
        QTest::newRow("http, loopback") << "http://127.0.0.1:8765" << true << true;
        QTest::newRow("http, other loopback") << "http://127.1.2.3" << true << true;
        QTest::newRow("http, localhost") << "http://LOCALHOST:8765" << true << true;
        QTest::newRow("http, IPv6 loopback") << "http://[::1]:8765" << true << true;
        // The host must be an address as a whole. This one only begins like loopback and is a name
        // that DNS may resolve to any machine.
        QTest::newRow("http, 127 as a name") << "http://127.0.0.1.evil.example" << false << true;
        QTest::newRow("http, 127 out of range") << "http://127.0.0.256" << false << true;
        QTest::newRow("http, localhost as a prefix") << "http://localhost.evil.example" << false << true;
        // A loopback host does not help another scheme, and the setting widens http only.
        QTest::newRow("ftp") << "ftp://127.0.0.1" << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("no host") << "https:///x" << false << false;
    }
    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, secure);
        QFETCH(bool, withSetting);
        QCOMPARE(isSecureAddress(QUrl(url)), secure);
        // The variable has to be read on each call: a value remembered from the call above would
        // fail the http rows for other hosts.
        qputenv("ZTL_ALLOW_INSECURE_HTTP", "1");
        QCOMPARE(isSecureAddress(QUrl(url)), withSetting);
    }
};

QTEST_GUILESS_MAIN(TestSecureAddress)
#include "tst_secure_address.moc"
