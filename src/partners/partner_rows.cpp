/*
 * Shows a column of rows described by RowSpec values and supplies the builders for common kinds of
 * row. Each spec pairs a signature with a function that makes the widget, and setRows() compares
 * signatures to replace just the stretch that differs. The column then calls the builder given in
 * the constructor, which looks the spec up by index, adds the section title after a header and
 * puts the keyboard back where it was. The remaining functions make the labels, buttons, cards and
 * sheet frame that such rows are put together from.
 */
#include "partners/partner_rows.h"

#include "ui/accessible_parts.h"

#include "core/interface_language.h"
#include "ui/focus_scope.h"
#include "ui/busy_indicator.h"
#include "ui/focus_ring.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::partners {

namespace {

// The start of a section header's signature, before its text.
const QString kHeader = u"header|"_s;

// A screen reader hears a section's title where the keyboard enters the section: at the first
// stop of its first row (the row itself, or its first control), before what that one says.
void tellSection(QWidget& row, const QString& title)
{
    // A row's controls take the keyboard in the order they were made.
    QWidget* stop = (row.focusPolicy() & Qt::TabFocus) ? &row : nullptr;
    // The first child that Tab reaches wins; later ones are skipped by the test on stop. If the
    // row itself takes Tab, no child is considered.
    for (QWidget* w : row.findChildren<QWidget*>()) {
        if (!stop && (w->focusPolicy() & Qt::TabFocus))
            stop = w;
    }
    if (!stop)
        return;
    const QString own = stop->accessibleDescription();
    // A title "Friends" before a description "Ana" gives "Friends. Ana", and "Friends." when there
    // was no description.
    stop->setAccessibleDescription(own.isEmpty() ? QString(title + u'.') : QString(title + u". "_s + own));
}

} // namespace

RowListView::RowListView(QWidget* parent) : LazyColumn(parent)
{
    setBottomMargin(16);
    // A row is often replaced from inside one of its own signals (a button's click, Enter in a
    // field): it goes once that signal is over.
    setBuilder(
        [this](int index, QWidget* parent) {
            // The spec is looked up when the row is built, not when it was set, so m_rows must
            // already hold the new list by the time the column asks.
            QWidget* row = m_rows[index].build(parent);
            // A row right below a header carries the section title. Cutting the prefix off
            // "header|Friends" leaves "Friends". This runs after the row's own builder, so a
            // description set there is kept behind the title.
            if (index > 0 && m_rows[index - 1].signature.startsWith(kHeader))
                tellSection(*row, m_rows[index - 1].signature.mid(kHeader.size()));
            if (m_refocus && m_refocus->first == index) {
                QWidget* target = row->objectName() == m_refocus->second ? row : row->findChild<QWidget*>(m_refocus->second);
                // The control that had the keyboard may be gone or no longer take focus; the first
                // child that Tab reaches stands in for it.
                if (!target || target->focusPolicy() == Qt::NoFocus) {
                    target = nullptr;
                    for (QWidget* w : row->findChildren<QWidget*>()) {
                        if (w->focusPolicy() & Qt::TabFocus) {
                            target = w;
                            break;
                        }
                    }
                }
                // A row without controls now (its spinner) keeps the keyboard itself.
                if (!target && (row->focusPolicy() & Qt::TabFocus))
                    target = row;
                // Used once, or a later rebuild at the same index would pull the keyboard back
                // again.
                m_refocus.reset();
                // Once the column has shown the row.
                if (target)
                    QTimer::singleShot(0, target, [target] { target->setFocus(Qt::OtherFocusReason); });
            }
            return row;
        },
               [](int, QWidget* row) {
                   // Deletion waits for the event loop, so the old row is hidden now to keep it
                   // from showing along with its replacement.
                   row->hide();
                   row->deleteLater();
               });
}

