#pragma once

#include "api/auth_store.h"
#include "free_workout/free_workout_inputs.h"
#include "services/services.h"
#include "support/app_fixture.h"
#include "support/fake_destination.h"
#include "workouts/workouts_inputs.h"

#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cstdlib>

namespace ztl::test {

inline Services withClock(const Services& s, const Clock& clock)
{
    return withSwapped(s, {.clock = &clock});
}

// The signed-in trainer switched to personal mode, the web service reporting `role` for the
// user (this edition signs in trainers only; "SOLO" is what personal mode really gives).
// `canPersonal` as the reply says.
inline bool switchToRole(AuthStore& auth, TestServer& server, const QString& role, bool canPersonal = true)
{
    if (role != u"SOLO" || !canPersonal) {
        const QJsonObject reply{
            {u"success"_qs, true},
            {u"user"_qs, QJsonObject{{u"id"_qs, 1}, {u"email"_qs, u"trainer@zentrel.example"_qs}, {u"role"_qs, role}}},
            {u"profile"_qs, QJsonObject{{u"id"_qs, 101}, {u"first_name"_qs, u"Andrei"_qs}, {u"last_name"_qs, u"Popescu"_qs}}},
            {u"can_personal"_qs, canPersonal},
            {u"personal_mode"_qs, true}};
        server->failNext(u"auth_me"_qs, 200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    }
    bool done = false;
    QObject context;
    auth.setPersonalMode(true, &context, [&](auto&&...) { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return false;
    return auth.user() && auth.user()->role == role;
}

// How many pixels of `image` inside `rect` are close to `color`: a focus ring painted or not.
inline int pixelsNear(const QImage& image, const QRect& rect, const QColor& color)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) < 60)
                ++n;
        }
    }
    return n;
}

} // namespace ztl::test
