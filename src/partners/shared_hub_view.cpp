/*
 * Shows the joint-workout hub as one list: received invitations, active joint workouts, workouts
 * that can be sent, and a link to the partners screen. Each appearance and each return to the
 * foreground asks SharedHubController for a load, and each changed() signal makes render() rebuild
 * the full row list from the controller's state. Clicks go back to the controller for answers,
 * open a sheet for sharing or comparing, or open another screen through the navigator. The view
 * keeps no copy of the loaded data, so the controller's state is the one source for what is shown.
 */
#include "partners/shared_hub_view.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "execution/execution_inputs.h"
#include "free_workout/free_workout_inputs.h"
#include "partners/partners_inputs.h"
#include "partners/share_partner_sheet.h"
#include "partners/shared_comparison_view.h"
#include "services/services.h"
#include "ui/busy_indicator.h"
#include "ui/foreground_refresh.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/refresh_button.h"
#include "ui/sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::partners {

namespace {

QString flagText(bool b)
{
    return b ? u"1"_s : u"0"_s;
}

// Encodes an optional text for use in a row key so that absent and empty stay different: no value
// gives "-", an empty string gives "+", and the text "-" gives "+-".
QString opt(const std::optional<QString>& v)
{
    return v ? u'+' + *v : u"-"_s;
}

// A link row of the list: a symbol, the label and a chevron, on a card.
QPushButton* linkRow(const QString& symbol, const QString& text, const QString& objectName, QWidget* parent)
{
    auto* link = new QPushButton(Icons::icon(symbol, ThemeColor::Accent, 18), text, parent);
    link->setObjectName(objectName);
    link->setAutoDefault(false);
    link->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
    link->setStyleSheet(u"text-align: left; padding: 10px 12px;"_s);
    return link;
}

} // namespace

SharedHubView::SharedHubView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new SharedHubController(services, this)),
      m_list(new RowListView(this))
{
    setObjectName(u"SharedHubView"_s);
    m_list->setObjectName(u"sharedHubList"_s);
    m_list->setAccessibleName(localized(u"Antrenamente comune active"_s));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The refresh button lives in the bar items' own layout, so it needs that widget both as its
    // parent and as the place it is added to.
    QWidget* items = NavigationStack::barItems(*this);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); }, items);
    items->layout()->addWidget(m_reload);
    column->addWidget(items, 0, Qt::AlignRight);
    column->addWidget(m_list);
    connect(m_controller, &SharedHubController::changed, this, &SharedHubView::render);
    connect(m_controller, &SharedHubController::startRequested, this, &SharedHubView::start);
    refreshOnForeground(*this, [this] { m_controller->load(); }, services.lifecycle, services.clock);
    // Shows the progress row before the first load has begun. It must come after m_reload and
    // m_list exist, because render() uses both.
    render();
}

void SharedHubView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each appearance loads (coming back from a pushed screen too); a window restored does not.
    if (!event->spontaneous())
        m_controller->load();
}


// Runs on every changed() signal and passes the complete list each time, so no other place has to
// add, move or remove single rows.
void SharedHubView::render()
{
    const auto& s = m_controller->state();
    m_reload->setRefreshing(s.refreshing);
    m_list->setRows(rows());
}

