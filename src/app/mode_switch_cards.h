#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QLabel;

namespace ztl {

class AuthStore;
struct Services;

// One card of the mode switch: symbol, title and subtitle on a rounded surface.
class ModeCard : public QAbstractButton {
    Q_OBJECT
public:
    ModeCard(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setDimmed(bool dimmed);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_symbol;
    QString m_title;
    QString m_subtitle;
    bool m_selected = false;
    bool m_dimmed = false;
    bool m_keyboardFocus = false;
};

// The trainer mode / personal mode pair of cards, with the last failure's text under them.
// Which card is selected follows AuthStore::personalMode alone.
class ModeSwitchCards : public QWidget {
    Q_OBJECT
public:
    explicit ModeSwitchCards(AuthStore& auth, QWidget* parent = nullptr);

    bool switching() const { return m_switching; }
    std::optional<QString> error() const { return m_error; }

    // A tap on a card: nothing when it is selected already or a switch runs.
    void switchMode(bool tappedIsSelected, bool toPersonal);

private:
    void refresh();

    AuthStore& m_auth;
    ModeCard* m_trainer;
    ModeCard* m_personal;
    QLabel* m_errorLabel;
    bool m_switching = false;
    std::optional<QString> m_error;
};

// The mode switch cards, shown while the account may switch (both workouts tabs carry them).
QWidget* modeSwitchHeader(Services& context, QWidget* parent);

} // namespace ztl
