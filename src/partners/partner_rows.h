#pragma once

#include "ui/lazy_column.h"
#include "ui/theme.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ztl::partners {

// One row of a partners list: rows with the same signature are the same on screen, so a new
// state keeps their widgets (and the focus inside them) and rebuilds only what changed.
struct RowSpec {
    QString signature;
    LazyColumn::Item item;
    std::function<QWidget*(QWidget* parent)> build;
};

// The lists of the partners' screens: any number of rows, widgets only near the viewport. A
// row rebuilt while the keyboard is in it gets the keyboard back: on the control of the same
// name, else on its first control.
class RowListView : public LazyColumn {
    Q_OBJECT
public:
    explicit RowListView(QWidget* parent = nullptr);
    // Replaces the rows: the common head and tail keep their widgets, the middle is rebuilt.
    void setRows(QList<RowSpec> rows);
    const QList<RowSpec>& rows() const { return m_rows; }
    // The widget of the first row whose signature starts with `prefix` (built on the way).
    QWidget* rowWidget(const QString& prefix);

private:
    QList<RowSpec> m_rows;
    // The rebuilt row that had the focus, and the name of the control that had it.
    std::optional<std::pair<qsizetype, QString>> m_refocus;
};

// A row's buttons, left to right at their natural width, wrapping onto further lines when the
// row is too narrow for all of them (four buttons do not fit a 420 px window on one line).
class ButtonFlow : public QWidget {
public:
    explicit ButtonFlow(QWidget* parent = nullptr);
    void addWidget(QWidget* widget);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the items within `width` (when `apply`) and gives the height they take.
    int flow(int width, bool apply) const;
    QList<QWidget*> m_items;
};

// The row parts every partners list shares.
QLabel* textLabel(const QString& text, TextStyle style, StyleRole role, QWidget* parent,
                  QFont::Weight weight = QFont::Normal);
// A small button of a row; a prominent one shows its focus ring on the accent fill.
QPushButton* rowButton(const QString& text, StyleRole role, const QString& objectName, QWidget* parent);
// A finished row card as a screen reader reads it: one element Tab reaches before its buttons,
// named by its first text and saying the others; those texts are no loose labels but also each
// button's description, after the button's name ("Acceptă", "Cristi Pavel, Primită pe 25 dec.
// 2026"), so the same few names down a list tell whom each one acts on.
void readRow(QWidget& card);
// A card surface with a column inside (margins 14, 10).
QWidget* cardRow(QWidget* parent, QLayout*& inner, bool vertical = true);
// The title (subheadline, semibold, one line, elided in the middle) over the subtitle.
QWidget* twoLineLabel(const QString& title, const QString& subtitle, QWidget* parent);
// A list sheet's frame: its title in the middle of the bar with "Închide" at the trailing end
// (closing it), `barItem` before it when given, and `list` under it filling the rest.
void frameListSheet(QDialog& sheet, const QString& title, QWidget* list, QWidget* barItem = nullptr);

// The invitation by e-mail of a list: the field ("Email prieten") and "Invită", or a spinner
// while an invitation is on its way. The button follows the rule `valid` of the text typed;
// the field hands its text to `typed` before the button reads it; Enter and the button both run
// `invite`.
struct EmailInvite {
    QString email;
    bool sending = false;
    std::function<void(const QString&)> typed;
    std::function<bool()> valid;
    std::function<void()> invite;
};
QWidget* emailInviteRow(const EmailInvite& invite, QLineEdit*& field, QWidget* parent);

// The centred spinner of a loading list.
RowSpec centeredProgressRow();
// A section's header or footer (looked up by the caller). A RowListView has the screen reader
// say the header's text with the first stop under it.
RowSpec headerRow(const QString& text);
RowSpec footerRow(const QString& text);
// The status line at the foot of a list: success or danger colour.
RowSpec messageRow(const QString& text, bool isError);

} // namespace ztl::partners
