#include "ui/date_locale.h"

#include "core/interface_language.h"
#include "platform/preference_keys.h"

#include <QCalendarWidget>
#include <QDateEdit>

namespace ztl {

namespace {

void applyTo(QDateEdit& field)
{
    const QLocale locale = interfaceLocale();
    field.setLocale(locale);
    // A calendar handed to the field with a locale set on it would keep that one.
    if (field.calendarPopup())
        field.calendarWidget()->setLocale(locale);
}

template <typename Widget>
void follow(Widget& widget, Preferences& prefs, void (*apply)(Widget&))
{
    apply(widget);
    QObject::connect(&prefs, &Preferences::changed, &widget, [&widget, apply](const QString& name) {
        if (name == prefs::appLanguage.name)
            apply(widget);
    });
}

} // namespace

QLocale interfaceLocale()
{
    return StringsStore::languageCode() == u"en" ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                 : QLocale(QLocale::Romanian, QLocale::Romania);
}

void followInterfaceLanguage(QDateEdit& field, Preferences& prefs)
{
    follow<QDateEdit>(field, prefs, applyTo);
}

void followInterfaceLanguage(QCalendarWidget& calendar, Preferences& prefs)
{
    follow<QCalendarWidget>(calendar, prefs, [](QCalendarWidget& c) { c.setLocale(interfaceLocale()); });
}

} // namespace ztl
