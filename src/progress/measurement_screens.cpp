// The measurement detail, the list of all measurements and the measurement form.
#include "api/strings_store.h"
#include "core/interface_language.h"
#include "progress/progress_operations.h"
#include "progress/progress_screens.h"
#include "progress/progress_views.h"
#include "platform/health_kit_manager.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/date_locale.h"
#include "ui/discard_guard.h"
#include "ui/icons.h"
#include "ui/labeled_number_field.h"
#include "ui/list_parts.h"
#include "ui/navigator.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"
#include "ui/wheel_guard.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QScrollBar>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::progress {

namespace {

// Opens the form through the navigator; `closed` runs on `context` however it closes.
void openForm(Services& services, QWidget& opener, MeasurementFormInputs form, QObject* context, std::function<void()> closed)
{
    // Both callers here fill in just an entry to edit, so the client fields pass through empty and
    // the form works on the user's own data.
    services.navigator.open(opener, MeasurementFormSheetInputs{
                                        .clientID = form.clientID, .clientName = form.clientName,
                                        .editWeight = form.editWeight, .editBody = form.editBody,
                                        .closed = [guard = QPointer(context), closed = std::move(closed)] {
                                            // The sheet can outlive the screen that opened it. The
                                            // QPointer turns null once `context` is destroyed, and
                                            // `closed`, whose captured screen pointer would then
                                            // dangle, is skipped.
                                            if (guard)
                                                closed();
                                        }});
}

} // namespace

