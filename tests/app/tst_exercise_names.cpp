// One name per library exercise, on every screen of the assembled application that shows a
// workout's exercises: the library's name in the interface's language (the English one where
// the desktop's language is not Romanian), while a workout's record carries only the Romanian
// name. Driven through the window, under the desktop languages people have.
#include "app/root_view.h"
#include "app/zentrel_app.h"
#include "core/interface_language.h"
#include "journey_driver.h"
#include "session/session_views.h"
#include "ui/tab_view.h"
#include "ui/theme.h"
#include "ui/two_lines.h"
#include "workouts/workout_detail_cards.h"

#include <QAbstractScrollArea>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QToolButton>
#include <QLocale>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ztl;
using namespace Qt::StringLiterals;
namespace sample = ztl::test::sample;

class TestExerciseNames : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AssembledApp> m_run;

    test::JourneyDriver& d() const { return *m_run->driver; }
    ZentrelApp& app() const { return *m_run->app; }

    // Under the desktop language `locale`, signed in as the trainer.
    void startUnder(const QString& locale)
    {
        (*m_run->prefs)->set(prefs::appLanguage, u"system"_s);
        StringsStore::setPreferredLocalizationsSource([locale] { return QLocale(locale).uiLanguages(); });
        m_run->start();
        m_run->waitPastSplash();
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 8000);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(d().focus()));
        d().type(QString::fromUtf8(sample::trainer.email));
        d().key(Qt::Key_Tab);
        d().type(QString::fromUtf8(sample::trainer.password));
        d().key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"MainTabView"_s, 8000);
    }

    // The visible widgets of type T in the window and in the sheet on top.
    template <typename T>
    QList<T*> shown() const
    {
        QList<T*> out;
        for (QWidget* scope : {d().content(), static_cast<QWidget*>(d().sheet())}) {
            for (T* w : scope ? scope->findChildren<T*>() : QList<T*>()) {
                if (test::JourneyDriver::seen(w))
                    out.append(w);
            }
        }
        return out;
    }

    QWidget* shownNamed(const QString& name) const
    {
        for (QWidget* w : shown<QWidget>()) {
            if (w->objectName() == name)
                return w;
        }
        return nullptr;
    }

    // The trainer's workouts, then a click on the row of workout 501.
    void openWorkout501()
    {
        test::JourneyDriver::clickOn(d().tabs()->tabButton(1));
        QListView* list = nullptr;
        QModelIndex row;
        QVERIFY(QTest::qWaitFor([&] {
            list = qobject_cast<QListView*>(shownNamed(u"workoutsList"_s));
            for (int r = 0; list && r < list->model()->rowCount(); ++r) {
                if (list->model()->index(r, 0).data().toString() == u"Piept + Triceps"_s)
                    row = list->model()->index(r, 0);
            }
            return row.isValid();
        }, 8000));
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    }

    QStringList detailNames() const
    {
        QStringList names;
        for (auto* card : shown<DetailExerciseCard>())
            names.append(card->texts().name);
        return names;
    }

    QStringList builderNames() const
    {
        // The lines below the sheet's fold are there too, scrolled to by the person.
        QStringList names;
        QDialog* sheet = d().sheet();
        for (int i = 0; auto* line = sheet ? sheet->findChild<QWidget*>(u"builderLine%1"_s.arg(i)) : nullptr; ++i) {
            auto* chosen = line->findChild<QWidget*>(u"chosenExercise"_s);
            auto* name = chosen ? chosen->findChild<TwoLineLabel*>() : nullptr;
            names.append(name ? name->fullText() : QString());
        }
        return names;
    }

    // The exercises' headers of the session on screen, in order, the column scrolled down as a
    // person reads it (it builds only what is near its view).
    QStringList sessionNames() const
    {
        QStringList names;
        const auto take = [&] {
            QList<SessionExerciseHeader*> headers = shown<SessionExerciseHeader>();
            std::sort(headers.begin(), headers.end(), [](QWidget* a, QWidget* b) {
                return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
            });
            for (auto* header : headers) {
                if (const QString name = header->nameLines().join(u' '); !names.contains(name))
                    names.append(name);
            }
        };
        take();
        QAbstractScrollArea* area = nullptr;
        for (auto* a : shown<QAbstractScrollArea>()) {
            if (a->objectName() == u"sessionScroll"_s)
                area = a;
        }
        for (int page = 0; area && page < 30 && area->verticalScrollBar()->value() < area->verticalScrollBar()->maximum(); ++page) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + area->viewport()->height() / 2);
            QCoreApplication::processEvents();
            take();
        }
        if (area)
            area->verticalScrollBar()->setValue(0);
        return names;
    }

