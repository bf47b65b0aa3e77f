#pragma once

#include <QDialog>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ztl {

class BusyIndicator;
class HealthKitManager;
class PhoneWatchSync;
struct Services;

// Today's step count as the solo home shows it: grouped as in "ro_RO" whatever the language.
QString formatStepCount(qint64 steps);

// The text of the sheet's third explanation row. The key says the data stays on the device,
// but the imports send weights and workouts to the web service: the shown texts say so.
QString healthConsentDataText();

// The "Apple Health" section of the profile (client-side users): the store's state, connect
// (through the permission sheet) or disconnect at once, what is read and written, and the
// notice while a workout runs on the watch. Follows the gateway and the watch link.
class HealthSectionView : public QWidget {
    Q_OBJECT
public:
    HealthSectionView(HealthKitManager& health, PhoneWatchSync& watch, QWidget* parent = nullptr);

    // The rows shown, by object name, in order (tests).
    QStringList rowNames() const;
    QString footerText() const;

private:
    void render();
    void openPermissionSheet();

    HealthKitManager& m_health;
    PhoneWatchSync& m_watch;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_footer = nullptr;
};

// The sheet that explains the access and asks the platform for it; closes itself on success.
class HealthPermissionView : public QDialog {
    Q_OBJECT
public:
    explicit HealthPermissionView(HealthKitManager& health, QWidget* parent = nullptr);

    void request();
    bool requesting() const { return m_requesting; }
    const std::optional<QString>& errorMessage() const { return m_error; }

private:
    void render();

    HealthKitManager& m_health;
    bool m_requesting = false;
    std::optional<QString> m_error;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_continue = nullptr;
    BusyIndicator* m_busy = nullptr;
};

// The home's card of today's steps while the store is connected; nothing otherwise. The count
// is read each time the card is shown (also when the store connects while it is on screen).
class HealthStepsBanner : public QWidget {
    Q_OBJECT
public:
    HealthStepsBanner(Services& services, QWidget* parent = nullptr);

    const std::optional<qint64>& steps() const { return m_steps; }
    QString valueText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void load();
    void render();

    Services& m_services;
    std::optional<qint64> m_steps;
    QWidget* m_card = nullptr;
    QLabel* m_value = nullptr;
    QObject* m_read = nullptr;
};

} // namespace ztl
