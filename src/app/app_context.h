#pragma once

namespace ztl {

class APIClient;
class AuthStore;
class Preferences;
class RestTimer;

// The application-wide stores every screen is built with.
struct AppContext {
    APIClient& api;
    AuthStore& auth;
    RestTimer& rest;
    Preferences& prefs;
};

} // namespace ztl
