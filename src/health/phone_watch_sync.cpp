/*
 * Filters what the watch sends and turns it into a workout flag, a text and a time, announced by
 * one signal. handlePayload only checks the map and posts the event text. applyEvent sets the
 * three values together and then emits.
 */
#include "health/phone_watch_sync.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace ztl {

PhoneWatchSync::PhoneWatchSync(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
}

PhoneWatchSync& PhoneWatchSync::shared()
{
    static PhoneWatchSync* link = new PhoneWatchSync(Clock::system(), QCoreApplication::instance());
    return *link;
}

void PhoneWatchSync::handlePayload(const QVariantMap& payload)
{
    if (payload.isEmpty())
        return;
    // The type is checked first because toString() would also turn other types, such as a byte
    // array, into a matching text.
    const QVariant source = payload.value(u"source"_s);
    if (source.typeId() != QMetaType::QString || source.toString() != u"zentrel_watch"_s)
        return;
    const QVariant event = payload.value(u"event"_s);
    if (event.typeId() != QMetaType::QString)
        return;
    // Queued even on the same thread, so no value changes before this call returns.
    QMetaObject::invokeMethod(this, [this, text = event.toString()] { applyEvent(text); }, Qt::QueuedConnection);
}

void PhoneWatchSync::applyEvent(const QString& event)
{
    // Stays false for a finished or recovered workout, so both end an active one.
    bool active = false;
    QString text;
    if (event == u"workout_started"_s) {
        active = true;
        text = u"Antrenament pornit pe Apple Watch"_s;
    } else if (event == u"workout_finished"_s) {
        text = u"Antrenament finalizat pe Apple Watch"_s;
    } else if (event == u"workout_recovered"_s) {
        text = u"Sesiune Watch recuperată și salvată în Apple Health"_s;
    } else {
        return;
    }
    m_active = active;
    m_lastEvent = text;
    m_lastEventTime = m_clock.now();
    emit changed();
}

} // namespace ztl
