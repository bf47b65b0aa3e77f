/*
 * Fetches the comparison of one joint workout and shows it in a dialog as a list of cards. The
 * first show starts a load; CompareController stores the reply in its state and emits changed(),
 * and render() rebuilds the whole row list from that state. The refresh button runs the same load
 * again. Rows carry builder functions instead of finished widgets, and those builders use the
 * helpers in the unnamed namespace.
 */
#include "partners/shared_comparison_view.h"

#include "core/interface_language.h"
#include "partners/partner_rows.h"
#include "partners/partners_operations.h"
#include "services/services.h"
#include "ui/busy_indicator.h"
#include "ui/refresh_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::partners {

CompareController::CompareController(Services& services, qint64 sharedID, QObject* parent)
    : QObject(parent), m_services(services), m_sharedID(sharedID)
{
}

// Emits changed() twice: at once, so the dialog can show that a load runs, and again when the
// reply is in. Without data the phase goes back to Loading, so a retry after a failed first load
// shows the spinner again. With data the phase stays Ready and only refreshing is set.
void CompareController::load()
{
    m_state.phase = m_state.data ? LoadPhase::Ready : LoadPhase::Loading;
    m_state.refreshing = m_state.data.has_value();
    emit changed();
    sharedCompare(m_services.api, m_sharedID, this, [this](Result<SharedCompare> r) {
        if (r) {
            m_state.data = std::move(*r);
            m_state.error.reset();
        } else {
            // Earlier data is kept, but render() tests the error before the data, so after a
            // failed reload the error text replaces the cards until a load succeeds.
            m_state.error = r.error().errorDescription();
        }
        m_state.phase = LoadPhase::Ready;
        m_state.refreshing = false;
        emit changed();
    });
}

namespace {

// The header and the value rows share this width, which keeps the values under their column names.
constexpr int kValueWidth = 96;

QLabel* cell(const QString& text, TextStyle style, QFont::Weight weight, StyleRole role, QWidget* parent)
{
    QLabel* l = textLabel(text, style, role, parent, weight);
    l->setWordWrap(false);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFixedWidth(kValueWidth);
    return l;
}

// Returns the card and hands its layout back through column, overwriting the pointer the caller
// passed in.
QWidget* card(QWidget* parent, QVBoxLayout*& column, const QString& objectName)
{
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*box, StyleRole::Card);
    column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    return box;
}

// The leading stretch takes the room that the label takes in valueRows(), so both header cells
// land above the two value columns.
void columnHeader(QVBoxLayout* column, const QString& partnerName, QWidget* parent)
{
    auto* line = new QHBoxLayout;
    line->addStretch(1);
    line->addWidget(cell(localized(u"Tu"_s), TextStyle::Caption, QFont::Bold, StyleRole::Secondary, parent));
    QLabel* name = cell(partnerName, TextStyle::Caption, QFont::Bold, StyleRole::Secondary, parent);
    // The cut depends on the label's own font, so it can be made only after cell() has created the
    // label. The tooltip keeps the full name.
    name->setText(name->fontMetrics().elidedText(partnerName, Qt::ElideRight, kValueWidth));
    name->setToolTip(partnerName);
    line->addWidget(name);
    column->addLayout(line);
}

void valueRows(QVBoxLayout* column, const QList<CompareRow>& rows, QWidget* parent)
{
    for (const CompareRow& r : rows) {
        auto* line = new QHBoxLayout;
        QLabel* label = textLabel(r.label, TextStyle::Subheadline, StyleRole::Secondary, parent);
        line->addWidget(label, 1);
        QLabel* mine = cell(r.mine, TextStyle::Subheadline, QFont::DemiBold, StyleRole::None, parent);
        mine->setObjectName(u"mineValue"_s);
        QLabel* theirs = cell(r.partner, TextStyle::Subheadline, QFont::DemiBold, StyleRole::None, parent);
        theirs->setObjectName(u"partnerValue"_s);
        line->addWidget(mine);
        line->addWidget(theirs);
        column->addLayout(line);
    }
}

} // namespace

