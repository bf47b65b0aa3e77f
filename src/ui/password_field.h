#pragma once

#include <QFrame>
#include <QString>

class QLineEdit;
class QToolButton;

namespace ztl {

// The one password input: a field that hides what is typed, on a card, with an eye button over
// its trailing end that shows the text in clear and hides it again. The text belongs to the
// caller (textChanged on every keystroke); the widget owns only the visibility flag, which
// starts hidden. Children: "input" (the QLineEdit), "toggleVisibility" (the eye button).
class PasswordFieldWithToggle : public QFrame {
    Q_OBJECT

public:
    // `title` is the placeholder's interface key, looked up through the language bundle.
    // `contentType` and `showsHint` are kept for the callers' sake; nothing on this desktop
    // uses them (no password autofill).
    explicit PasswordFieldWithToggle(const QString& title, const QString& contentType = QStringLiteral("password"),
                                     bool showsHint = false, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isTextVisible() const { return m_visible; }
    void setTextVisible(bool visible);

    QString contentType() const { return m_contentType; }
    bool showsHint() const { return m_showsHint; }

    // Submit handling and focus reach the inner field through this.
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* toggleButton() const { return m_toggle; }

signals:
    void textChanged(const QString& text);
    // Return pressed in the field.
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyVisibility();
    void placeToggle();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_toggle = nullptr;
    QString m_contentType;
    bool m_showsHint = false;
    bool m_visible = false;
};

} // namespace ztl
