/*
 * Chooses the name by count: 0 or less gives the plain word, more fills the %lld text.
 */
#include "notifications/notifications_texts.h"

#include "api/strings_store.h"
#include "core/interface_language.h"

using namespace Qt::StringLiterals;

namespace ztl {

QString notificationsName(qint64 unread)
{
    return unread > 0 ? StringsStore::text(u"Notificări, %lld necitite"_s, {unread}) : localized(u"Notificări"_s);
}

} // namespace ztl
