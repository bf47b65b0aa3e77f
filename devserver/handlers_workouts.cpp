// The workouts tab's reads that no other subsystem answers: partners_overview, which the hub's
// partner card counts. Until the training partners' operations exist it has nothing to offer:
// every list empty.
#include "handlers.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace ztl::dev {

void registerWorkoutsHandlers(DevServer& server)
{
    server.addHandler(u"partners_overview"_s, Method::Get, Access::Session, [](RequestContext&) {
        return Reply::json({{u"success"_s, true},
                            {u"eligible"_s, true},
                            {u"suspended"_s, false},
                            {u"remaining_today"_s, 5},
                            {u"partners"_s, QJsonArray()},
                            {u"received"_s, QJsonArray()},
                            {u"sent"_s, QJsonArray()},
                            {u"blocked"_s, QJsonArray()}});
    });
}

} // namespace ztl::dev
