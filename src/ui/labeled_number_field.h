#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace ztl {

// A number cell of a form: the label as passed (caption 2, secondary) above a bordered field
// with the placeholder "—", offering a number keypad where there is an on-screen keyboard.
// The field holds any text typed; callers read it when they send it.
class LabeledNumberField : public QWidget {
    Q_OBJECT
public:
    explicit LabeledNumberField(const QString& label, QWidget* parent = nullptr);
    QLabel* label() const { return m_label; }
    QLineEdit* field() const { return m_field; }

private:
    QLabel* m_label;
    QLineEdit* m_field;
};

LabeledNumberField* labeledNumberField(const QString& label, QWidget* parent = nullptr);

// A field that shows "—" while it is empty, as a placeholder would, without the screen reader
// reading it after the field's name (a placeholder is its description).
QLineEdit* dashedField(QWidget* parent = nullptr);

} // namespace ztl
