#include "ui/labeled_number_field.h"

#include "core/interface_language.h"
#include "ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace ztl {

namespace {

// A field that shows "—" while it is empty, where a placeholder would show.
class DashedField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (!text().isEmpty())
            return;
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
                                   .marginsRemoved(textMargins());
        QPainter p(this);
        p.setPen(palette().placeholderText().color());
        // The caret's room at the start, as Qt leaves it for a placeholder.
        constexpr int kCaretRoom = 2;
        const QRect at = contents.adjusted(kCaretRoom, 0, -kCaretRoom, 0);
        p.drawText(at, int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextSingleLine,
                   fontMetrics().elidedText(localized(QStringLiteral("—")), Qt::ElideRight, at.width()));
    }
};

} // namespace

LabeledNumberField::LabeledNumberField(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_field(new DashedField(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(Theme::font(TextStyle::Caption2));
    Theme::setStyleRole(*m_label, StyleRole::Secondary);
    // The dash says nothing: the field is read by the label above it. Painted, not a
    // placeholder text, which the screen reader would read after every field.
    m_field->setAccessibleName(label);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_label);
    column->addWidget(m_field);
}

QLineEdit* dashedField(QWidget* parent)
{
    return new DashedField(parent);
}

LabeledNumberField* labeledNumberField(const QString& label, QWidget* parent)
{
    return new LabeledNumberField(label, parent);
}

} // namespace ztl
