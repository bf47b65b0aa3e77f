// The session widgets on their own: the summary's name section (suggestion, trimming, the
// save button's states, an answer after the summary closed), the header card's clock and the
// exercise header's last-time line, record mark and name on two lines.
#include "api/api_client.h"
#include "free_workout/free_add_exercise_sheet.h"
#include "services/rest_timer.h"
#include "session/rest_popup_view.h"
#include "session/session_top_bar.h"
#include "session/session_views.h"
#include "models/session.h"
#include "platform/clock.h"
#include "platform/health_kit_manager.h"
#include "platform/preferences.h"
#include "support/past_the_edge.h"
#include "support/test_support.h"
#include "ui/navigation_stack.h"
#include "ui/two_lines.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QLabel>
#include <QAccessible>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ztl::SessionExercise)

namespace {

// The save action as the free workout hands it: records the names, answers when told.
struct SaveRecorder {
    QStringList names;
    std::function<void(bool)> answer;
    SessionSummaryView::SaveName action()
    {
        return [this](const QString& name, std::function<void(bool)> saved) {
            names.append(name);
            answer = std::move(saved);
        };
    }
};

SessionExercise exerciseWithLastTime(std::optional<QString> lastDate, bool withLastSets)
{
    SessionExercise ex;
    ex.id = 1;
    ex.name = QString("Împins la piept");
    ex.lastDate = std::move(lastDate);
    if (withLastSets) {
        for (const auto& [reps, weight] : {std::pair{8, "60"}, std::pair{8, "60"}, std::pair{10, "55"}}) {
            SessionExercise::LastSet s;
            s.actualReps = reps;
            s.actualWeight = QString(weight);
            ex.lastSets.append(s);
        }
    }
    return ex;
}

} // namespace

class TestSessionViews : public QObject {
    Q_OBJECT
    std::unique_ptr<Preferences> prefs = Preferences::inMemory();

private slots:
    void initTestCase() { Theme::applyTo(*qApp); }

    void withoutSaveActionNoNameSection()
    {
        SessionSummaryView summary(std::nullopt, 0, 0, std::nullopt);
        QVERIFY(!summary.findChild<QWidget*>("nameSection"));
        QVERIFY(!summary.nameField());
    }

    // The suggestion fills an empty field on each appearance; typed text stays.
    void suggestionFillsOnlyAnEmptyField()
    {
        SaveRecorder save;
        SessionSummaryView summary(std::nullopt, 0, 0, std::nullopt);
        summary.showNameSection(QString("Antrenament liber"), save.action());
        summary.show();
        QCOMPARE(summary.nameField()->text(), QString("Antrenament liber"));
        summary.nameField()->setText("Picioare");
        summary.hide();
        summary.show();
        QCOMPARE(summary.nameField()->text(), QString("Picioare"));
        summary.nameField()->clear();
        summary.hide();
        summary.show();
        QCOMPARE(summary.nameField()->text(), QString("Antrenament liber"));
    }

