#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace ztl {

struct Services;

namespace clients {
class MyTrainerController;
} // namespace clients

// The client's "Antrenorul meu" section, for a profile screen to embed: the trainer, the open
// request with its withdrawal, or the public trainers to ask, and the outcome line. Loads each
// time it is shown.
class MyTrainerSection : public QFrame {
    Q_OBJECT
public:
    MyTrainerSection(Services& services, QWidget* parent = nullptr);

    clients::MyTrainerController& controller() const { return *m_controller; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    clients::MyTrainerController* m_controller;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace ztl