// Sets up the parts that last, the scroll area and the column inside it, and leaves all cards to
// rebuild(). m_column has to be set before that call, because rebuild() finds the parent for its
// cards through it.
MeasurementDetailView::MeasurementDetailView(Services& services, MeasurementMetric metric, QWidget* parent)
    : QWidget(parent), m_services(services), m_metric(std::move(metric))
{
    setObjectName(u"MeasurementDetailView"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = columnScroll(this);
    auto* content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(14);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    rebuild();
}

// The history buttons hold positions in the entry list, so a new metric has to be followed at once
// by a rebuild. Otherwise a click could open another entry than the one its row shows.
void MeasurementDetailView::setMetric(MeasurementMetric metric)
{
    m_metric = std::move(metric);
    rebuild();
}

// Empties the column and builds the cards again from m_metric: current value, extremes, chart and
// history. Nothing is updated in place, so pointers to widgets of an earlier build must not be
// kept. The closing stretch keeps short content at the top.
void MeasurementDetailView::rebuild()
{
    clearLayout(m_column);
    QWidget* content = m_column->parentWidget();
    const MetricDetailTexts t = metricDetailTexts(m_metric);

    auto* header = card(content, 6);
    cardLayout(header)->addWidget(coloredLabel(localized(u"Valoare actuală"_s), TextStyle::Caption, ThemeColor::TextSecondary, header));
    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(8);
    auto* current = coloredLabel(t.current, TextStyle::LargeTitle, ThemeColor::Info, header, QFont::Bold);
    current->setObjectName(u"currentValue"_s);
    valueRow->addWidget(current);
    // The change label is created only when there is a text for it. It gets a spoken form of its
    // own as accessible name, separate from the text on screen.
    if (const auto change = metricChangeText(m_metric)) {
        auto* c = coloredLabel(*change, TextStyle::Subheadline, metricChangeColor(m_metric), header, QFont::DemiBold);
        c->setObjectName(u"latestChange"_s);
        c->setAccessibleName(spokenText(*change));
        valueRow->addWidget(c, 0, Qt::AlignBottom);
    }
    valueRow->addStretch(1);
    cardLayout(header)->addLayout(valueRow);
    m_column->addWidget(header);

    auto* stats = card(content);
    auto* grid = new QHBoxLayout;
    grid->setSpacing(10);
    // The names are bare literals here and go through localized() in the loop, so each rebuild
    // looks them up again. An equal stretch of 1 gives the tiles the same share of the width.
    const std::pair<const char16_t*, QString> tiles[] = {{u"Maxim", t.maximum}, {u"Minim", t.minimum}, {u"Diferență", t.difference}};
    for (const auto& [name, value] : tiles)
        grid->addWidget(statTile(localized(QString::fromUtf16(name)), value, ThemeColor::Text, stats), 1);
    cardLayout(stats)->addLayout(grid);
    m_column->addWidget(stats);

    auto* chartCard = card(content);
    cardLayout(chartCard)->addWidget(plainTextLabel(localized(u"Evoluție"_s), TextStyle::Headline, chartCard, QFont::DemiBold));
    const QList<ChartPoint> points = metricChartPoints(m_metric);
    // The test is on the points and not on the entries, since the points are what showLine() would
    // draw.
    if (points.isEmpty()) {
        cardLayout(chartCard)->addWidget(coloredLabel(localized(u"Nicio măsurătoare încă."_s), TextStyle::Subheadline,
                                                      ThemeColor::TextSecondary, chartCard));
    } else {
        auto* chart = new ChartHost(chartCard);
        chart->showLine(points, m_metric.unit);
        cardLayout(chartCard)->addWidget(chart);
    }
    m_column->addWidget(chartCard);

    auto* history = card(content, 8);
    cardLayout(history)->addWidget(plainTextLabel(localized(u"Istoric măsurători"_s), TextStyle::Headline, history, QFont::DemiBold));
    if (m_metric.entries.isEmpty())
        cardLayout(history)->addWidget(coloredLabel(localized(u"Nicio înregistrare."_s), TextStyle::Subheadline,
                                                    ThemeColor::TextSecondary, history));
    // Walks the entries from the back, so the last one comes first: with 3 entries, row 0 shows
    // entry 2 and row 2 shows entry 0. editEntry() turns the row number back with the same
    // formula, so the two must change together.
    for (qsizetype i = 0; i < m_metric.entries.size(); ++i) {
        const MeasurementEntry& e = m_metric.entries.at(m_metric.entries.size() - 1 - i);
        auto* row = new QPushButton(history);
        row->setObjectName(u"historyRow%1"_s.arg(i));
        readAsOneButton(*row);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setMinimumHeight(32);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->addWidget(plainTextLabel(romanianDay(e.date), TextStyle::Subheadline, row), 1);
        line->addWidget(coloredLabel(formatDecimal(e.value) + u' ' + m_metric.unit, TextStyle::Subheadline, ThemeColor::Info,
                                     row, QFont::DemiBold));
        auto* pencil = new QLabel(row);
        pencil->setPixmap(Icons::pixmap(u"pencil", Color::ztlTextSecondary(), 12, row->devicePixelRatioF()));
        line->addWidget(pencil);
        // The labels lie on top of the button. Made transparent for the mouse, they let hover,
        // press and click reach it as one surface. The loop has to come after the last label is
        // created, because findChildren() sees only the children that exist by then.
        for (QLabel* l : row->findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The row number is captured by value, as the loop variable is gone by the time of the
        // click.
        connect(row, &QPushButton::clicked, this, [this, i] { editEntry(i); });
        cardLayout(history)->addWidget(row);
    }
    m_column->addWidget(history);
    m_column->addStretch(1);
}

// Opens the form for one history row. The index is the position on screen, counted from the last
// entry, and not the position in m_metric.entries.
void MeasurementDetailView::editEntry(qsizetype index)
{
    if (index < 0 || index >= m_metric.entries.size())
        return;
    const MeasurementEntry& e = m_metric.entries.at(m_metric.entries.size() - 1 - index);
    MeasurementFormInputs form;
    form.editWeight = e.weight;
    // An entry with a weight opens as a weight and the body part is passed only without one, so
    // the form never gets both. It hides the weight fields when a body entry is set and the body
    // fields when a weight is set.
    form.editBody = e.weight ? std::nullopt : e.body;
    // The callback runs at each close of the form, so changed() is also emitted after a cancel.
    // Listeners should take it as a hint to look again and not as proof of a save.
    openForm(m_services, *this, form, this, [this] { emit changed(); });
}

namespace {

// Flattens both lists into rows that hold either a title or one entry, never both. Two weights and
// one body measurement give five rows: title, weight, weight, title, body. An empty list adds no
// title. The lists are taken by value so that their entries can be moved into the rows.
QList<MeasurementListModel::Row> measurementRows(QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies)
{
    QList<MeasurementListModel::Row> rows;
    if (!weights.isEmpty())
        rows.append({{}, {}, localized(u"Greutate"_s)});
    for (WeightMeasurement& w : weights)
        rows.append({std::move(w), {}, {}});
    if (!bodies.isEmpty())
        rows.append({{}, {}, localized(u"Măsurători corp"_s)});
    for (BodyMeasurement& b : bodies)
        rows.append({{}, std::move(b), {}});
    return rows;
}

} // namespace

MeasurementListModel::MeasurementListModel(QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies, QObject* parent)
    : QAbstractListModel(parent), m_rows(measurementRows(std::move(weights), std::move(bodies)))
{
}

// Replaces the content, but only when the new rows differ from the present ones.
void MeasurementListModel::setEntries(QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies)
{
    QList<Row> rows = measurementRows(std::move(weights), std::move(bodies));
    // Without a reset the view keeps its selection and scroll position. The titles are compared as
    // well, so a title in another language counts as a change and gets through.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int MeasurementListModel::rowCount(const QModelIndex& parent) const
{
    // In a flat list only the invalid root index has children. Returning the size for a row too
    // would tell views that each row has a list of its own below it.
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Titles are enabled but cannot be selected. A click can still land on one, which is why
// editRow(), askDelete() and showMenu() test the header again.
Qt::ItemFlags MeasurementListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return m_rows.at(index.row()).header.isEmpty() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

QVariant MeasurementListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows.at(index.row());
    switch (role) {
    case HeaderRole: return r.header;
    case DateRole: return r.weight ? weightRowDate(*r.weight) : r.body ? displayDate(r.body->measuredAt) : QString();
    // Only weights have a value on the right. A body entry leaves this empty and puts its summary
    // in DetailRole instead.
    case ValueRole: return r.weight ? weightRowValue(*r.weight).value_or(QString()) : QString();
    case DetailRole:
        return r.weight ? weightRowBodyFat(*r.weight).value_or(QString()) : r.body ? bodyMeasurementSummary(*r.body) : QString();
    // The joined text serves the screen reader and the list's type-to-find, while
    // MeasurementDelegate draws from the separate roles. For a body entry the value is empty, so
    // two spaces stand between date and summary.
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return r.header.isEmpty() ? data(index, DateRole).toString() + u' ' + data(index, ValueRole).toString() + u' '
                                        + data(index, DetailRole).toString()
                                  : r.header;
    default: return {};
    }
}

// Takes one entry out after the server has deleted it. An id that is not in the list changes
// nothing, for example when setEntries() has already brought rows without it.
void MeasurementListModel::removeEntry(qint64 id, MeasurementKind kind)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows.at(i);
        // Ids are compared only within the given kind, so a weight and a body measurement with the
        // same number are not mixed up.
        const bool match = kind == MeasurementKind::Weight ? r.weight && r.weight->id == id : r.body && r.body->id == id;
        if (!match)
            continue;
        // The card's title goes with its last entry.
        const bool lastOfCard = m_rows.at(i - 1).header.size() && (i + 1 == m_rows.size() || !m_rows.at(i + 1).header.isEmpty());
        // With rows title, weight, title, body, removing the body at 3 starts at 2 and takes two
        // rows, because the row before is a title and none follows. Looking at i - 1 is valid
        // because measurementRows() puts a title before the first entry of each kind, so an entry
        // is never row 0.
        const int first = lastOfCard ? i - 1 : i;
        // The range is announced before the list changes, as the model contract demands. The view
        // then drops just these rows and keeps its place, which a reset would lose.
        beginRemoveRows({}, first, i);
        m_rows.remove(first, i - first + 1);
        endRemoveRows();
        return;
    }
}

namespace {

// Paints a measurement row (date, detail line, value, pencil) or a card title.
class MeasurementDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool header = !index.data(MeasurementListModel::HeaderRole).toString().isEmpty();
        return {option.rect.width(), header ? 40 : 52};
    }

    // Draws from right to left in effect: the pencil has a fixed place, the value is measured next
    // to it, and the date and detail lines get the width that is left.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        const QRect r = option.rect.adjusted(16, 0, -16, 0);
        const QString header = index.data(MeasurementListModel::HeaderRole).toString();
        if (!header.isEmpty()) {
            p->setFont(Theme::font(TextStyle::Headline));
            p->setPen(Color::ztlText());
            p->drawText(r.adjusted(0, 12, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, header);
            // Each way out needs its own restore() to match the save() above, or the font and pen
            // would carry over to the next row.
            p->restore();
            return;
        }
        // Titles have returned by now, so only entries light up under the mouse or when selected.
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            p->fillRect(option.rect, Color::ztlCard2());
        const QString value = index.data(MeasurementListModel::ValueRole).toString();
        const QString detail = index.data(MeasurementListModel::DetailRole).toString();
        // Keeps 22 pixels for the pencil, which starts 12 from the edge, so about 10 stay free
        // between it and the value.
        const int right = r.right() - 22;
        p->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
        p->setPen(Color::ztlInfo());
        // Measured with the font set just above. Setting the font later would give a width that
        // does not fit the drawn text.
        const int valueWidth = p->fontMetrics().horizontalAdvance(value);
        p->drawText(QRect(right - valueWidth, r.top(), valueWidth, r.height()), Qt::AlignVCenter, value);
        // In a row 400 wide starting at 0, r runs from 16 to 383 and right is 361. A value 50 wide
        // then leaves 361 - 50 - 12 - 16 = 283 for the text, and longer text ends in an ellipsis.
        const int textWidth = right - valueWidth - 12 - r.left();
        p->setFont(Theme::font(TextStyle::Subheadline));
        p->setPen(Color::ztlText());
        const QRect top(r.left(), r.top() + 7, textWidth, 20);
        p->drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(index.data(MeasurementListModel::DateRole).toString(), Qt::ElideRight, textWidth));
        if (!detail.isEmpty()) {
            p->setFont(Theme::font(TextStyle::Caption));
            p->setPen(Color::ztlTextSecondary());
            p->drawText(QRect(r.left(), top.bottom() + 2, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(detail, Qt::ElideRight, textWidth));
        }
        p->drawPixmap(QPoint(r.right() - 12, r.center().y() - 6), Icons::pixmap(u"pencil", Color::ztlTextSecondary(), 12));
        p->restore();
    }
};

} // namespace