    // The button follows the trimmed name and a save under way; the action gets the name
    // without its outer blanks and tabs, and its answer decides the icon's state.
    void saveName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("sent");
        QTest::newRow("blanks only") << " \t  " << false << QString();
        QTest::newRow("empty") << "" << false << QString();
        QTest::newRow("blanks around") << "  Piept + Triceps\t " << true << "Piept + Triceps";
        QTest::newRow("inner blanks kept") << "Ziua  1" << true << "Ziua  1";
    }
    void saveName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        QFETCH(QString, sent);
        SaveRecorder save;
        SessionSummaryView summary(std::nullopt, 0, 0, std::nullopt);
        summary.showNameSection(std::nullopt, save.action());
        summary.show();
        QTest::keyClicks(summary.nameField(), typed);
        QCOMPARE(summary.saveNameButton()->isEnabled(), enabled);
        if (!enabled)
            return;
        QTest::mouseClick(summary.saveNameButton(), Qt::LeftButton);
        QCOMPARE(save.names, QStringList{sent});
        QVERIFY(summary.savingName());
        QVERIFY(!summary.saveNameButton()->isEnabled());
        QTest::mouseClick(summary.saveNameButton(), Qt::LeftButton);
        QCOMPARE(save.names.size(), 1);
        save.answer(false);
        QVERIFY(!summary.savingName());
        QVERIFY(!summary.nameSaved());
        QVERIFY(summary.saveNameButton()->isEnabled());
        QTest::mouseClick(summary.saveNameButton(), Qt::LeftButton);
        save.answer(true);
        QVERIFY(summary.nameSaved());
        // Editing afterwards keeps the saved state until the next attempt.
        QTest::keyClicks(summary.nameField(), "x");
        QVERIFY(summary.nameSaved());
    }

    void answerAfterTheSummaryClosed()
    {
        SaveRecorder save;
        auto summary = std::make_unique<SessionSummaryView>(std::nullopt, 0, 0, std::nullopt);
        summary->showNameSection(QString("Liber"), save.action());
        summary->show();
        QTest::mouseClick(summary->saveNameButton(), Qt::LeftButton);
        summary.reset();
        save.answer(true); // nothing to update, nothing to crash
    }

    // The header card's clock: minutes and seconds, hours once an hour has passed, none
    // without a readable start.
    void headerClock_data()
    {
        QTest::addColumn<QString>("startedAt");
        QTest::addColumn<QString>("clock");
        const auto ago = [](int s) { return QDateTime::currentDateTime().addSecs(-s).toString("yyyy-MM-dd HH:mm:ss"); };
        QTest::newRow("65 s") << ago(65) << "1:05";
        QTest::newRow("just started") << ago(0) << "0:00";
        QTest::newRow("over an hour") << ago(3725) << "1:02:05";
        QTest::newRow("unreadable") << "ieri" << "";
        QTest::newRow("absent") << QString() << "";
    }
    void headerClock()
    {
        QFETCH(QString, startedAt);
        QFETCH(QString, clock);
        Session session;
        if (!startedAt.isNull())
            session.startedAt = startedAt;
        SessionHeaderCard card;
        card.setSession(session, "Sesiune activă", std::nullopt);
        QCOMPARE(card.clockText(), clock);
    }

    // The note is the only part that changes the card's height.
    void headerNoteTakesRoom()
    {
        SessionHeaderCard card;
        card.setSession(Session{}, "Sesiune activă", std::nullopt);
        const int without = card.sizeHint().height();
        card.setSession(Session{}, "Sesiune activă", QString("Coach Mode — seriile se înregistrează pentru client"));
        QVERIFY(card.sizeHint().height() > without);
        card.setSession(Session{}, "Sesiune activă", std::nullopt);
        QCOMPARE(card.sizeHint().height(), without);
    }

    // A long note wraps in a narrow window instead of being cut: the card grows with it.
    void headerNoteWraps()
    {
        SessionHeaderCard card;
        const QString note("Coach Mode — seriile se înregistrează pentru Alexandra-Maria Constantinescu-Popovici");
        card.setSession(Session{}, "Sesiune activă", note);
        QVERIFY(card.hasHeightForWidth());
        QVERIFY(card.heightForWidth(300) > card.heightForWidth(1200));
        card.setSession(Session{}, "Sesiune activă", QString("Coach Mode"));
        QCOMPARE(card.heightForWidth(300), card.heightForWidth(1200));
    }

    void lastTimeLine_data()
    {
        QTest::addColumn<SessionExercise>("ex");
        QTest::addColumn<QString>("line");
        QTest::newRow("no date") << exerciseWithLastTime(std::nullopt, true) << "Data trecută: 60×8 · 60×8 · 55×10";
        QTest::newRow("empty date") << exerciseWithLastTime(QString(""), true) << "Data trecută: 60×8 · 60×8 · 55×10";
        QTest::newRow("unreadable date") << exerciseWithLastTime(QString("ieri"), true) << "Data trecută (—): 60×8 · 60×8 · 55×10";
        QTest::newRow("no last time") << exerciseWithLastTime(QString("2024-05-07"), false) << "";
    }
    void lastTimeLine()
    {
        QFETCH(SessionExercise, ex);
        QFETCH(QString, line);
        APIClient api(*prefs);
        SessionExerciseHeader header(1, ex, api);
        QCOMPARE(header.lastTimeText(), line);
    }

    // The header follows its exercise: a set that beats the best weight shows the mark, and
    // an untick takes it away again.
    void recordMarkFollowsTheSets()
    {
        APIClient api(*prefs);
        SessionExercise ex = exerciseWithLastTime(std::nullopt, false);
        ex.bestWeight = 80;
        SetResult set;
        set.id = 5;
        set.setNumber = 1;
        set.status = QString("COMPLETED");
        set.actualWeight = QString("80");
        ex.setResults = {set};
        SessionExerciseHeader header(1, ex, api);
        QVERIFY(!header.showsRecord());
        ex.setResults[0].actualWeight = QString("82.5");
        header.setExercise(ex);
        QVERIFY(header.showsRecord());
        ex.setResults[0].status = QString("PENDING");
        header.setExercise(ex);
        QVERIFY(!header.showsRecord());
    }

    // The name takes a second line before it elides, and the header grows by that line; the
    // tooltip has it whole. A name of megabytes is cut before it is laid out.
    void exerciseNameWrapsThenElides_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "Flotări" << 1 << false;
        QTest::newRow("two lines") << "Flotări cu genunchii pe sol, mâinile la lățimea umerilor" << 2 << false;
        QTest::newRow("longer") << QString("Flotări cu genunchii pe sol ").repeated(6) << 2 << true;
        QTest::newRow("one long word") << QString("x").repeated(300) << 2 << true;
    }
    void exerciseNameWrapsThenElides()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        APIClient api(*prefs);
        SessionExercise ex = exerciseWithLastTime(std::nullopt, false);
        ex.name = name;
        SessionExerciseHeader header(1, ex, api);
        header.resize(300, header.heightForWidth(300));
        const QStringList shown = header.nameLines();
        QCOMPARE(shown.size(), lines);
        QCOMPARE(shown.last().endsWith(u'…'), elided);
        QCOMPARE(header.toolTip(), name);
        ex.name = QString("Flotări");
        SessionExerciseHeader oneLine(1, ex, api);
        QCOMPARE(header.heightForWidth(300) > oneLine.heightForWidth(300), lines > 1);
    }
    void hugeExerciseNameIsCut()
    {
        APIClient api(*prefs);
        SessionExercise ex = exerciseWithLastTime(std::nullopt, false);
        ex.name = QString("Flotări ").repeated(1'300'000);
        SessionExerciseHeader header(1, ex, api);
        header.resize(300, header.heightForWidth(300));
        QCOMPARE(header.nameLines().size(), 2);
        QVERIFY(header.nameLines().last().endsWith(u'…'));
        QVERIFY(header.toolTip().size() < 10'000);
        QVERIFY(ex.name->startsWith(header.toolTip().chopped(1)));
        QVERIFY(!header.grab().isNull());
    }

    // A set's fields show the whole of what was typed: 58 wide for a short number, wider for a
    // longer one as far as the row has room, then in smaller digits; neither field covers the
    // other, the tick or the row's edge.
    void setFieldsShowWhatWasTyped_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("reps");
        QTest::newRow("a decimal weight") << 350 << "42,5" << "8";
        QTest::newRow("a long weight") << 350 << "99999999999" << "12";
        QTest::newRow("long repetitions") << 350 << "42,5" << "99999999999";
        QTest::newRow("both long, in a sheet") << 310 << "12345,75" << "999999";
    }
    void setFieldsShowWhatWasTyped()
    {
        QFETCH(int, width);
        QFETCH(QString, weight);
        QFETCH(QString, reps);
        SessionExercise ex = exerciseWithLastTime(std::nullopt, false);
        ex.hasWeight = true;
        ex.hasReps = true;
        SetResult set;
        set.id = 7;
        set.setNumber = 1;
        set.targetReps = 8;
        set.targetWeight = QString("50");
        QWidget window;
        auto* row = new SessionSetRow(set, ex, SetInput{}, &window);
        window.resize(width, 120);
        row->setGeometry(0, 0, width, row->heightForWidth(width));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(row->weightField()->width(), 58);
        const int digits = QFontInfo(row->weightField()->font()).pixelSize();
        QTest::keyClicks(row->weightField(), weight);
        QTest::keyClicks(row->repsField(), reps);
        QCOMPARE(row->height(), row->heightForWidth(width));
        for (QLineEdit* field : {row->weightField(), row->repsField()}) {
            const QFontMetrics fm(field->font());
            const int frame = field->sizeHint().width() - 17 * fm.horizontalAdvance(u'x');
            QVERIFY2(fm.horizontalAdvance(field->text()) <= field->width() - frame,
                     qPrintable(field->text() + u' ' + QString::number(field->width())));
            QVERIFY(field->width() >= 58);
            QVERIFY(QFontInfo(field->font()).pixelSize() >= digits * 0.6 - 1);
            QCOMPARE(field->width() == 58, field->text().size() <= 2);
            QVERIFY(row->rect().contains(field->geometry()));
            QVERIFY(!field->geometry().intersects(row->tickButton()->geometry()));
        }
        QVERIFY(!row->weightField()->geometry().intersects(row->repsField()->geometry()));
        QVERIFY(row->weightField()->geometry().left() > 28);
    }

    // The bar's title sits between "Înapoi" and the finish button where it fits there whole,
    // else on a line of its own under them; the finish button coming moves neither the title
    // nor the bar's height.
    void barTitleTakesItsOwnLineBeforeItElides_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("below");
        QTest::addColumn<bool>("elided");
        QTest::newRow("wide window") << 700 << "Piept + Triceps" << false << false;
        QTest::newRow("sheet at a 420 px window") << 380 << "Piept + Triceps" << true << false;
        QTest::newRow("short, at a 420 px window") << 420 << "Spate" << false << false;
        QTest::newRow("longer than the bar") << 380 << QString("Piept + Triceps ").repeated(8) << true << true;
    }
    void barTitleTakesItsOwnLineBeforeItElides()
    {
        QFETCH(int, width);
        QFETCH(QString, title);
        QFETCH(bool, below);
        QFETCH(bool, elided);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new SessionTopBar(title, Theme::font(TextStyle::Headline));
        layout->addWidget(bar);
        layout->addStretch(1);
        window.resize(width, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bar->width(), width);
        QCOMPARE(bar->titleBelow(), below);
        const QRect titleRect = bar->title()->geometry();
        QVERIFY(bar->rect().contains(titleRect));
        QVERIFY(!titleRect.intersects(bar->back()->geometry()));
        const int needed = bar->title()->fontMetrics().horizontalAdvance(title);
        QCOMPARE(needed > titleRect.width(), elided);
        const int height = bar->height();
        bar->finish()->show();
        QTest::qWait(20);
        QCOMPARE(bar->title()->geometry(), titleRect);
        QCOMPARE(bar->height(), height);
        QVERIFY(bar->rect().contains(bar->finish()->geometry()));
        QVERIFY(!titleRect.intersects(bar->finish()->geometry()));
    }

    // The summary reads the health store over the session, from its start to a second ago:
    // measured energy wins, else the estimate with the latest weight; a heart rate above 0 shows.
    void summaryReadsTheHealthStore_data()
    {
        QTest::addColumn<std::optional<QString>>("startedAt");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<std::optional<double>>("energy");
        QTest::addColumn<std::optional<double>>("heartRate");
        QTest::addColumn<std::optional<double>>("weight");
        QTest::addColumn<QStringList>("health");
        const std::optional<QString> start(u"2024-05-14 10:00:00"_s);
        QTest::newRow("measured energy and heart rate")
            << start << qint64(2700) << std::optional<double>(250.4) << std::optional<double>(128.5) << std::optional<double>(80)
            << QStringList{u"129 bpm"_s, u"250"_s};
        QTest::newRow("the estimate with the latest weight")
            << start << qint64(2700) << std::optional<double>(0) << std::optional<double>() << std::optional<double>(80)
            << QStringList{u"≈ 300"_s};
        QTest::newRow("no weight: 375 an hour") << start << qint64(2700) << std::optional<double>() << std::optional<double>(0)
                                                << std::optional<double>() << QStringList{u"≈ 281"_s};
        QTest::newRow("under 300 s: no calories") << start << qint64(299) << std::optional<double>() << std::optional<double>(90)
                                                  << std::optional<double>(80) << QStringList{u"90 bpm"_s};
        QTest::newRow("no start: nothing at all") << std::optional<QString>() << qint64(2700) << std::optional<double>(250)
                                                  << std::optional<double>(120) << std::optional<double>(80) << QStringList{};
    }
    void summaryReadsTheHealthStore()
    {
        QFETCH(std::optional<QString>, startedAt);
        QFETCH(qint64, seconds);
        QFETCH(std::optional<double>, energy);
        QFETCH(std::optional<double>, heartRate);
        QFETCH(std::optional<double>, weight);
        QFETCH(QStringList, health);
        FakeHealthKitManager store;
        store.activeEnergy = energy;
        store.heartRate = heartRate;
        store.weight = weight;
        const QDateTime now(QDate(2024, 5, 14), QTime(10, 50));
        FakeClock clock(now);
        Session session;
        session.id = 9;
        session.startedAt = startedAt;
        SessionSummaryView summary(session, seconds, 0, std::nullopt);
        summary.loadHealth(store, clock);
        QTest::qWait(30);
        QStringList shown;
        for (int i = 4; i < summary.tiles().size(); ++i)
            shown.append(summary.tiles()[i].value);
        QCOMPARE(shown, health);
        QCOMPARE(summary.findChildren<QLabel*>(u"tileValue"_s).size(), summary.tiles().size());
        if (startedAt) {
            const QDateTime start(QDate(2024, 5, 14), QTime(10, 0));
            QCOMPARE(store.heartRatePeriods, (QList<std::pair<QDateTime, QDateTime>>{{start, now.addSecs(-1)}}));
            QCOMPARE(store.energyPeriods, store.heartRatePeriods);
        } else {
            QVERIFY(store.heartRatePeriods.isEmpty());
        }
    }

    // The longest summary in the smallest window (a free workout in a joint workout, six records,
    // the heart rate and the calories): it scrolls, every part at its own height, and Tab
    // reaches "Gata" in view. The records' title carries its trophy.
    void longestSummaryScrolls()
    {
        Session session;
        session.id = 9;
        session.startedAt = u"2024-05-14 10:00:00"_s;
        QList<SessionExercise> exercises;
        for (int i = 1; i <= 6; ++i) {
            SessionExercise ex;
            ex.id = i;
            ex.name = u"Împins la piept cu gantere, varianta %1"_s.arg(i);
            ex.bestWeight = 80;
            SetResult set;
            set.id = 100 + i;
            set.actualWeight = u"82.5"_s;
            set.status = u"COMPLETED"_s;
            ex.setResults.append(set);
            exercises.append(ex);
        }
        session.exercises = exercises;
        QWidget screen;
        screen.resize(420, 760);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto* summary = new SessionSummaryView(session, 2700, 300, qint64(5), &screen);
        SaveRecorder save;
        summary->showNameSection(u"Antrenament liber"_s, save.action());
        FakeHealthKitManager store;
        store.heartRate = 123.5;
        store.activeEnergy = 250;
        const FakeClock clock(QDateTime(QDate(2024, 5, 14), QTime(10, 50)));
        summary->loadHealth(store, clock);
        coverScreen(*summary);
        QTRY_COMPARE(summary->findChildren<QWidget*>(u"summaryTile"_s).size(), 6);
        test::settleLayouts();

        QList<QWidget*> parts = summary->findChildren<QWidget*>(u"summaryTile"_s);
        for (const char* name : {"sharedCompareCard", "recordsSection", "nameSection", "summaryDone"})
            parts.append(summary->findChild<QWidget*>(QString::fromLatin1(name)));
        for (QWidget* part : std::as_const(parts)) {
            QVERIFY(part);
            // A part with wrapped text needs the height of its lines at its width.
            const int natural = part->hasHeightForWidth() ? part->heightForWidth(part->width()) : part->sizeHint().height();
            QVERIFY2(part->height() >= natural, qPrintable(u"%1: %2 of %3"_s.arg(part->objectName()).arg(part->height()).arg(natural)));
        }
        QCOMPARE(summary->findChildren<QLabel*>(u"tileValue"_s).last()->text(), u"250"_s);
        auto* scroll = summary->findChild<QScrollArea*>(u"summaryScroll"_s);
        QVERIFY(scroll && scroll->verticalScrollBar()->maximum() > 0);

        auto* done = summary->findChild<QPushButton*>(u"summaryDone"_s);
        for (int i = 0; i < 10 && !done->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(done->hasFocus());
        const QRect shown(done->mapTo(scroll->viewport(), QPoint()), done->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(u"%1 %2"_s.arg(shown.y()).arg(shown.bottom())));
        QSignalSpy closed(summary, &SessionSummaryView::doneRequested);
        QTest::keyClick(done, Qt::Key_Space);
        QCOMPARE(closed.size(), 1);

        auto* records = summary->findChild<QWidget*>(u"recordsSection"_s);
        auto* trophy = records->findChild<QLabel*>(u"recordsSymbol"_s);
        QVERIFY(trophy && !trophy->pixmap().isNull());
        // The records lie on a faint yellow, not on a card's grey.
        const QColor under = records->grab().toImage().pixelColor(records->width() / 2, 4);
        QVERIFY2(under.red() > under.blue() + 4 && under.green() > under.blue(), qPrintable(under.name()));
    }

    // Names as long as users write them, at the smallest window: the summary with its record
    // rows and the add sheet keep every part inside the window, the name wrapping and elided.
    void longNamesFitTheSmallestWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        const QString ordinary = u"Împins la piept cu gantere pe bancă înclinată"_s;
        const QString oneWord = QString(60, u'M');
        QCOMPARE(ordinary.size(), 45);
        for (const char* screen : {"summary", "add sheet"}) {
            QTest::addRow("%s, 45 characters", screen) << QString::fromLatin1(screen) << ordinary;
            QTest::addRow("%s, one word of 60", screen) << QString::fromLatin1(screen) << oneWord;
        }
    }
    void longNamesFitTheSmallestWindow()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        constexpr int kWidth = 420;
        std::unique_ptr<QWidget> window;
        QString nameLabel;
        APIClient api(*prefs);
        if (screen == u"summary"_s) {
            Session session;
            session.id = 9;
            session.startedAt = u"2024-05-14 10:00:00"_s;
            SessionExercise ex;
            ex.id = 1;
            ex.name = name;
            ex.bestWeight = 100;
            SetResult set;
            set.id = 101;
            set.actualWeight = u"112.5"_s;
            set.actualReps = 8;
            set.status = u"COMPLETED"_s;
            ex.setResults.append(set);
            session.exercises = QList<SessionExercise>{ex};
            window = std::make_unique<QWidget>();
            window->resize(kWidth, 760);
            auto* summary = new SessionSummaryView(session, 2700, 300, std::nullopt, window.get());
            SaveRecorder save;
            summary->showNameSection(name, save.action());
            coverScreen(*summary);
            nameLabel = u"recordName"_s;
        } else {
            LibraryExercise e;
            e.id = 9001;
            e.name = name;
            e.muscleGroup = u"CHEST"_s;
            auto sheet = std::make_unique<FreeAddExerciseSheet>(e, api);
            sheet->resize(kWidth, 660);
            window = std::move(sheet);
            nameLabel = u"exerciseName"_s;
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        test::settleLayouts();
        const QStringList faults = test::pastTheEdge(*window, kWidth);
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
        // The name is there, on at most two lines, its end elided when it does not fit.
        auto* label = window->findChild<TwoLineLabel*>(nameLabel);
        QVERIFY(label);
        QCOMPARE(test::twoLineNameFault(*label, name), QString());
        if (screen == u"summary"_s) {
            // The record's weight and its gain beside the name, inside the window.
            auto* records = window->findChild<QWidget*>(u"recordsSection"_s);
            QVERIFY(records);
            QStringList texts;
            for (auto* l : records->findChildren<QLabel*>())
                texts.append(l->text());
            QVERIFY2(texts.contains(u"(+12,5)"_s) || texts.contains(u"(+12.5)"_s), qPrintable(texts.join(u" | "_s)));
        }
    }

    // The rest cover's exercise name takes up to two lines from the top of its block and
    // "PAUZĂ" lies under them, the ring under that.
    void restNameAboveThePause_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << u"Genuflexiuni"_s << 1;
        // One line or two, as the font's width has it.
        QTest::newRow("45 characters") << u"Împins la piept cu gantere pe bancă înclinată"_s << 0;
        QTest::newRow("one word of 60") << QString(60, u'M') << 2;
    }
    void restNameAboveThePause()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        FakeClock clock;
        RestTimer rest;
        rest.setClock(clock);
        QWidget screen;
        screen.resize(420, 760);
        auto* cover = new RestPopupView(rest, &screen);
        screen.show();
        rest.start(90, name, false);
        QVERIFY(cover->isVisible());
        const QStringList shown = cover->nameLines();
        if (lines > 0)
            QCOMPARE(shown.size(), lines);
        QVERIFY(!shown.isEmpty() && shown.size() <= 2);
        const QRect nameRect = cover->nameRect();
        const QFontMetrics metrics(Theme::font(TextStyle::Headline));
        const QRect drawn = metrics.boundingRect(nameRect, Qt::AlignHCenter | Qt::AlignTop, shown.join(u'\n'));
        QVERIFY2(drawn.top() >= 0 && nameRect.contains(drawn), qPrintable(u"%1,%2 %3x%4 in %5,%6 %7x%8"_s.arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height()).arg(nameRect.x()).arg(nameRect.y()).arg(nameRect.width()).arg(nameRect.height())));
        QVERIFY(drawn.bottom() < cover->captionRect().top());
        QVERIFY(cover->captionRect().bottom() < cover->findChild<QPushButton*>(u"restMinus"_s)->geometry().top());
        if (shown.size() == 2)
            QVERIFY2(QString(shown.join(QString())).remove(u' ') == QString(name).remove(u' ') || shown.last().endsWith(QChar(0x2026)),
                     qPrintable(shown.join(u" / "_s)));
        const QStringList faults = test::pastTheEdge(screen, 420);
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
        rest.stop(false);
    }

    // A summary or a photo lies over the whole screen, also after the screen is resized; once
    // closed, resizing the screen touches nothing of it.
    void overlayFollowsTheScreen()
    {
        QWidget screen;
        screen.resize(420, 800);
        screen.show();
        QPointer<FullScreenPhoto> photo = FullScreenPhoto::showOver(screen, QUrl("http://127.0.0.1:1/p.jpg"));
        auto* summary = new SessionSummaryView(std::nullopt, 60, 0, std::nullopt, &screen);
        coverScreen(*summary);
        QCOMPARE(photo->geometry(), screen.rect());
        QCOMPARE(summary->geometry(), screen.rect());
        QVERIFY(summary->isVisible());
        screen.resize(600, 500);
        QCOMPARE(photo->geometry(), QRect(0, 0, 600, 500));
        QCOMPARE(summary->geometry(), QRect(0, 0, 600, 500));
        QTest::mouseClick(photo, Qt::LeftButton);
        QTRY_VERIFY(!photo);
        delete summary;
        screen.resize(300, 300);
        QCOMPARE(screen.size(), QSize(300, 300));
    }

    // What an overlay covers is hidden while it shows, so a screen reader does not read it
    // behind the overlay; a closed photo gives it back with the keyboard where it was.
    void coveredControlsLeaveTheTree()
    {
        QWidget screen;
        auto* column = new QVBoxLayout(&screen);
        auto* tick = new QPushButton(u"Bifează seria 1"_s, &screen);
        column->addWidget(tick);
        screen.resize(420, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        tick->setFocus();
        QTRY_VERIFY(tick->hasFocus());

        QPointer<FullScreenPhoto> photo = FullScreenPhoto::showOver(screen, QUrl("http://127.0.0.1:1/p.jpg"));
        QVERIFY(!tick->isVisible());
        QVERIFY(QAccessible::queryAccessibleInterface(tick)->state().invisible);
        QTest::mouseClick(photo, Qt::LeftButton);
        QTRY_VERIFY(!photo);
        QVERIFY(tick->isVisible());
        QTRY_VERIFY(tick->hasFocus());

        // Under the summary the session has ended: what it covers stays hidden.
        auto* summary = new SessionSummaryView(std::nullopt, 60, 0, std::nullopt, &screen);
        coverScreen(*summary);
        QVERIFY(!tick->isVisible());
        QVERIFY(summary->isVisible());
    }

    // The photo over a pushed screen, by the keyboard: an image named by what opened it, which
    // holds the keyboard (Tab stays on it), and a key closes it, and only it, with the keyboard
    // back on its button; the screen under it is still there.
    void photoHoldsTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void photoHoldsTheKeyboard()
    {
        QFETCH(int, key);
        NavigationStack stack(new QWidget);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* thumb = new QPushButton(u"Fotografie: Ramat cu gantere"_s, page);
        column->addWidget(thumb);
        column->addWidget(new QPushButton(u"Modifică antrenamentul"_s, page));
        stack.push(page, u"Spate"_s);
        const int depth = stack.depth();
        stack.resize(420, 800);
        stack.show();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        thumb->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(thumb->hasFocus());

        QPointer<FullScreenPhoto> photo = FullScreenPhoto::showOver(stack, QUrl("http://127.0.0.1:1/p.jpg"), thumb->text());
        QTRY_COMPARE(QApplication::focusWidget(), photo.data());
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(photo);
        QCOMPARE(read->role(), QAccessible::Graphic);
        QCOMPARE(read->text(QAccessible::Name), u"Fotografie: Ramat cu gantere"_s);
        QVERIFY(read->state().focusable && read->state().focused);
        for (Qt::Key tab : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QTest::keyClick(photo, tab);
            QCOMPARE(QApplication::focusWidget(), photo.data());
        }

        QTest::keyClick(photo, Qt::Key(key));
        QTRY_VERIFY(!photo);
        QCOMPARE(stack.depth(), depth);
        QCOMPARE(stack.top(), page);
        QVERIFY(thumb->isVisible());
        QTRY_VERIFY(thumb->hasFocus());
        // Unnamed, it is a photo all the same.
        QPointer<FullScreenPhoto> plain = FullScreenPhoto::showOver(stack, QUrl("http://127.0.0.1:1/p.jpg"));
        QCOMPARE(QAccessible::queryAccessibleInterface(plain)->text(QAccessible::Name), u"Fotografie"_s);
        delete plain;
    }
};

QTEST_MAIN(TestSessionViews)
#include "tst_session_views.moc"
