#pragma once

namespace ztl {

class APIClient;
class AppLifecycle;
class AuthStore;
class Broadcasts;
class Clock;
class DesktopNotifications;
class ExerciseLibrary;
class Haptics;
class HealthKitManager;
class LocalNotifications;
class MemoryImageCache;
class Navigator;
class Preferences;
class PushPlatform;
class RestTimer;
class SecretStore;
class WorkoutDetailCache;

// The application-wide objects every screen is built with, passed by reference. Built once by
// ServiceGraph, for the application and for the test fixture alike; screens reach no
// process-wide instance except through here. The server texts (StringsStore) are functions
// over process state (the language, bound to these preferences) and are called directly.
struct Services {
    Preferences& prefs;
    SecretStore& secrets;
    APIClient& api;
    AuthStore& auth;
    RestTimer& rest;
    MemoryImageCache& images;
    Broadcasts& broadcasts;
    const Clock& clock;
    AppLifecycle& lifecycle;
    DesktopNotifications& notifications;
    PushPlatform& push;
    Haptics& haptics;
    HealthKitManager& health;
    WorkoutDetailCache& workoutDetails;
    // Opens other subsystems' screens; src/app/ registers them.
    Navigator& navigator;
    // Notifications the application schedules itself (the rest's end, the workout reminders).
    LocalNotifications& localNotifications;
    // The one copy of the exercise library that names the exercises of workouts and sessions.
    ExerciseLibrary& exerciseLibrary;
};

} // namespace ztl
