#pragma once

#include "services/services.h"

#include <QWidget>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace ztl {

class AccessCard;
class LoginController;
class PasswordFieldWithToggle;
class RegisterView;
class RoundMenuButton;
class Spinner;

// The screen shown while signed out: the trainer's access card, e-mail and password, the
// password-reset link, the sign-in button, the way to registration and, in the top trailing
// corner, the interface language menu. A sign-in refused because the address is not verified
// switches to the verification-pending view, from which the e-mail can be sent again.
// The screen never changes the session itself: a successful AuthStore::login makes the root
// view replace it. Registration is pushed onto the screen's own stack and pops on dismiss.
//
// Children by object name: "email", "password" (PasswordFieldWithToggle), "forgotPassword",
// "error" / "errorText", "signIn", "signInSpinner", "register", "accessCard.trainer",
// "form", "pending", "pendingText", "resend", "resendSpinner", "resendMessage",
// "backToSignIn", "languageMenu" with the menu "languageChoices" and its actions
// "language.system", "language.ro", "language.en".
class LoginView : public QWidget {
    Q_OBJECT

public:
    explicit LoginView(Services& context, QWidget* parent = nullptr);
    ~LoginView() override;

    // The sign-in button and the password field's submit key both run this; the key runs it
    // whatever the button's state.
    void signIn();
    void resendVerification();
    void openRegistration();

    // The registration screen while it is pushed; nullptr otherwise.
    RegisterView* registration() const;

    LoginController& controller() const { return *m_controller; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Typing goes to the e-mail field, or to the password once the e-mail is there.
    void focusFirstField();
    void build();
    QWidget* buildForm();
    QWidget* buildPending();
    void buildLanguageMenu();
    void refresh();
    void applyIcons();
    void closeRegistration();

    Services& m_ctx;
    LoginController* m_controller = nullptr;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_form = nullptr;
    QWidget* m_pending = nullptr;
    AccessCard* m_card = nullptr;
    QLineEdit* m_email = nullptr;
    PasswordFieldWithToggle* m_password = nullptr;
    QPushButton* m_forgot = nullptr;
    QFrame* m_errorBox = nullptr;
    QLabel* m_errorIcon = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_signIn = nullptr;
    Spinner* m_signInSpinner = nullptr;
    QLabel* m_pendingIcon = nullptr;
    QLabel* m_pendingText = nullptr;
    QPushButton* m_resend = nullptr;
    Spinner* m_resendSpinner = nullptr;
    QLabel* m_resendMessageLabel = nullptr;
    RoundMenuButton* m_languageButton = nullptr;
    QMenu* m_languageMenu = nullptr;
    RegisterView* m_registration = nullptr;
    // The outcomes already said, so that a refresh does not say them again.
    std::optional<QString> m_toldError;
    std::optional<QString> m_toldResend;
};

} // namespace ztl
