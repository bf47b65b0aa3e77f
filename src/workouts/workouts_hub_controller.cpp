#include "workouts/workouts_hub_controller.h"

#include "api/auth_store.h"
#include "api/strings_store.h"
#include "core/interface_language.h"
#include "services/services.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace ztl {

QList<HubEntry> hubEntries(const AuthStore& auth)
{
    // False without a signed-in user, so such a session gets the scheduled list rather than the
    // trainer's.
    const bool client = auth.user() && auth.user()->role == u"CLIENT"_s;
    QList<HubEntry> entries;
    if (auth.canPersonal())
        entries.append({HubEntry::ModeSwitch, {}, {}, {}, {}});
    if (auth.isClientSide())
        entries.append({HubEntry::Partners, u"person.2.fill"_s, localized(u"Antrenează-te cu un partener"_s), {}, {}});
    if (auth.isSolo() || client) {
        const QString message = auth.isSolo() ? u"Începe un antrenament și alege exercițiile după cum vrei."_s
                                              : u"Antrenează-te liber, în plus față de programul antrenorului tău."_s;
        entries.append({HubEntry::FreeWorkout, u"figure.strengthtraining.traditional"_s,
                        localized(u"Antrenament liber"_s), localized(message), {}});
    }
    // The flags are {historyOnly, trainerOnly}: {false, true} for the trainer's list, {false,
    // false} for the scheduled one, {true, false} for the history.
    if (client)
        entries.append({HubEntry::WorkoutsList, u"person.crop.circle.badge.checkmark"_s,
                        localized(u"Antrenamentele antrenorului"_s),
                        localized(u"Execută antrenamentele programate de antrenorul tău."_s), {false, true}});
    else
        entries.append({HubEntry::WorkoutsList, u"calendar"_s, localized(u"Antrenament programat"_s),
                        localized(u"Execută antrenamentele pregătite pentru tine și urmează programul stabilit."_s),
                        {false, false}});
    entries.append({HubEntry::WorkoutsList, u"clock.arrow.circlepath"_s, localized(u"Istoric antrenamente"_s),
                    localized(u"Vezi antrenamentele finalizate și consultă activitatea ta anterioară."_s), {true, false}});
    return entries;
}

// A field missing inside an overview counts 0 too. With 2 received, 3 active of which the user has
// finished 1, and a receivedCount of 1, the sum is 2 + 2 + 1 = 5.
int partnersTodo(const std::optional<execution::SharedOverview>& shared,
                 const std::optional<ztl::PartnersOverview>& partners)
{
    qsizetype todo = 0;
    if (shared) {
        todo += shared->received.value_or(QList<execution::SharedItem>{}).size();
        for (const execution::SharedItem& item : shared->active.value_or(QList<execution::SharedItem>{}))
            todo += item.myState != u"finished"_s;
    }
    if (partners)
        todo += partners->receivedCount.value_or(0);
    return int(todo);
}

QString partnersPromoMessage(int todo)
{
    if (todo < 1)
        return localized(u"Trimite un antrenament și faceți-l împreună."_s);
    return StringsStore::text(u"%d de făcut: invitații sau antrenamente comune"_s, {qint64(todo)});
}

PartnersPromoController::PartnersPromoController(Services& services, QObject* parent)
    : QObject(parent), m_services(services)
{
}

void PartnersPromoController::load()
{
    cancel();
    // The requests' context: dropping it aborts both and drops their answers.
    auto* context = new QObject(this);
    m_load = context;
    struct Replies {
        std::optional<execution::SharedOverview> shared;
        std::optional<ztl::PartnersOverview> partners;
        int pending = 2;
    };
    auto replies = std::make_shared<Replies>();
    // Runs once per answer, failed or not: pending goes from 2 to 1 to 0, and the second call
    // publishes the count.
    auto finish = [this, context, replies] {
        if (--replies->pending > 0)
            return;
        m_todo = partnersTodo(replies->shared, replies->partners);
        context->deleteLater();
        emit changed();
    };
    partners::sharedOverview<execution::SharedOverview>(m_services.api, context, [replies, finish](Result<execution::SharedOverview> r) {
        if (r)
            replies->shared = std::move(*r);
        finish();
    });
    partners::partnersOverview<ztl::PartnersOverview>(m_services.api, context, [replies, finish](Result<ztl::PartnersOverview> r) {
        if (r)
            replies->partners = std::move(*r);
        finish();
    });
}

// With no load under way the QPointer is null and the delete does nothing.
void PartnersPromoController::cancel()
{
    delete m_load.data();
}

} // namespace ztl