AllMeasurementsView::AllMeasurementsView(Services& services, QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies,
                                         QWidget* parent)
    : QWidget(parent), m_services(services), m_model(new MeasurementListModel(std::move(weights), std::move(bodies), this)),
      m_list(new SectionedListView(this))
{
    setObjectName(u"AllMeasurementsView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    if (m_model->rowCount() == 0) {
        column->addWidget(new EmptyStateView(u"ruler"_s, localized(u"Nicio măsurătoare"_s),
                                             localized(u"Apasă + pentru a adăuga greutate și măsurători."_s), std::nullopt, {}, this));
        m_list->hide();
    }
    m_list->setObjectName(u"measurementsList"_s);
    m_list->setAccessibleName(localized(u"Toate măsurătorile"_s));
    m_list->setModel(m_model);
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted in time.
    m_list->setItemDelegate(new MeasurementDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Titles and entries differ in height, so the view must ask sizeHint() for each row and cannot
    // reuse the first answer.
    m_list->setUniformItemSizes(false);
    m_list->setMouseTracking(true);
    // This policy turns the menu request into the customContextMenuRequested signal. Without it
    // showMenu() would not be called.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(m_list, 1);
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& i) { editRow(i.row()); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& i) { editRow(i.row()); });
    connect(m_list, &QListView::customContextMenuRequested, this, &AllMeasurementsView::showMenu);
}

