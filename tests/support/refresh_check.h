#pragma once

// A screen's reload as a mouse or keyboard user finds it: the bar's button ("Reîncarcă", F5 in
// its tooltip) and F5 each send one load of `action`, and the button shows the refreshing state
// while the reply is on its way.

#include "support/server/test_server.h"
#include "ui/refresh_button.h"

#include <QtTest>

namespace ztl::test {

inline void checkRefresh(QWidget& screen, TestServer& server, const QString& action)
{
    auto* button = screen.findChild<RefreshButton*>(QStringLiteral("refreshButton"));
    QVERIFY2(button, "no refresh button");
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->accessibleName(), QStringLiteral("Reîncarcă"));
    QVERIFY(button->toolTip().contains(QStringLiteral("F5")));
    QTRY_VERIFY(!button->isRefreshing());
    const qsizetype before = server.requests(action).size();

    server->delayNext(action, 400);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(server.requests(action).size(), before + 1);
    QVERIFY(button->isRefreshing());
    QVERIFY(!button->accessibleDescription().isEmpty());
    // A second press while it runs sends nothing more.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!button->isRefreshing(), 5000);
    QCOMPARE(server.requests(action).size(), before + 1);

    QTest::keyClick(&screen, Qt::Key_F5);
    QTRY_COMPARE(server.requests(action).size(), before + 2);
    QTRY_VERIFY_WITH_TIMEOUT(!button->isRefreshing(), 5000);
}

} // namespace ztl::test
