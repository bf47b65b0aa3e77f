#pragma once

#include "services/services.h"

#include <QWidget>

class QVBoxLayout;
class QWidget;

namespace ztl {

// A tab whose screen has not been built yet: its title and a short line, so the tab bar and
// navigation can be tried end to end. The object name is the screen's class name.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& title, QWidget* parent = nullptr);
    QString title() const { return m_title; }

protected:
    QVBoxLayout* body() const { return m_body; }

private:
    QString m_title;
    QVBoxLayout* m_body;
};

class TrainerClientsView : public PlaceholderScreen {
public:
    explicit TrainerClientsView(Services& context, QWidget* parent = nullptr);
};


// The mode switch cards, shown while the account may switch (both workouts tabs carry them).
QWidget* modeSwitchHeader(Services& context, QWidget* parent);

// The profile tab; until it is built it shows who is signed in and offers the sign-out.
class ProfileView : public PlaceholderScreen {
public:
    explicit ProfileView(Services& context, QWidget* parent = nullptr);

private:
    Services& m_context;
};

} // namespace ztl