void AllMeasurementsView::setEntries(QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies)
{
    // The reset keeps the place and the keyboard's row (the row menu key works on it).
    const int scrolled = m_list->verticalScrollBar()->value();
    // Read before the model changes, since a reset clears the current index. A plain row number is
    // kept because model indexes do not survive a reset. It is -1 when there is no current row.
    const int current = m_list->currentIndex().row();
    m_model->setEntries(std::move(weights), std::move(bodies));
    // The row is limited to the new length: with row 9 current and 6 rows left, row 5 becomes
    // current.
    if (current >= 0 && m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(std::min(current, m_model->rowCount() - 1), 0));
    // Comes last because making a row current can itself scroll the list to it.
    m_list->verticalScrollBar()->setValue(scrolled);
}

// Opens the form for an entry and ignores titles and rows out of range, so the signals can be
// connected without checks of their own.
void AllMeasurementsView::editRow(int row)
{
    if (row < 0 || row >= m_model->rowCount() || !m_model->row(row).header.isEmpty())
        return;
    const auto& r = m_model->row(row);
    MeasurementFormInputs form;
    // A row holds a weight or a body measurement but not both, so both can be passed on as they
    // are, unlike in MeasurementDetailView::editEntry().
    form.editWeight = r.weight;
    form.editBody = r.body;
    openForm(m_services, *this, form, this, [this] { emit changed(); });
}

