#pragma once

#include <QString>

namespace ztl {

// What a screen reader reads for a way to the notifications (the notifications tab, the solo
// home's bell): "Notificări", or "Notificări, 5 necitite" while some are unread.
QString notificationsName(qint64 unread);

} // namespace ztl
