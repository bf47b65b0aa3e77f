#pragma once

#include <QObject>
#include <QString>

namespace ztl {

// Process-wide names through which subsystems say that something changed. A broadcast carries
// its name alone; observers connect to `posted` and compare the name.
class Broadcasts : public QObject {
    Q_OBJECT
public:
    static Broadcasts& shared();

    void post(const QString& name) { emit posted(name); }

    // Runs `react` on the receiver's thread each time `name` is posted, for the receiver's life.
    template <typename F>
    QMetaObject::Connection observe(const QString& name, QObject* receiver, F react)
    {
        return connect(this, &Broadcasts::posted, receiver, [name, react](const QString& posted) {
            if (posted == name)
                react();
        });
    }

signals:
    void posted(const QString& name);
};

namespace broadcast {
inline const QString workoutsChanged = QStringLiteral("ztlWorkoutsChanged");
inline const QString weightsImported = QStringLiteral("ZTLWeightsImported");
inline const QString notificationsChanged = QStringLiteral("ztlNotificationsChanged");
inline const QString goToProgress = QStringLiteral("ztlGoToProgress");
inline const QString goToNotifications = QStringLiteral("ztlGoToNotifications");
inline const QString pushTokenReady = QStringLiteral("ztlPushTokenReady");
} // namespace broadcast

} // namespace ztl
