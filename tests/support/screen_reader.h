#pragma once

// A screen reader that runs before the application builds its screens, for the tests: Qt then
// makes a widget's accessible interface as soon as the widget tells of itself (its name, its
// state), while it is being built, and hands each event on as the reader would get it.
#include <QAccessible>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// Qt's platform layer, which has no public header: its switch is the one the desktop's
// accessibility bridge turns on when a reader starts. Offscreen has no bridge to do it.
QT_BEGIN_NAMESPACE
class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};
QT_END_NAMESPACE

namespace ztl::test {

// One event the reader got, with what the object said of itself then.
struct HeardEvent {
    QAccessible::Event type;
    QPointer<QObject> object;
    QString name;
    QString description;
    QString value;
    bool shown = false;       // the widget was visible then
    bool inHiddenDialog = false; // it lies in a dialog not shown (closing, or still being built)
    QString what;       // its class and object name
    QString selected;   // of a text selection event: the text it says is selected
    int child = -1;     // the child the event is about (a list's row), -1 for the object itself
};

inline QList<HeardEvent>& heardEvents()
{
    static QList<HeardEvent> events;
    return events;
}

// After the application object, before any widget: QAccessible::isActive() is true from here
// on, and every event is kept in heardEvents().
inline void startScreenReader()
{
    QGuiApplicationPrivate::platform_integration->accessibility()->setActive(true);
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        HeardEvent heard{event->type(), event->object(), {}, {}, {}, false, false, {}, {}, event->child()};
        if (auto* w = qobject_cast<QWidget*>(event->object())) {
            heard.shown = w->isVisible();
            heard.inHiddenDialog = qobject_cast<QDialog*>(w->window()) && !w->window()->isVisible();
            heard.what = QString::fromLatin1(w->metaObject()->className()) + u'#' + w->objectName();
        }
        if (QAccessibleInterface* iface = event->accessibleInterface(); iface && iface->isValid()) {
            heard.name = iface->text(QAccessible::Name);
            heard.description = iface->text(QAccessible::Description);
            heard.value = iface->text(QAccessible::Value);
            if (QAccessibleTextInterface* text = iface->textInterface(); text && event->type() == QAccessible::TextSelectionChanged) {
                const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
                heard.selected = text->text(selection->selectionStart(), selection->selectionEnd());
            }
        }
        heardEvents().append(heard);
    });
}

// The object of the last focus event the reader got (null when it is gone or none came).
inline QObject* lastFocusHeard()
{
    const QList<HeardEvent>& events = heardEvents();
    for (qsizetype i = events.size() - 1; i >= 0; --i) {
        if (events.at(i).type == QAccessible::Focus)
            return events.at(i).object;
    }
    return nullptr;
}

// What the application said in passing since the events were last cleared (or since event
// `from`): the names of the notifications it showed, in order.
inline QStringList announcements(qsizetype from = 0)
{
    QStringList said;
    const QList<HeardEvent>& events = heardEvents();
    for (qsizetype i = from; i < events.size(); ++i) {
        const HeardEvent& e = events.at(i);
        if (e.type != QAccessible::ObjectShow || !e.object)
            continue;
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e.object); iface && iface->role() == QAccessible::Notification)
            said.append(e.name);
    }
    return said;
}

// What the reader got with the focus since event `from`: the description the last object
// focused had as the focus came to it, and those it was given while it kept it.
inline QStringList saidWithFocus(qsizetype from = 0)
{
    const QList<HeardEvent>& events = heardEvents();
    qsizetype focus = events.size() - 1;
    while (focus >= from && events.at(focus).type != QAccessible::Focus)
        --focus;
    QStringList said;
    if (focus < from)
        return said;
    for (qsizetype i = focus; i < events.size(); ++i) {
        const HeardEvent& e = events.at(i);
        const bool told = i == focus || (e.type == QAccessible::DescriptionChanged && e.object == events.at(focus).object);
        if (told && !e.description.isEmpty() && !said.contains(e.description))
            said.append(e.description);
    }
    return said;
}

} // namespace ztl::test
