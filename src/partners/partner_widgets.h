#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace ztl {

struct Services;

namespace partners {

// The partner's progress during a joint workout, for the screens that run one: it asks
// shared_status at once and 15 s after each answer while it is shown, and tells of a change of
// the plan for 10 s (calling `onPlanChanged`, when given, once per change).
QWidget* makePartnerBanner(Services& services, qint64 sharedID, std::function<void()> onPlanChanged, QWidget* parent);

} // namespace partners
} // namespace ztl