// Keeps the rows that match at the start and at the end and replaces what lies between. From A B C
// D to A X C D, head is 1 and tail is 2, so one row at index 1 is swapped. A kept row isn't
// rebuilt if its widget exists, so whatever should refresh a row has to be part of its signature.
void RowListView::setRows(QList<RowSpec> rows)
{
    const qsizetype oldCount = m_rows.size();
    qsizetype head = 0;
    while (head < oldCount && head < rows.size() && m_rows[head].signature == rows[head].signature)
        ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head. From A A to A, head is 1 and nothing is left for the
    // tail, so one old row is removed rather than one row being counted twice.
    while (tail < oldCount - head && tail < rows.size() - head
           && m_rows[oldCount - 1 - tail].signature == rows[rows.size() - 1 - tail].signature)
        ++tail;
    // The keyboard inside a row about to be rebuilt comes back to that row.
    QWidget* focus = focusIn(*this);
    // Looks at replaced rows only and has to run before the splice, while the old widgets still
    // exist. A row without a widget is passed over.
    for (qsizetype i = head; focus && i < oldCount - tail; ++i) {
        QWidget* old = widget(int(i));
        if (old && (old == focus || old->isAncestorOf(focus))) {
            // Remembered only if a new row takes this index. When old rows 2 and 3 become a single
            // row 2, focus from row 3 has nowhere to return to.
            if (i < rows.size() - tail)
                m_refocus = std::pair{i, focus->objectName()};
            break;
        }
    }
    QList<LazyColumn::Item> items;
    items.reserve(rows.size() - head - tail);
    for (qsizetype i = head; i < rows.size() - tail; ++i)
        items.append(rows[i].item);
    // The builders of kept rows are replaced too: they hold the records of the new state.
    m_rows = std::move(rows);
    // Comes after m_rows is replaced, as the builder reads from it. With equal signatures
    // throughout, nothing is touched and the widgets stay.
    if (!items.isEmpty() || oldCount - head - tail > 0)
        splice(int(head), int(oldCount - head - tail), items);
}

// Finds the first row whose signature starts with the prefix and scrolls to it; null when none
// matches.
QWidget* RowListView::rowWidget(const QString& prefix)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].signature.startsWith(prefix))
            return scrollToItem(i);
    }
    return nullptr;
}

