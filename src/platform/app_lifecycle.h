#pragma once

#include <QObject>

namespace ztl {

// Whether the application is the one the user works in, and when it comes back to it. The
// interface needs only QtCore; the desktop implementation (QtAppLifecycle, following
// QGuiApplication's application state) lives in the GUI library.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isActive() const = 0;

signals:
    // The application came back to the front after being inactive (another application in
    // front, minimised, hidden).
    void becameActive();
    // The application left the front (another application in front, minimised, hidden).
    void becameInactive();
};

// Driven by hand, for tests.
class FakeAppLifecycle final : public AppLifecycle {
    Q_OBJECT
public:
    explicit FakeAppLifecycle(bool active = true, QObject* parent = nullptr);

    bool isActive() const override { return m_active; }
    // Signals only on a change.
    void setActive(bool active);
    // The user leaves the application and comes back: inactive, then active.
    void returnToForeground();

private:
    bool m_active;
};

} // namespace ztl
