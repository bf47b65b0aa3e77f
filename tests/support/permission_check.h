#pragma once

// A session screen asks for the notification permission at every appearance: shown, hidden and
// shown again, it has asked twice.

#include "platform_gui/local_notifications.h"

#include <QWidget>
#include <QtTest>

namespace ztl::test {

inline void checkAsksAtEachAppearance(QWidget& screen, const FakeLocalNotifications& asked)
{
    QCOMPARE(asked.authorizationRequests, 0);
    screen.show();
    QTRY_COMPARE(asked.authorizationRequests, 1);
    screen.hide();
    screen.show();
    QTRY_COMPARE(asked.authorizationRequests, 2);
}

} // namespace ztl::test