// Asks first, then sends the request, and takes the row out only after the server has agreed.
// Until then the list stays as it is.
void AllMeasurementsView::askDelete(int row)
{
    if (row < 0 || row >= m_model->rowCount() || !m_model->row(row).header.isEmpty())
        return;
    const auto& r = m_model->row(row);
    // The id, kind and label are read now and the later steps use only these. While the question
    // is open setEntries() may replace the rows, and the row number could then mean another entry.
    // Past the title check a row without a weight has a body, so the dereference holds.
    const qint64 id = r.weight ? r.weight->id : r.body->id;
    const MeasurementKind kind = r.weight ? MeasurementKind::Weight : MeasurementKind::Body;
    const QString label = r.weight ? weightDeleteLabel(*r.weight) : bodyDeleteLabel(*r.body);
    Alerts::show(this, deleteQuestion(label), QString(),
                 {AlertButton{localized(u"Șterge"_s), AlertButton::Role::Destructive},
                  AlertButton{localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, id, kind](int button) {
                     // The answer is the position in the button list above: 0 is delete and 1 is
                     // cancel. A new button in front would shift this.
                     if (button != 0)
                         return;
                     // A delete confirmed here runs to its end when the screen closes meanwhile;
                     // the answer then finds no screen and the tab reloads when it is shown.
                     myMeasurementsDelete(m_services.api, id, kind, &m_services.api,
                                          [this, guard = QPointer(this), id, kind](Result<Sent> r) {
                         // The callback may come after the screen is gone, so nothing of `this`
                         // may be touched before this test.
                         if (!guard)
                             return;
                         if (!r) {
                             Alerts::show(this, localized(u"Eroare"_s), r.error().errorDescription(), {alertOKButton()});
                             return;
                         }
                         // Removed before changed() is emitted. If a listener then calls
                         // setEntries() with the same remaining entries, the rows are already
                         // equal and no reset follows.
                         m_model->removeEntry(id, kind);
                         emit changed();
                     });
                 });
}

void AllMeasurementsView::showMenu(const QPoint& at)
{
    // The position is in the coordinates of the list's viewport, which indexAt() expects. This is
    // also why the menu is placed through viewport()->mapToGlobal().
    const QModelIndex index = m_list->indexAt(at);
    if (!index.isValid() || !m_model->row(index.row()).header.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(u"measurementMenu"_s);
    // Each request creates a new menu with this view as parent. Without deletion on close they
    // would pile up for as long as the view lives.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const ButtonLabel edit = editButtonLabel();
    const ButtonLabel remove = deleteButtonLabel();
    connect(menu->addAction(Icons::icon(edit.symbol, ThemeColor::Accent, 16), edit.text), &QAction::triggered, this,
            [this, row = index.row()] { editRow(row); });
    connect(menu->addAction(Icons::icon(remove.symbol, ThemeColor::Danger, 16), remove.text), &QAction::triggered, this,
            [this, row = index.row()] { askDelete(row); });
    popupMenuAt(menu, m_list, m_list->viewport()->mapToGlobal(at));
}

// Builds every field in every mode and hides those that do not apply, so the positions in m_fields
// are the same for adding and editing. The entry's values are not filled in here but in
// showEvent(). The constructor does not keep `closed`, so none of these methods runs it.
MeasurementFormSheet::MeasurementFormSheet(Services& services, MeasurementFormSheetInputs inputs, QWidget* parent)
    : QDialog(parent), m_services(services),
      m_inputs{inputs.clientID, inputs.clientName, inputs.editWeight, inputs.editBody}
{
    setObjectName(u"MeasurementFormSheet"_s);
    const FormMode mode = formMode(m_inputs);
    setWindowTitle(formTitle(mode));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(plainTextLabel(formTitle(mode), TextStyle::Headline, this, QFont::DemiBold));

    if (m_inputs.clientID && m_inputs.clientName) {
        auto* caption = new QHBoxLayout;
        caption->addWidget(plainTextLabel(localized(u"Pentru clientul"_s), TextStyle::Body, this), 1);
        caption->addWidget(coloredLabel(*m_inputs.clientName, TextStyle::Body, ThemeColor::TextSecondary, this));
        column->addLayout(caption);
    }
    auto field = [this](const QString& name) {
        auto* f = new QLineEdit(this);
        f->setObjectName(name);
        f->setPlaceholderText(localized(u"—"_s));
        f->setAlignment(Qt::AlignRight);
        f->setFixedWidth(90);
        // updateSaveButton() uses m_saveButton, which is created near the end of the constructor.
        // No field may therefore get a text before then, and filling waits for the first show.
        connect(f, &QLineEdit::textChanged, this, &MeasurementFormSheet::updateSaveButton);
        // Enter relies on the button's state, which already covers both a running save and input
        // that cannot be saved.
        connect(f, &QLineEdit::returnPressed, this, [this] {
            if (m_saveButton->isEnabled())
                save();
        });
        return f;
    };
    QLineEdit* weight = field(u"weight"_s);
    QLineEdit* bodyFat = field(u"bodyFat"_s);
    if (!m_inputs.editBody) {
        column->addWidget(coloredLabel(localized(mode == FormMode::Add ? u"Greutate (opțional la adăugare)"_s : u"Greutate"_s),
                                       TextStyle::Footnote, ThemeColor::TextSecondary, this, QFont::DemiBold));
        auto* form = new QFormLayout;
        form->addRow(localized(u"Greutate (kg)"_s), weight);
        form->addRow(localized(u"Grăsime corporală (%)"_s), bodyFat);
        column->addLayout(form);
    } else {
        // Hidden rather than left out: these two hold places 0 and 1 in m_fields, and texts()
        // reads by place.
        weight->hide();
        bodyFat->hide();
    }
    m_fields = {weight, bodyFat};
    // Grid order: chest, waist / hips, neck / arms / thighs; stored in MeasurementTexts order.
    const std::pair<QString, QString> cells[] = {
        {u"chest"_s, localized(u"Piept"_s)},         {u"waist"_s, localized(u"Talie"_s)},
        {u"hips"_s, localized(u"Șolduri"_s)},        {u"neck"_s, localized(u"Gât"_s)},
        {u"leftArm"_s, localized(u"Braț stâng"_s)},   {u"rightArm"_s, localized(u"Braț drept"_s)},
        {u"leftThigh"_s, localized(u"Femural stâng"_s)}, {u"rightThigh"_s, localized(u"Femural drept"_s)}};
    // Bridges two orders: neck is fourth in the grid but last in m_fields, so fields are looked up
    // by name when they are stored.
    QHash<QString, QLineEdit*> byName;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    int i = 0;
    for (const auto& [name, label] : cells) {
        auto* cell = labeledNumberField(label, this);
        cell->field()->setObjectName(name);
        connect(cell->field(), &QLineEdit::textChanged, this, &MeasurementFormSheet::updateSaveButton);
        connect(cell->field(), &QLineEdit::returnPressed, this, [this] {
            if (m_saveButton->isEnabled())
                save();
        });
        byName.insert(name, cell->field());
        // Two cells to a row, filled from left to right: neck has i = 3 and goes to row 1, column
        // 1.
        grid->addWidget(cell, i / 2, i % 2);
        ++i;
    }
    if (!m_inputs.editWeight) {
        column->addWidget(coloredLabel(localized(u"Măsurători corp (cm)"_s), TextStyle::Footnote, ThemeColor::TextSecondary,
                                       this, QFont::DemiBold));
        column->addLayout(grid);
    } else {
        // The map holds the line edits, so the widget around each one is hidden, which keeps the
        // cells from appearing without a layout.
        for (QLineEdit* f : std::as_const(byName))
            f->parentWidget()->hide();
    }
    // This order puts chest at 2 and neck at 9. It has to match the list in showEvent() and the
    // fields of MeasurementTexts, or one measurement would silently be saved as another.
    for (const char16_t* name : {u"chest", u"waist", u"hips", u"leftArm", u"rightArm", u"leftThigh", u"rightThigh", u"neck"})
        m_fields.append(byName.value(QString::fromUtf16(name)));

    column->addWidget(coloredLabel(localized(u"Dată"_s), TextStyle::Footnote, ThemeColor::TextSecondary, this, QFont::DemiBold));
    auto* dateRow = new QFormLayout;
    // Starts at today, taken from the clock service. showEvent() replaces it when the prefill
    // brings a date.
    m_date = new DateField(services.clock.now().date(), this);
    m_date->setObjectName(u"measuredAt"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"d MMMM yyyy"_s);
    followInterfaceLanguage(*m_date, services.prefs);
    dateRow->addRow(localized(u"Măsurat la"_s), m_date);
    column->addLayout(dateRow);

    m_error = coloredLabel(QString(), TextStyle::Footnote, ThemeColor::Danger, this);
    m_error->setObjectName(u"formError"_s);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    auto* footer = coloredLabel(localized(mode == FormMode::Add ? u"Se salvează greutatea și/sau măsurătorile completate, ca pe site."_s
                                                                : u"Modificările se salvează peste înregistrarea existentă."_s),
                                TextStyle::Footnote, ThemeColor::TextSecondary, this);
    footer->setWordWrap(true);
    column->addWidget(footer);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(localized(u"Anulează"_s), this);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_saveButton = new QPushButton(localized(u"Salvează"_s), this);
    m_saveButton->setObjectName(u"saveButton"_s);
    Theme::setStyleRole(*m_saveButton, StyleRole::Prominent);
    connect(m_saveButton, &QPushButton::clicked, this, &MeasurementFormSheet::save);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    column->addLayout(buttons);
    // Enter in a field saves: a dialog's first button would take the key as its default.
    clearDefaultButtons(this);

    guardWheel(*this);
    // There is something to lose when the texts differ from those that showEvent() recorded. A
    // running save does not count, since it goes on without the sheet.
    guardDiscard(*this, [this] { return !m_saving && texts() != m_initial; });
    // No field has changed yet, so the button's first state has to be set by hand.
    updateSaveButton();
}

// Fills the fields at the first show and puts the keyboard in the first one that is in use.
void MeasurementFormSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return; // once per presentation: what was typed since stays
    m_loaded = true;
    const Prefill p = prefill(m_inputs);
    const MeasurementTexts& t = p.texts;
    // Same order as m_fields, one value for each of its ten places. The loop below indexes this
    // array by field position, so a new field needs an entry here too.
    const QString values[] = {t.weight, t.bodyFat, t.chest, t.waist, t.hips, t.leftArm, t.rightArm, t.leftThigh, t.rightThigh, t.neck};
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields.at(i)->setText(values[i]);
    if (p.date)
        m_date->setDate(*p.date);
    // Taken after filling and read back from the fields, so prefilled values do not count as
    // changes by the user.
    m_initial = texts();
    for (QLineEdit* f : std::as_const(m_fields)) {
        // isVisibleTo() also takes hidden parents into account. When a body entry is edited,
        // weight and body fat are passed over and chest gets the focus.
        if (f->isVisibleTo(this)) {
            f->setFocus();
            break;
        }
    }
}

MeasurementTexts MeasurementFormSheet::texts() const
{
    // value() gives a null pointer for a place that does not exist, so a missing field reads as
    // empty text.
    auto text = [this](int i) { return m_fields.value(i) ? m_fields.at(i)->text() : QString(); };
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8), text(9)};
}

