#pragma once

#include "app/register_logic.h"
#include "services/services.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ztl {

class PasswordFieldWithToggle;
class RegisterController;
class Spinner;

// The account-creation screen: account type, the person's data, a password and the two legal
// acknowledgements, posted to auth_register; the service's confirmation then replaces the
// form. It does not sign in. Each time it is shown it loads the public trainers, then the
// legal versions and addresses; both loads end when it is hidden.
//
// Children by object name: "close", "accountType.CLIENT" / ".SOLO" / ".ADMIN",
// "accountTypeDescription", "firstName", "lastName", "email", "phone", "gender" (the row) with
// "gender.MALE" / ".FEMALE" / ".OTHER", "password" (PasswordFieldWithToggle), "acceptTerms",
// "termsLink", "ackPrivacy", "privacyLink", "submit", "submitSpinner", "footer", "fields" (the form),
// "success", "successMessage", "goToSignIn".
class RegisterView : public QWidget {
    Q_OBJECT

public:
    // `accountType` is "CLIENT", "SOLO" or "ADMIN".
    RegisterView(Services& context, const QString& accountType, QWidget* parent = nullptr);
    ~RegisterView() override;

    // Runs when the enabled submit button is tapped. The request outlives the screen; its
    // outcome is dropped when the screen has gone.
    void submit();

    // The public trainers last loaded; no control of this screen shows them.
    const QList<PublicTrainer>& trainers() const;

    RegisterController& controller() const { return *m_controller; }

signals:
    // "Închide" or, after registering, "Mergi la autentificare": the opener takes the screen
    // away.
    void dismissed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildBar();
    QWidget* buildForm();
    QWidget* buildSuccess();
    // Hands what is entered to the controller.
    void forwardForm();
    void refresh();

    RegisterController* m_controller = nullptr;

    QStackedWidget* m_body = nullptr;
    QButtonGroup* m_accountTypes = nullptr;
    QLabel* m_description = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_phone = nullptr;
    QWidget* m_genderRow = nullptr;
    QButtonGroup* m_genders = nullptr;
    PasswordFieldWithToggle* m_password = nullptr;
    QAbstractButton* m_acceptTerms = nullptr;
    QAbstractButton* m_ackPrivacy = nullptr;
    QPushButton* m_termsLink = nullptr;
    QPushButton* m_privacyLink = nullptr;
    QPushButton* m_submit = nullptr;
    Spinner* m_submitSpinner = nullptr;
    QLabel* m_footer = nullptr;
    QLabel* m_successIcon = nullptr;
    QLabel* m_successText = nullptr;
};

} // namespace ztl
