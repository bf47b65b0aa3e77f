#pragma once

#include <QWidget>

class QPushButton;

namespace ztl {

// What the free workout shows with no exercise yet: the hero card and the start card with the
// button that opens the exercise picker and the link to repeat a previous workout.
class FreeStartScreen : public QWidget {
    Q_OBJECT
public:
    explicit FreeStartScreen(QWidget* parent = nullptr);
    // While an exercise is being added the start button spins and does not react.
    void setAdding(bool adding);
    QPushButton* startButton() const { return m_start; }
    QPushButton* repeatButton() const { return m_repeat; }

signals:
    void startRequested();
    void repeatRequested();

private:
    QPushButton* m_start;
    QPushButton* m_repeat;
    QWidget* m_spinner;
};

} // namespace ztl