SharedComparisonView::SharedComparisonView(Services& services, qint64 sharedID, QWidget* parent)
    : QDialog(parent), m_controller(new CompareController(services, sharedID, this)), m_list(new RowListView(this))
{
    setObjectName(u"SharedComparisonView"_s);
    m_list->setObjectName(u"compareList"_s);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); });
    frameListSheet(*this, localized(u"Comparație"_s), m_list, m_reload);
    connect(m_controller, &CompareController::changed, this, &SharedComparisonView::render);
    // The default phase is Loading, so this shows the spinner before any load has begun. It has to
    // follow the creation of m_reload, which render() dereferences.
    render();
}

QSize SharedComparisonView::sizeHint() const
{
    return {480, 600};
}

void SharedComparisonView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads. Restoring the window later keeps the comparison already there.
    if (!m_shown) {
        m_shown = true;
        m_controller->load();
    }
}

void SharedComparisonView::render()
{
    const CompareState& s = m_controller->state();
    m_reload->setRefreshing(s.refreshing);
    QList<RowSpec> rows;
    if (s.phase == LoadPhase::Loading) {
        rows.append({u"spinner"_s, {40, 16, 40}, [](QWidget* parent) -> QWidget* {
                         auto* box = new QWidget(parent);
                         auto* line = new QHBoxLayout(box);
                         auto* spinner = new BusyIndicator(28, box);
                         spinner->setObjectName(u"compareSpinner"_s);
                         line->addWidget(spinner, 0, Qt::AlignHCenter);
                         return box;
                     }});
    } else if (s.error) {
        rows.append({u"error|"_s + *s.error, {16, 16, 40}, [text = *s.error](QWidget* parent) -> QWidget* {
                         QLabel* error = textLabel(text, TextStyle::Subheadline, StyleRole::Secondary, parent);
                         error->setObjectName(u"compareError"_s);
                         error->setAlignment(Qt::AlignCenter);
                         return error;
                     }});
    } else if (s.data) {
        // Every load replaces the cards: a comparison is read whole.
        const auto d = std::make_shared<const SharedCompare>(*s.data);
        // The builders hold d by value, so a card built late still reads the comparison its row
        // was made from, even if a reload has replaced the state since.
        const QString partner = partnerDisplayName(*d);
        // Part of each card's key, so no key from an earlier render comes back. The first data
        // gives "totals|1" and "ex|1|0"; a reload renders once at its start with 2 and once on its
        // reply with 3.
        const QString generation = QString::number(++m_generation);
        // The waiting card is added above the totals and exercise cards, not in their place.
        if (!d->partnerFinished) {
            rows.append({u"waiting|"_s + generation, {16, 16, 60}, [d](QWidget* parent) -> QWidget* {
                             QVBoxLayout* inner = nullptr;
                             QWidget* waiting = card(parent, inner, u"waitingCard"_s);
                             inner->setContentsMargins(12, 12, 12, 12);
                             inner->addWidget(textLabel(waitingText(*d), TextStyle::Subheadline, StyleRole::Secondary, waiting));
                             return waiting;
                         }});
        }
        rows.append({u"totals|"_s + generation, {14, 16, 150}, [d, partner](QWidget* parent) -> QWidget* {
                         QVBoxLayout* inner = nullptr;
                         QWidget* totals = card(parent, inner, u"totalsCard"_s);
                         inner->setSpacing(10);
                         columnHeader(inner, partner, totals);
                         valueRows(inner, totalsRows(*d), totals);
                         return totals;
                     }});
        for (qsizetype i = 0; i < d->exercises.size(); ++i) {
            rows.append({u"ex|"_s + generation + u'|' + QString::number(i), {14, 16, 140},
                         [d, i, partner](QWidget* parent) -> QWidget* {
                             const SharedCompare::Ex& ex = d->exercises[i];
                             QVBoxLayout* inner = nullptr;
                             QWidget* exCard = card(parent, inner, u"exerciseCard"_s);
                             inner->addWidget(textLabel(ex.name, TextStyle::Headline, StyleRole::None, exCard));
                             columnHeader(inner, partner, exCard);
                             valueRows(inner, exerciseRows(*d, ex), exCard);
                             return exCard;
                         }});
        }
    }
    m_list->setRows(std::move(rows));
}

} // namespace ztl::partners
