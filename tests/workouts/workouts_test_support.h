#pragma once

#include "api/auth_store.h"
#include "free_workout/free_workout_inputs.h"
#include "services/services.h"
#include "support/app_fixture.h"
#include "support/fake_destination.h"
#include "workouts/workouts_inputs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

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

} // namespace ztl::test