ButtonFlow::ButtonFlow(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout wouldn't ask heightForWidth(), and wrapped lines would get
    // no room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ButtonFlow::addWidget(QWidget* widget)
{
    widget->setParent(this);
    m_items.append(widget);
    updateGeometry();
}

namespace {
// Used between buttons on a line and between lines.
constexpr int kFlowSpacing = 8;
}

// Measures and places with the same arithmetic, so the height promised to the layout is the height
// used. At width 200, buttons 90, 90 and 60 wide and 30 high put the third on a second line at y =
// 38, and the result is 68. With no buttons it is 0.
int ButtonFlow::flow(int width, bool apply) const
{
    int x = 0, y = 0, lineHeight = 0;
    for (QWidget* w : m_items) {
        const QSize hint = w->sizeHint().expandedTo(w->minimumSizeHint());
        // A button wider than the whole line is narrowed to it, and never below one pixel.
        const int itemWidth = std::min(hint.width(), std::max(1, width));
        // x already includes the gap after the previous button. The first button of a line never
        // wraps, which would only leave an empty line.
        if (x > 0 && x + itemWidth > width) {
            x = 0;
            y += lineHeight + kFlowSpacing;
            lineHeight = 0;
        }
        if (apply)
            w->setGeometry(x, y, itemWidth, hint.height());
        x += itemWidth + kFlowSpacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight;
}

// The wish is a single line: widths of 90, 90 and 60 with two gaps make 256.
QSize ButtonFlow::sizeHint() const
{
    int width = 0, height = 0;
    for (QWidget* w : m_items) {
        const QSize hint = w->sizeHint();
        width += hint.width() + (width > 0 ? kFlowSpacing : 0);
        height = std::max(height, hint.height());
    }
    return {width, height};
}

// As narrow as the widest button, with the height the flow needs at that width: 106 for three
// 30-high buttons stacked with two gaps.
QSize ButtonFlow::minimumSizeHint() const
{
    int width = 0;
    for (QWidget* w : m_items)
        width = std::max(width, w->sizeHint().width());
    return {width, flow(width, false)};
}

int ButtonFlow::heightForWidth(int width) const
{
    return flow(width, false);
}

void ButtonFlow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    flow(width(), true);
}

QLabel* textLabel(const QString& text, TextStyle style, StyleRole role, QWidget* parent, QFont::Weight weight)
{
    auto* label = new QLabel(text, parent);
    // Text is shown literally, even if it contains something that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::font(style, weight));
    if (role != StyleRole::None)
        Theme::setStyleRole(*label, role);
    return label;
}

QPushButton* rowButton(const QString& text, StyleRole role, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    // In a dialog, an auto-default button could be pressed by Enter typed in a field.
    button->setAutoDefault(false);
    button->setFont(Theme::font(TextStyle::Footnote, QFont::DemiBold));
    if (role != StyleRole::None)
        Theme::setStyleRole(*button, role);
    if (role == StyleRole::Prominent)
        ringWhenFocused(*button, 8, true);
    return button;
}

// Works on the children present at the time of the call, so it belongs after the card has its
// labels and buttons. The first label becomes the title and the others the facts.
void readRow(QWidget& card)
{
    QStringList texts;
    for (const QLabel* label : card.findChildren<QLabel*>())
        texts.append(label->text());
    const QString title = texts.isEmpty() ? QString() : texts.takeFirst();
    readAsFacts(card, title, texts);
    ringWhenFocused(card, 12);
    // Each button is described by the row's texts, so that equal buttons on different rows can be
    // told apart by ear.
    const QString row = shownTexts(card);
    for (QPushButton* b : card.findChildren<QPushButton*>())
        b->setAccessibleDescription(row);
}

// Returns the card and hands its layout back through inner, for the caller to fill.
QWidget* cardRow(QWidget* parent, QLayout*& inner, bool vertical)
{
    auto* card = new QWidget(parent);
    card->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*card, StyleRole::Card);
    // The cast gives both branches a common type, which two sibling layout classes don't have by
    // themselves.
    QBoxLayout* box = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(card)) : new QHBoxLayout(card);
    box->setContentsMargins(14, 10, 14, 10);
    box->setSpacing(8);
    inner = box;
    return card;
}

namespace {

// One line, elided in the middle at whatever width the row gives it.
class MiddleElidedLabel : public QLabel {
public:
    MiddleElidedLabel(QString text, QWidget* parent) : QLabel(parent), m_full(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        setToolTip(m_full);
        setMinimumWidth(40);
        // Lets the row squeeze the label below its text width; otherwise a long title would hold
        // the row wide.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(m_full);
    }
    // Measured on the full text, since the text held by the label may already be shortened.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_full), QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Cut from the full text each time, so widening the row brings characters back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideMiddle, event->size().width()));
    }

private:
    QString m_full;
};

RowSpec textRow(const QString& signature, const QString& text, TextStyle style, StyleRole role, int gap)
{
    // The text and styles are captured by value because the builder runs later, possibly more than
    // once.
    return {signature, {gap, 20, 24}, [text, style, role](QWidget* parent) -> QWidget* {
                return textLabel(text, style, role, parent);
            }};
}

} // namespace

// Only the title is cut to one line; the subtitle wraps.
QWidget* twoLineLabel(const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* top = new MiddleElidedLabel(title, box);
    top->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
    column->addWidget(top);
    column->addWidget(textLabel(subtitle, TextStyle::Caption, StyleRole::Secondary, box));
    return box;
}

void frameListSheet(QDialog& sheet, const QString& title, QWidget* list, QWidget* barItem)
{
    sheet.setWindowTitle(title);
    auto* column = new QVBoxLayout(&sheet);
    // No side margins here, so the list reaches the sheet's edges; the bar brings its own.
    column->setContentsMargins(0, 10, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 16, 0);
    auto* heading = textLabel(title, TextStyle::Headline, StyleRole::None, &sheet);
    heading->setAlignment(Qt::AlignCenter);
    auto* close = rowButton(localized(u"Închide"_s), StyleRole::Plain, u"closeButton"_s, &sheet);
    // Replaces the smaller font that rowButton() has just set.
    close->setFont(Theme::font(TextStyle::Body));
    QObject::connect(close, &QPushButton::clicked, &sheet, &QDialog::reject);
    bar->addWidget(heading, 1);
    if (barItem)
        bar->addWidget(barItem);
    bar->addWidget(close);
    column->addLayout(bar);
    column->addWidget(list, 1);
}

