#pragma once

// A screen's reload as a mouse or keyboard user finds it: the bar's button ("Reîncarcă", F5 in
// its tooltip) and F5 each send one load of `action`, and the button shows the refreshing state
// while the reply is on its way. `screen` is searched for the button (a pushed screen's stack,
// whose bar holds it) and gets the key; `beforeEachLoad` passes a screen's throttle.

#include "support/server/test_server.h"
#include "ui/navigation_stack.h"
#include "ui/refresh_button.h"

#include <QtTest>

#include <functional>

namespace ztl::test {

inline void checkRefresh(QWidget& screen, TestServer& server, const QString& action,
                         const std::function<void()>& beforeEachLoad = {})
{
    const auto pass = [&] {
        if (beforeEachLoad)
            beforeEachLoad();
    };
    auto* button = screen.findChild<RefreshButton*>(QStringLiteral("refreshButton"));
    QVERIFY2(button, "no refresh button");
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->accessibleName(), QStringLiteral("Reîncarcă"));
    QVERIFY(button->toolTip().contains(QStringLiteral("F5")));
    QTRY_VERIFY(!button->isRefreshing());
    const qsizetype before = server.requests(action).size();

    server->delayNext(action, 1000);
    pass();
    QTest::mouseClick(button, Qt::LeftButton);
    // Busy from the press on (not from the request's arrival, which a loaded machine may see
    // only with the reply).
    QTRY_VERIFY(button->isRefreshing());
    QVERIFY(!button->accessibleDescription().isEmpty());
    // A second press while it runs sends nothing more.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(server.requests(action).size(), before + 1);
    QTRY_VERIFY_WITH_TIMEOUT(!button->isRefreshing(), 5000);
    QCOMPARE(server.requests(action).size(), before + 1);

    pass();
    QTest::keyClick(&screen, Qt::Key_F5);
    QTRY_COMPARE(server.requests(action).size(), before + 2);
    QTRY_VERIFY_WITH_TIMEOUT(!button->isRefreshing(), 5000);
}

// The same for a screen pushed on a stack, as the app pushes it: the button is in the bar.
// `loaded` tells when the screen's first load has ended.
inline void checkRefreshOnAStack(QWidget* screen, TestServer& server, const QString& action,
                                 const std::function<bool()>& loaded)
{
    NavigationStack stack(new QWidget);
    stack.push(screen, QStringLiteral("Ecran"));
    stack.resize(420, 800);
    stack.show();
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 5000);
    QVERIFY(stack.findChild<QWidget*>(QStringLiteral("navigationBar"))->findChild<RefreshButton*>());
    checkRefresh(stack, server, action);
}

} // namespace ztl::test
