#include "ui/labeled_number_field.h"

#include "core/interface_language.h"
#include "ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ztl {

LabeledNumberField::LabeledNumberField(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_field(new QLineEdit(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(Theme::font(TextStyle::Caption2));
    Theme::setStyleRole(*m_label, StyleRole::Secondary);
    m_field->setPlaceholderText(localized(QStringLiteral("—")));
    // The dash says nothing: the field is read by the label above it.
    m_field->setAccessibleName(label);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_label);
    column->addWidget(m_field);
}

LabeledNumberField* labeledNumberField(const QString& label, QWidget* parent)
{
    return new LabeledNumberField(label, parent);
}

} // namespace ztl