// Builds the invite card and hands its text field back through field. The callbacks are connected
// with widgets of the card as context, so they end with it.
QWidget* emailInviteRow(const EmailInvite& invite, QLineEdit*& field, QWidget* parent)
{
    QLayout* inner = nullptr;
    QWidget* card = cardRow(parent, inner, false);
    field = new QLineEdit(invite.email, card);
    field->setObjectName(u"emailField"_s);
    field->setPlaceholderText(localized(u"Email prieten"_s));
    field->setAccessibleName(field->placeholderText());
    field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    inner->addWidget(field);
    // Connected after the initial text is in place, so filling the field doesn't count as typing.
    // It also precedes the button's connection below, and Qt calls slots in connection order, so
    // typed has run before valid is asked again.
    QObject::connect(field, &QLineEdit::textChanged, card, invite.typed);
    if (invite.sending) {
        auto* spinner = new BusyIndicator(18, card);
        spinner->setObjectName(u"rowSpinner"_s);
        inner->addWidget(spinner);
    } else {
        auto* button = rowButton(localized(u"Invită"_s), StyleRole::Prominent, u"inviteButton"_s, card);
        button->setEnabled(invite.valid());
        QObject::connect(field, &QLineEdit::textChanged, button, [button, valid = invite.valid] { button->setEnabled(valid()); });
        QObject::connect(button, &QPushButton::clicked, card, invite.invite);
        inner->addWidget(button);
    }
    // Connected in both cases, with the button and with the spinner.
    QObject::connect(field, &QLineEdit::returnPressed, card, invite.invite);
    return card;
}

RowSpec centeredProgressRow()
{
    // The fixed signature lets setRows() keep a running spinner through a refresh instead of
    // restarting it.
    return {u"spinner"_s, {12, 20, 48}, [](QWidget* parent) -> QWidget* {
                auto* row = new QWidget(parent);
                auto* line = new QHBoxLayout(row);
                line->addStretch(1);
                auto* spinner = new BusyIndicator(24, row);
                spinner->setObjectName(u"listSpinner"_s);
                line->addWidget(spinner);
                line->addStretch(1);
                return row;
            }};
}

// The part of the signature after kHeader is read back as the section title for the next row, so
// it has to be the text shown.
RowSpec headerRow(const QString& text)
{
    // Said with the section's first stop too (RowListView).
    return {kHeader + text, {18, 20, 24}, [text](QWidget* parent) -> QWidget* {
                QLabel* label = textLabel(QString(), TextStyle::Footnote, StyleRole::Secondary, parent);
                readAsHeading(*label);
                label->setText(text);
                return label;
            }};
}

RowSpec footerRow(const QString& text)
{
    // What a section's footer tells is one element Tab reaches, not a loose label.
    return {u"footer|"_s + text, {6, 20, 24}, [text](QWidget* parent) -> QWidget* {
                QLabel* label = textLabel(QString(), TextStyle::Footnote, StyleRole::Secondary, parent);
                readAsFacts(*label, text, {});
                label->setText(text);
                ringWhenFocused(*label, 8);
                return label;
            }};
}

RowSpec messageRow(const QString& text, bool isError)
{
    // The kind is part of the signature, so the same text turning from success to error still
    // rebuilds the row in its new style.
    RowSpec row = textRow(u"message|"_s + (isError ? u"e|"_s : u"s|"_s) + text, text, TextStyle::Footnote,
                          isError ? StyleRole::Error : StyleRole::Success, 14);
    // A copy of the first builder, since the wrapper below takes its place in the spec and calls
    // it.
    auto build = row.build;
    row.build = [build](QWidget* parent) {
        QWidget* w = build(parent);
        w->setObjectName(u"statusMessage"_s);
        return w;
    };
    return row;
}

} // namespace ztl::partners
