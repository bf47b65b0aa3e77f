#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ztl {

class Preferences;
class SecretStore;

// The branded splash laid over the start: the logo with an expanding ring, the product name
// and the tagline, animated in on a dark background.
class SplashView : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(bool reduceMotion, QWidget* parent = nullptr);

    // Whether a splash is due: nothing stored to sign in with, or more than three hours since the
    // last one. Answers through `done`: at once when due by the time, else once the stored
    // credentials are read (asynchronously).
    static void shouldShow(SecretStore& secrets, Preferences& prefs, QObject* context, std::function<void(bool)> done);
    static bool dueAfter(double lastSplashAt, double now) { return now - lastSplashAt > 10800; }
    // More than three hours since the last one, whatever is stored.
    static bool dueByTime(Preferences& prefs);

    // Seconds since the animation started (the picture is a function of it).
    double elapsed() const;
    bool reduceMotion() const { return m_reduceMotion; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_reduceMotion;
    QElapsedTimer m_clock;
    QTimer m_frames;
};

} // namespace ztl