QDate MeasurementFormSheet::day() const
{
    return m_date->date();
}

// The one place that sets the button's state and caption. It runs after each text change and
// whenever m_saving changes while the sheet stays open.
void MeasurementFormSheet::updateSaveButton()
{
    m_saveButton->setEnabled(!m_saving && canSave(texts()));
    m_saveButton->setText(m_saving ? localized(u"Se salvează…"_s) : localized(u"Salvează"_s));
}

void MeasurementFormSheet::save()
{
    // Checked again here so that a second call during a save cannot send the entry twice.
    if (m_saving || !canSave(texts()))
        return;
    // Set before updateSaveButton(), which reads it to disable the button and change its caption.
    m_saving = true;
    m_error->hide();
    updateSaveButton();
    // The save goes on when the sheet is dismissed meanwhile; its answer then finds no sheet.
    // A new weight for oneself goes to the health store too once the server has it (the store
    // checks its own connection and permission; on this desktop there is none).
    const std::optional<double> toHealth = healthWeight(m_inputs, texts());
    // The day and the weight for the health store are worked out now, because the answer may come
    // when the fields no longer exist.
    const QString dayText = day().toString(u"yyyy-MM-dd");
    myMeasurementsAdd(m_services.api, saveRequest(m_inputs, texts(), day()), &m_services.api,
                      [this, guard = QPointer(this), toHealth, dayText, &health = m_services.health](Result<Sent> r) {
        // Stands before the guard on purpose of order: it uses only captured values and the health
        // service, so it also works after the sheet is gone.
        if (r && toHealth)
            health.saveBodyMass(dayText, *toHealth);
        if (!guard)
            return;
        // Cleared before the error branch, so updateSaveButton() there enables the button again.
        // The typed values stay and the user can retry.
        m_saving = false;
        if (!r) {
            m_error->setText(r.error().errorDescription());
            m_error->show();
            updateSaveButton();
            return;
        }
        // Told in the window the sheet goes back to, once the keyboard is there again.
        QWidget& near = parentWidget() ? *parentWidget() : *this;
        accept();
        announce(near, localized(u"Măsurătoare salvată"_s));
    });
}

} // namespace ztl::progress
