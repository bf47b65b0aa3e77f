#pragma once

namespace ztl {

// The short buzz that ends a rest. Desktops have no vibration motor: the real layer does
// nothing; tests count the calls.
class Vibration {
public:
    virtual ~Vibration() = default;
    virtual void vibrate() = 0;
    // Does nothing; lives for the process.
    static Vibration& none();
};

// The success feedback of a ticked set. No haptic engine on the desktop either.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void success() = 0;
    static Haptics& none();
};

class CountingVibration final : public Vibration {
public:
    void vibrate() override { ++count; }
    int count = 0;
};

class CountingHaptics final : public Haptics {
public:
    void success() override { ++count; }
    int count = 0;
};

namespace detail {
class NoVibration final : public Vibration {
public:
    void vibrate() override {}
};
class NoHaptics final : public Haptics {
public:
    void success() override {}
};
} // namespace detail

inline Vibration& Vibration::none()
{
    static detail::NoVibration none;
    return none;
}

inline Haptics& Haptics::none()
{
    static detail::NoHaptics none;
    return none;
}

} // namespace ztl