private slots:
    void initTestCase() { Theme::applyTo(*qApp); }
    void init() { m_run = std::make_unique<test::AssembledApp>(); }
    void cleanup()
    {
        m_run.reset();
        StringsStore::setPreferredLocalizationsSource({});
    }

    void oneNameOnEveryScreen_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("names");
        // Workout 501 of the sample data, "Piept + Triceps": exercises 1, 5 and 13.
        const QStringList romanian{u"Împins la piept"_s, u"Împins înclinat"_s, u"Flotări"_s};
        const QStringList english{u"Chest Press"_s, u"Incline Press"_s, u"Push-Up"_s};
        QTest::newRow("ro_RO") << u"ro_RO"_s << romanian;
        QTest::newRow("en_US") << u"en_US"_s << english;
        QTest::newRow("C") << u"C"_s << english;
    }
    // A client's scheduled workout: its detail, its editor and Coach Mode name each exercise as
    // the picker does.
    void oneNameOnEveryScreen()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, names);
        STEP(startUnder(locale));

        STEP(openWorkout501());
        QTRY_COMPARE_WITH_TIMEOUT(detailNames(), names, 8000);

        // Its editor.
        QWidget* edit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((edit = shownNamed(u"editButton"_s)), 8000);
        test::JourneyDriver::clickOn(edit);
        QTRY_COMPARE_WITH_TIMEOUT(builderNames(), names, 8000);
        QVERIFY(m_run->server->waitForRequests(u"exercises_list"_s, 2));
        d().key(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!d().sheet(), 8000);
        QCOMPARE(detailNames(), names);

        // Coach Mode.
        QWidget* coach = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((coach = shownNamed(u"coachModeButton"_s)), 8000);
        test::JourneyDriver::clickOn(coach);
        QTRY_COMPARE_WITH_TIMEOUT(sessionNames(), names, 8000);
        // One copy of the whole library served the detail and Coach Mode (the editor asks for
        // the client's own).
        const auto whole = [](const dev::RecordedRequest& r) { return !r.rawQuery.contains("client_id"); };
        const auto lists = m_run->server->requests(u"exercises_list"_s);
        QCOMPARE(std::count_if(lists.cbegin(), lists.cend(), whole), 1);
    }

    // The library loaded again on "Exerciții" (an exercise renamed meanwhile) renames it on the
    // workout's detail left open on the other tab.
    void aNewLibraryRenamesTheOpenDetail()
    {
        STEP(startUnder(u"C"_s));
        STEP(openWorkout501());
        const QStringList english{u"Chest Press"_s, u"Incline Press"_s, u"Push-Up"_s};
        QTRY_COMPARE_WITH_TIMEOUT(detailNames(), english, 8000);

        QJsonArray renamed;
        for (const LibraryExercise& e : app().context().exerciseLibrary.exercises()) {
            QJsonObject o{{u"id"_s, e.id}, {u"name"_s, e.name.value_or(QString())}, {u"name_en"_s, e.nameEn.value_or(QString())}};
            if (e.id == 1)
                o.insert(u"name_en"_s, u"Barbell Chest Press"_s);
            renamed.append(o);
        }
        QVERIFY(renamed.size() > 3);
        const qsizetype before = m_run->server->requests(u"exercises_list"_s).size();
        (*m_run->server)->failNext(u"exercises_list"_s, 200, QJsonDocument(renamed).toJson(QJsonDocument::Compact));
        test::JourneyDriver::clickOn(d().tabs()->tabButton(2));
        QVERIFY(m_run->server->waitForRequests(u"exercises_list"_s, int(before) + 1));
        test::JourneyDriver::clickOn(d().tabs()->tabButton(1));
        QTRY_COMPARE_WITH_TIMEOUT(detailNames(), (QStringList{u"Barbell Chest Press"_s, u"Incline Press"_s, u"Push-Up"_s}), 8000);
    }
};

QTEST_MAIN(TestExerciseNames)
#include "tst_exercise_names.moc"
