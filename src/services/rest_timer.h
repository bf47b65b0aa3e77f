#pragma once

#include <QObject>
#include <QString>

namespace ztl {

// The one rest countdown of the application. Created once by the application and handed to
// every screen; building it has no side effects (no timer, no observers). The countdown itself
// comes with guided workout execution.
class RestTimer : public QObject {
    Q_OBJECT
public:
    explicit RestTimer(QObject* parent = nullptr) : QObject(parent) {}

    int remaining() const { return m_remaining; }
    int total() const { return m_total; }
    bool isRunning() const { return m_isRunning; }
    QString currentExercise() const { return m_currentExercise; }
    bool restCompleted() const { return m_restCompleted; }
    bool soundEnabled() const { return m_soundEnabled; }

private:
    int m_remaining = 0;
    int m_total = 0;
    bool m_isRunning = false;
    QString m_currentExercise;
    bool m_restCompleted = false;
    bool m_soundEnabled = true;
};

} // namespace ztl
