#pragma once

#include "api/auth_store.h"
#include "partners/partner_rows.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace ztl::test {

// The sample trainer in personal mode, whose partners the local web service keeps.
inline bool signInPersonal(AppFixture& fixture, QObject* context)
{
    if (!fixture.signIn())
        return false;
    bool done = false;
    fixture.auth.setPersonalMode(true, context, [&](auto&&...) { done = true; });
    return QTest::qWaitFor([&] { return done; }, 5000) && fixture.auth.isClientSide();
}

// The partners' screen tests: the application in Romanian, the sample trainer signed in and
// switched to personal mode.
class PersonalTestCase : public AppTestCase {
protected:
    bool startPersonal()
    {
        startApp();
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        return signInPersonal(*fixture, this);
    }
};

// The row of a list whose signature starts with these parts (kind, id, ...), built on the way.
inline QWidget* rowOf(partners::RowListView& list, std::initializer_list<QString> parts)
{
    QString prefix;
    for (const QString& p : parts)
        prefix += p + QChar(0x1f);
    return list.rowWidget(prefix);
}

inline QAbstractButton* buttonIn(QWidget* row, const QString& name)
{
    return row ? row->findChild<QAbstractButton*>(name) : nullptr;
}

// The status line at the foot of a list, or empty.
inline QString statusLine(partners::RowListView& list)
{
    QWidget* row = list.rowWidget(u"message|"_qs);
    auto* label = row ? qobject_cast<QLabel*>(row) : nullptr;
    return label ? label->text() : QString();
}

inline bool statusIsError(partners::RowListView& list)
{
    return list.rowWidget(u"message|e|"_qs) != nullptr;
}

} // namespace ztl::test
