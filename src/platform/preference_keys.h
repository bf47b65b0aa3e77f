#pragma once

#include "platform/preferences.h"

// Every stored preference of the application, with its stored name and default.
namespace ztl::prefs {

using namespace Qt::StringLiterals;

// Web service client and session
inline const PrefKey<QString> serverBaseURL{u"server_base_url"_s, {}};
inline const PrefKey<bool> personalMode{u"personal_mode"_s, false};
inline const PrefKey<QStringList> breadcrumbs{u"ztl_breadcrumbs"_s, {}};
inline const PrefKey<QByteArray> serverStrings{u"serverStrings_ios"_s, {}};

// Application shell
inline const PrefKey<QString> appLanguage{u"appLanguage"_s, u"system"_s};
inline const PrefKey<double> lastSplashAt{u"last_splash_at"_s, 0.0};
inline const PrefKey<QString> pendingPushToken{u"pendingPushToken"_s, {}};
inline const PrefKey<QString> pushLastError{u"pushLastError"_s, {}};
inline const PrefKeyFamily<bool> macUpdatePrompted{u"macUpdatePrompted-"_s, false};
// The desktop window's size, place and maximised state when it was last closed.
inline const PrefKey<QByteArray> windowPlace{u"ztl_window_place"_s, {}};

// Free workout (removed at sign-out)
inline const PrefKey<QByteArray> freeSession{u"ztl_free_session"_s, {}};
inline const PrefKey<qint64> freeWorkoutID{u"ztl_free_workout_id"_s, 0};

// Health store (of the device, not of a user: sign-out keeps them)
inline const PrefKey<bool> healthConnected{u"apple_health_connected"_s, false};
inline const PrefKeyFamily<QDateTime> healthWeightsRun{u"ztl.health.lastRun."_s, {}};
inline const PrefKeyFamily<QDateTime> healthWeightsImported{u"ztl.health.lastImport."_s, {}};
inline const PrefKeyFamily<QDateTime> healthWorkoutsRun{u"ztl.health.workoutsRun."_s, {}};
inline const PrefKeyFamily<QDateTime> healthWorkoutsSince{u"ztl.health.workoutsSince."_s, {}};

// Later subsystems add their keys here.

// Local notifications: the answer of the one permission request (NotificationAuthorization; 0
// not asked yet).
inline const PrefKey<qint64> notificationAuthorization{u"ztl_notification_authorization"_s, 0};

} // namespace ztl::prefs
