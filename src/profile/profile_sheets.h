#pragma once

#include "profile/profile_logic.h"
#include "ui/sheet_bar.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace ztl {

class BusyIndicator;
class ProfileController;
struct Services;


// The server address of a super-administrator: saved through the profile's controller.
class ServerAddressSheet : public QDialog {
    Q_OBJECT
public:
    ServerAddressSheet(ProfileController& controller, const QString& current, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void save();
    QLineEdit* field() const { return m_field; }
    QString errorText() const;

private:
    void showError(const QString& text);

    ProfileController& m_controller;
    QLineEdit* m_field = nullptr;
    QLabel* m_error = nullptr;
};

// The personal data of the signed-in user, filled once per presentation from the session; an
// empty height is completed from the health store. The reply's profile replaces the session's.
class EditProfileSheet : public QDialog {
    Q_OBJECT
public:
    explicit EditProfileSheet(Services& services, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    profile::ProfileForm form() const;
    void save();
    bool saving() const { return m_saving; }
    const std::optional<QString>& error() const { return m_error; }
    bool hasChanges() const;

signals:
    // The service took the changes; the sheet closes next.
    void saved();

private:
    void render();

    Services& m_services;
    profile::ProfileForm m_initial;
    bool m_saving = false;
    std::optional<QString> m_error;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_last = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_height = nullptr;
    QLabel* m_heightError = nullptr;
    QComboBox* m_gender = nullptr;
    QComboBox* m_objective = nullptr;
    QCheckBox* m_audio = nullptr;
    QCheckBox* m_solo = nullptr;
    QCheckBox* m_hasDOB = nullptr;
    QDateEdit* m_dob = nullptr;
    QFormLayout* m_dobRows = nullptr;
    QLabel* m_errorLabel = nullptr;
    SheetBar m_bar;
};

// The account's deletion behind the current password (sent as typed); on success the user is
// signed out and the sheet closes. It cannot be closed while the request runs.
class DeleteAccountSheet : public QDialog {
    Q_OBJECT
public:
    explicit DeleteAccountSheet(Services& services, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    void deleteAccount();
    bool deleting() const { return m_deleting; }
    const std::optional<QString>& error() const { return m_error; }
    void reject() override;

private:
    void render();

    Services& m_services;
    bool m_deleting = false; // its request runs
    std::optional<QString> m_error;
    QLineEdit* m_password = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_delete = nullptr;
    SheetBar m_bar;
};

// A categorised message to the Zentrel team; the thank-you notice replaces the form once the
// web service took it.
class FeedbackFormView : public QDialog {
    Q_OBJECT
public:
    explicit FeedbackFormView(Services& services, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    void send();
    bool busy() const { return m_busy; }
    bool sent() const { return m_sent; }
    const std::optional<QString>& errorMessage() const { return m_error; }
    void reject() override;

private:
    void render();

    Services& m_services;
    bool m_busy = false;
    bool m_sent = false;
    std::optional<QString> m_error;
    QStackedWidget* m_pages = nullptr;
    QComboBox* m_category = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_send = nullptr;
    SheetBar m_bar;
};

} // namespace ztl