// Builds the specs from top to bottom in display order. The keys of the data rows contain the
// values their cards show, so a changed name, title, state or busy mark gives a different key. A
// new value shown on a card belongs in its key too.
QList<RowSpec> SharedHubView::rows()
{
    const SharedHubState& s = m_controller->state();
    QList<RowSpec> out;
    // Holds only until the first load has ended. That load sets the phase to Ready even when its
    // reads failed, so a failure leads to the sections below with empty lists, not to endless
    // progress.
    if (s.phase == LoadPhase::Loading && !s.shared) {
        out.append(centeredProgressRow());
    } else {
        // Two levels can be absent here: the whole overview after a failed read, and the list
        // within it. Both count as an empty list, so the section is simply left out.
        const QList<SharedItem> sharedReceived =
            s.shared ? s.shared->received.value_or(QList<SharedItem>{}) : QList<SharedItem>{};
        const QList<ReceivedInvite> partnerReceived =
            s.partners ? s.partners->received.value_or(QList<ReceivedInvite>{}) : QList<ReceivedInvite>{};
        // One invitation row, of either family.
        const auto invitation = [this, &s](const QString& prefix, qint64 id, const QString& name,
                                           const std::optional<QString>& title, std::function<void()> accept,
                                           std::function<void()> decline) -> RowSpec {
            // Compares with the key the controller stored in answer(): while "s-7" is busy, only
            // the joint-workout row with id 7 matches. With nothing busy the optional is empty and
            // no row matches.
            const bool busy = s.busy == prefix + QString::number(id);
            // The builder copies the name, title, busy flag and both handlers, because it can run
            // after this function has returned and its arguments are gone.
            return {u"inv|"_s + prefix + QString::number(id) + u'|' + name + u'|' + opt(title) + u'|' + flagText(busy),
                    {2, 16, 90},
                    [this, name, title, busy, accept, decline](QWidget* parent) -> QWidget* {
                        QLayout* inner = nullptr;
                        QWidget* card = cardRow(parent, inner);
                        card->setObjectName(u"invitationRow"_s);
                        QLabel* headline = textLabel(invitationHeadline(name, title), TextStyle::Subheadline,
                                                     StyleRole::None, card, QFont::DemiBold);
                        headline->setObjectName(u"headline"_s);
                        inner->addWidget(headline);
                        auto* line = new ButtonFlow;
                        inner->addWidget(line);
                        // The spinner takes the place of both buttons, so this invitation cannot
                        // be answered again while its answer and the reload after it are running.
                        // A failed answer clears the mark and the next render brings the buttons
                        // back.
                        if (busy) {
                            auto* spinner = new BusyIndicator(18, card);
                            spinner->setObjectName(u"rowSpinner"_s);
                            line->addWidget(spinner);
                        } else {
                            auto* yes = rowButton(acceptLabel(title), StyleRole::Prominent, u"acceptButton"_s, card);
                            auto* no = rowButton(localized(u"Respinge"_s), StyleRole::None, u"declineButton"_s, card);
                            // The controller is the context object of both connections, since the
                            // handlers call it directly and do not need this view.
                            connect(yes, &QPushButton::clicked, m_controller, accept);
                            connect(no, &QPushButton::clicked, m_controller, decline);
                            line->addWidget(yes);
                            line->addWidget(no);
                        }
                        readRow(*card);
                        return card;
                    }};
        };
        // One header covers both families, so it appears if either list has an entry.
        // Joint-workout invitations come first, then partner invitations.
        if (!sharedReceived.isEmpty() || !partnerReceived.isEmpty()) {
            out.append(headerRow(localized(u"Invitații"_s)));
            SharedHubController* c = m_controller;
            // The handlers capture the item by value, as a reload replaces the lists that the loop
            // reads from.
            for (const SharedItem& item : sharedReceived)
                out.append(invitation(u"s-"_s, item.id, nameOrDash(item.name), item.workoutTitle,
                                      [c, item] { c->acceptShared(item); }, [c, item] { c->declineShared(item); }));
            for (const ReceivedInvite& invite : partnerReceived)
                out.append(invitation(u"p-"_s, invite.id, nameOrDash(invite.from), invite.workoutTitle,
                                      [c, invite] { c->acceptPartnerInvite(invite); },
                                      [c, invite] { c->declinePartnerInvite(invite); }));
        }
        const QList<SharedItem> active = s.shared ? s.shared->active.value_or(QList<SharedItem>{}) : QList<SharedItem>{};
        if (!active.isEmpty()) {
            out.append(headerRow(localized(u"Antrenamente comune active"_s)));
            for (const SharedItem& item : active) {
                // A missing workout id is written as 0 in the key, so the key changes when the
                // joint workout gets its id.
                out.append({u"active|"_s + QString::number(item.id) + u'|' + opt(item.name) + u'|' + opt(item.workoutTitle)
                                + u'|' + opt(item.myState) + u'|' + QString::number(item.workoutId.value_or(0)),
                            {2, 16, 90}, [this, item](QWidget* parent) -> QWidget* {
                                QLayout* inner = nullptr;
                                QWidget* card = cardRow(parent, inner);
                                card->setObjectName(u"activeRow"_s);
                                inner->addWidget(textLabel(nameOrDash(item.name), TextStyle::Subheadline, StyleRole::None,
                                                           card, QFont::DemiBold));
                                QLabel* sub = textLabel(nameOrDash(item.workoutTitle) + u" · "_s + sharedStateLabel(item.myState),
                                                        TextStyle::Caption, StyleRole::Secondary, card);
                                sub->setObjectName(u"activeState"_s);
                                inner->addWidget(sub);
                                auto* line = new ButtonFlow;
                                inner->addWidget(line);
                                const StartButton start = startButtonOf(item);
                                // Any value other than None must imply that workoutId is set,
                                // because the click handler dereferences it without a check.
                                if (start != StartButton::None) {
                                    auto* go = rowButton(localized(start == StartButton::Continue ? u"Continuă"_s : u"Începe"_s),
                                                         StyleRole::Prominent, u"startButton"_s, card);
                                    // The local variable start hides the member function of the
                                    // same name, which is why the handler has to write
                                    // this->start.
                                    connect(go, &QPushButton::clicked, this, [this, item] {
                                        this->start(*item.workoutId, item.workoutTitle.value_or(QString()));
                                    });
                                    line->addWidget(go);
                                }
                                auto* cmp = rowButton(localized(u"Compară"_s), StyleRole::None, u"compareButton"_s, card);
                                // Copies only the id, as the comparison sheet loads the rest
                                // itself.
                                connect(cmp, &QPushButton::clicked, this, [this, id = item.id] { compare(id); });
                                line->addWidget(cmp);
                                readRow(*card);
                                return card;
                            }});
            }
        }
        out.append(headerRow(localized(u"Trimite un antrenament"_s)));
        // Comes from the workouts list, which survives a failed read, so this section can still
        // offer earlier workouts when a reload fails.
        const QList<Workout> shareable = m_controller->shareable();
        // With nothing to send, the section explains how to get a workout that can be sent and
        // links straight to a free workout.
        if (shareable.isEmpty()) {
            out.append({u"noShareable"_s, {2, 16, 110}, [this](QWidget* parent) -> QWidget* {
                            QLayout* inner = nullptr;
                            QWidget* card = cardRow(parent, inner);
                            QLabel* hint = textLabel(localized(u"Nu ai un antrenament de trimis încă. Începe un Antrenament liber, "
                                                               "adaugă exerciții și apasă „Trimite partenerului”."_s),
                                                     TextStyle::Footnote, StyleRole::Secondary, card);
                            hint->setObjectName(u"noShareableHint"_s);
                            inner->addWidget(hint);
                            QPushButton* link = linkRow(u"figure.strengthtraining.traditional"_s,
                                                        localized(u"Începe un Antrenament liber"_s), u"freeWorkoutLink"_s, card);
                            connect(link, &QPushButton::clicked, this,
                                    [this] { m_services.navigator.open(*this, FreeWorkoutInputs{}); });
                            inner->addWidget(link);
                            readRow(*card);
                            return card;
                        }});
        }
        for (const Workout& w : shareable) {
            // An empty title is treated like a missing one, so the row and its key both use the
            // general word for a workout.
            const QString title = w.title && !w.title->isEmpty() ? *w.title : localized(u"Antrenament"_s);
            out.append({u"share|"_s + QString::number(w.id) + u'|' + title + u'|' + opt(w.workoutDate), {2, 16, 56},
                        [this, w, title](QWidget* parent) -> QWidget* {
                            QLayout* inner = nullptr;
                            QWidget* card = cardRow(parent, inner, false);
                            card->setObjectName(u"shareableRow"_s);
                            inner->addWidget(twoLineLabel(title, displayDate(w.workoutDate), card));
                            // The cast requires that cardRow(), called with false, returns a box
                            // layout. The stretch has to be set after the label is added, because
                            // it applies to an item already at index 0; it gives the label the
                            // spare room and leaves the button at its own size.
                            static_cast<QBoxLayout*>(inner)->setStretch(0, 1);
                            auto* send = rowButton(localized(u"Trimite partenerului"_s), StyleRole::Prominent,
                                                   u"shareButton"_s, card);
                            // Captures the whole workout by value, so the click does not depend on
                            // the list still holding it.
                            connect(send, &QPushButton::clicked, this, [this, w] { share(w); });
                            inner->addWidget(send);
                            readRow(*card);
                            return card;
                        }});
        }
        out.append(footerRow(localized(
            u"Partenerul primește o copie a antrenamentului, fără greutățile tale. La final comparați rezultatele."_s)));
        out.append({u"partnersLink"_s, {18, 16, 48}, [this](QWidget* parent) -> QWidget* {
                        QPushButton* link = linkRow(u"person.2"_s, localized(u"Parteneri de antrenament"_s),
                                                    u"partnersLink"_s, parent);
                        Theme::setStyleRole(*link, StyleRole::Card);
                        connect(link, &QPushButton::clicked, this,
                                [this] { m_services.navigator.open(*this, PartnersInputs{}); });
                        return link;
                    }});
        out.append(footerRow(localized(u"Invită prieteni, vezi partenerii, blochează sau raportează."_s)));
    }
    // Stands outside the branches above, so it is the last row whatever the phase. A load does not
    // clear the message: it stays through later reloads until another answer replaces it.
    if (s.message)
        out.append(messageRow(*s.message, s.isError));
    return out;
}

// Opens the sheet for one workout. Closing it in any way emits finished, which both schedules its
// deletion and starts the reload. The reload has the controller as its context, so it is dropped
// if the hub is destroyed first.
void SharedHubView::share(const Workout& workout)
{
    auto* sheet = new SharePartnerSheet(m_services, workout.id);
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // The hub reloads once the sheet is gone.
    connect(sheet, &QDialog::finished, m_controller, [c = m_controller] { c->load(); });
    presentSheet(this, sheet);
}

// Unlike share(), closing this sheet does not reload the hub, since a comparison only reads data
// and leaves the hub's lists as they were.
void SharedHubView::compare(qint64 sharedID)
{
    auto* sheet = new SharedComparisonView(m_services, sharedID);
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    presentSheet(this, sheet);
}

// Reached in two ways: from the start button of an active row, and from startRequested() after an
// accepted invitation has been reloaded. The title may be empty, as both callers pass an empty
// string when the workout has none.
void SharedHubView::start(qint64 workoutID, const QString& title)
{
    m_services.navigator.open(*this, ExecutionInputs{workoutID, title, std::nullopt, std::nullopt});
}

} // namespace ztl::partners
