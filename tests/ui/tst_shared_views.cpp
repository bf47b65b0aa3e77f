// The shared views: what a workout row and its stats bar say, the badge's colours, the empty
// state's button, the workout list model and the links that open a workout.
#include "core/formatters.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"
#include "ui/shared_views.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;

// Lets these types serve as columns of test data. The macro has to stand at global scope, so it
// comes before the anonymous namespace and names Appearance with its full path.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

using OptText = std::optional<QString>;
// Absent, which is not the same as T(""): that one holds a value, an empty text. Several tables
// list both.
const OptText none = std::nullopt;
OptText T(const char* s) { return QString::fromUtf8(s); }

// English for a few interface texts, as the language bundle would give them.
class EnglishTexts : public QTranslator {
public:
    // A QTranslator counts as empty until a file is loaded, and this one never loads any, so it
    // has to say otherwise to be taken as a real translation.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        static const QHash<QString, QString> table{
            {"Durată", "Duration"}, {"Pauze", "Pauses"}, {"Ridicate", "Lifted"}, {"SOLO", "SOLO-EN"},
            {"Încearcă din nou", "Try again"}, {"Eroare", "Error"}, {"Antrenament", "Workout"},
        };
        // A text that is not in the table gives a null string, on which Qt falls back to the
        // source text.
        return table.value(QString::fromUtf8(source));
    }
};

// A workout with a fixed date, so that rows differ only in the fields a test sets.
Workout workout(qint64 id, OptText title = none, OptText status = none)
{
    Workout w;
    w.id = id;
    w.title = std::move(title);
    w.status = std::move(status);
    w.workoutDate = QString("2024-05-01");
    return w;
}

// Where a colour at an opacity lands on an opaque background.
QColor over(QColor color, float alpha, const QColor& background)
{
    // Blended by QPainter in the image format the tests draw into, not by arithmetic, so the
    // result carries the same rounding as the painted code and can be compared exactly.
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    color.setAlphaF(alpha);
    // The temporary painter is destroyed at the end of this statement, so drawing has finished
    // before the pixel is read.
    QPainter(&image).fillRect(image.rect(), color);
    return image.pixelColor(0, 0);
}

int countPixels(const QImage& image, const QColor& color)
{
    int n = 0;
    // Exact matches only: the softened edges of text and rounded shapes have mixed colours and are
    // not counted.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

QImage paintRow(const Workout& w, bool showSource, int width, Appearance a = Appearance::Light)
{
    const int h = WorkoutRowPainter::height(w);
    QImage image(width, h, QImage::Format_ARGB32_Premultiplied);
    // Translucent parts of the row blend with this fill, so a test that looks for such a colour
    // must compute it over the same background.
    image.fill(Color::ztlBackground(a));
    QPainter p(&image);
    WorkoutRowState state;
    state.showSource = showSource;
    state.appearance = a;
    WorkoutRowPainter::paint(p, image.rect(), w, state);
    return image;
}

// Fusion with a chosen answer to whether one click activates an item, so both kinds of desktop can
// be tested on any platform.
class SingleClickStyle : public QProxyStyle {
public:
    explicit SingleClickStyle(bool singleClick) : QProxyStyle(QStringLiteral("Fusion")), m_single(singleClick) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_ItemView_ActivateItemOnSingleClick)
            return m_single;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    bool m_single;
};

} // namespace

class TestSharedViews : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScopedPreferences> prefs;

private slots:
    void initTestCase()
    {
        // Held for the whole run and released in cleanupTestCase. The language is set because the
        // expected dates and labels are Romanian.
        prefs = std::make_unique<test::ScopedPreferences>();
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        Theme::setForcedAppearance(Appearance::Light);
    }

    void cleanupTestCase() { prefs.reset(); }

    // --- WorkoutRow texts ---

    void dateLine_data()
    {
        QTest::addColumn<OptText>("date");
        QTest::addColumn<OptText>("time");
        QTest::addColumn<OptText>("start");
        QTest::addColumn<OptText>("finish");
        QTest::addColumn<QString>("line");

        const OptText d = T("2024-05-01");
        // Times are cut out of date-time texts by position: characters 12 to 16 of "2024-05-01
        // 18:05:00" are 18:05. A start or finish too short for that counts as absent. One usable
        // end is enough to push the planned time aside, as the next row shows with 07:00 planned
        // and only –19:10 displayed.
        QTest::newRow("session range wins over planned time")
            << d << T("07:00:00") << T("2024-05-01 18:05:00") << T("2024-05-01 19:10:00") << "Miercuri, 1 Mai 2024 · 18:05–19:10";
        QTest::newRow("start of 15 characters counts as absent")
            << d << T("07:00:00") << T("2024-05-01 18:0") << T("2024-05-01 19:10:00") << "Miercuri, 1 Mai 2024 · –19:10";
        QTest::newRow("only a finish") << d << none << none << T("2024-05-01 19:10:00") << "Miercuri, 1 Mai 2024 · –19:10";
        QTest::newRow("only a start") << d << none << T("2024-05-01 18:05:00") << none << "Miercuri, 1 Mai 2024 · 18:05–";
        // Sixteen characters are the least that still hold hours and minutes. The separator and
        // anything after the minutes do not matter, so T and Z pass.
        QTest::newRow("exactly 16 characters") << d << none << T("2024-05-01 18:05") << T("2024-05-01T19:10Z") << "Miercuri, 1 Mai 2024 · 18:05–19:10";
        QTest::newRow("planned time, seconds cut") << d << T("18:30:00") << none << none << "Miercuri, 1 Mai 2024 · 18:30";
        // The planned time needs five characters; "9:30" has four and is left out, together with
        // its separator.
        QTest::newRow("planned time of four characters") << d << T("9:30") << none << none << "Miercuri, 1 Mai 2024";
        // Neither text reaches 16 characters, so no session range exists and the planned time is
        // used again.
        QTest::newRow("short session times leave the planned time")
            << d << T("18:30") << T("18:05") << T("") << "Miercuri, 1 Mai 2024 · 18:30";
        QTest::newRow("no date") << none << T("18:30:00") << none << none << "— · 18:30";
        // Only a plain day is read as a date; with a time attached it shows the same dash as a
        // missing one.
        QTest::newRow("date-time as date") << T("2024-05-01 10:00:00") << none << none << none << "—";
    }

    void dateLine()
    {
        QFETCH(OptText, date);
        QFETCH(OptText, time);
        QFETCH(OptText, start);
        QFETCH(OptText, finish);
        Workout w;
        w.workoutDate = date;
        w.workoutTime = time;
        w.sessionStart = start;
        w.sessionFinish = finish;
        // QTEST compares with the named column of the current row, so that column needs no QFETCH.
        QTEST(workoutDateLine(w), "line");
    }

    void titleAndSource_data()
    {
        QTest::addColumn<OptText>("title");
        QTest::addColumn<std::optional<qint64>>("trainer");
        QTest::addColumn<bool>("showSource");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<bool>("solo");

        // Two rules are covered. An absent or empty title falls back to "Antrenament", while a
        // single blank is kept. SOLO needs both showSource and an absent trainer, so trainer 7 or
        // showSource false turns it off.
        QTest::newRow("absent title, solo") << none << std::optional<qint64>() << true << "Antrenament" << true;
        QTest::newRow("empty title, with trainer") << T("") << std::optional<qint64>(7) << true << "Antrenament" << false;
        QTest::newRow("source not asked") << T("Picioare") << std::optional<qint64>() << false << "Picioare" << false;
        QTest::newRow("markup stays text") << T("<b>Forță</b>") << std::optional<qint64>() << false << "<b>Forță</b>" << false;
        QTest::newRow("blank title is a title") << T(" ") << std::optional<qint64>(3) << false << " " << false;
    }

    void titleAndSource()
    {
        QFETCH(OptText, title);
        QFETCH(std::optional<qint64>, trainer);
        QFETCH(bool, showSource);
        QFETCH(bool, solo);
        Workout w = workout(1, title);
        w.trainerID = trainer;
        QTEST(workoutRowTitle(w), "shownTitle");
        QCOMPARE(workoutRowShowsSolo(w, showSource), solo);

        // The SOLO capsule is the only place its fill colour appears.
        const QColor soloFill = over(Color::ztlAccent(Appearance::Light), 0.14f, Color::ztlBackground(Appearance::Light));
        // Looks for the capsule by its fill, the accent at 14 % over the row's background. More
        // than 40 pixels prove a filled shape, and zero proves there is none.
        const int soloPixels = countPixels(paintRow(w, showSource, 420), soloFill);
        QVERIFY2(solo ? soloPixels > 40 : soloPixels == 0, qPrintable(QString::number(soloPixels)));
    }

    // Rows are kept as painted: a row of the same id whose shown fields changed is painted anew,
    // as a row never painted before would be; one painted lower in its list is the same row.
    void keptRowFollowsItsWorkout_data()
    {
        QTest::addColumn<QString>("field");
        for (const char* f : {"title", "date", "time", "start", "status", "duration", "pauses", "volume", "groups", "trainer"})
            QTest::newRow(f) << QString(f);
    }
    void keptRowFollowsItsWorkout()
    {
        QFETCH(QString, field);
        // The starting row, with no trainer, planned time or session start, so that setting one of
        // those is a change too.
        Workout base = workout(41, T("Picioare"), T("PLANNED"));
        base.totalSeconds = 1800;
        base.pauseSeconds = 120;
        base.volume = 900;
        base.workedGroups = T("LEGS");
        Workout changed = base;
        // One field changes per data row while the id stays 41. If a field were left out when
        // deciding whether a kept picture still fits, the old picture would come back. The new
        // values also differ as displayed: 1800 to 2400 seconds reads 30min to 40min, while a few
        // seconds more would look the same.
        if (field == "title") changed.title = T("Spate");
        if (field == "date") changed.workoutDate = T("2024-05-02");
        if (field == "time") changed.workoutTime = T("18:30:00");
        if (field == "start") changed.sessionStart = T("2024-05-01 18:05:00");
        if (field == "status") changed.status = T("COMPLETED");
        if (field == "duration") changed.totalSeconds = 2400;
        if (field == "pauses") changed.pauseSeconds = 300;
        if (field == "volume") changed.volume = 1250;
        if (field == "groups") changed.workedGroups = T("BACK");
        if (field == "trainer") changed.trainerID = 7;
        // Painted first, so a picture for id 41 can already be kept when the changed workout asks
        // for its own.
        const QImage before = paintRow(base, true, 420);
        QCOMPARE(paintRow(base, true, 420), before);
        const QImage after = paintRow(changed, true, 420);
        // The same content under another id, giving a picture that owes nothing to the one kept
        // for 41.
        Workout fresh = changed;
        fresh.id = 4100 + QTest::currentDataTag()[0];
        QCOMPARE(after, paintRow(fresh, true, 420));
        QVERIFY(after != before);

        // Taller by 37 px, with the row painted at that offset. Cutting the strip out again must
        // give the picture painted at the top, so the position may not affect the content.
        QImage lower(420, after.height() + 37, QImage::Format_ARGB32_Premultiplied);
        lower.fill(Color::ztlBackground(Appearance::Light));
        {
            QPainter p(&lower);
            WorkoutRowState state;
            state.showSource = true;
            state.appearance = Appearance::Light;
            WorkoutRowPainter::paint(p, QRect(0, 37, 420, after.height()), changed, state);
        }
        QCOMPARE(lower.copy(0, 37, 420, after.height()), after);
        QVERIFY(paintRow(changed, true, 420, Appearance::Dark) != after);
    }

    void fixedTextsLookedUpOrNot()
    {
        // The title fallback is shown verbatim; the stats labels and SOLO are looked up.
        EnglishTexts english;
        QCoreApplication::installTranslator(&english);
        Workout w = workout(1);
        w.totalSeconds = 600;
        // The translator knows "Antrenament" as "Workout", so the unchanged word shows that the
        // fallback title is not looked up. "Eroare" further down works the same way.
        QCOMPARE(workoutRowTitle(w), "Antrenament");
        QCOMPARE(sessionStatCells(w).value(0).label, "Duration");
        // The action does nothing but has to be there, since a title without an action gives no
        // button.
        EmptyStateView view("wifi.exclamationmark", "Eroare", QString("mesaj"), QString("Încearcă din nou"), [] {});
        QCOMPARE(view.title(), "Eroare");
        QCOMPARE(view.actionButton()->text(), "Try again");
        // If a check above fails, the test returns before this line; the translator's destructor
        // then takes it out of the application.
        QCoreApplication::removeTranslator(&english);
    }

    void muscleGroupParts_data()
    {
        QTest::addColumn<OptText>("groups");
        QTest::addColumn<QStringList>("parts");
        // The text is split at commas and empty parts are dropped, so a doubled, leading or
        // trailing comma adds nothing. Parts are neither trimmed nor made unique: " BACK" keeps
        // its blank and ABS stays twice.
        QTest::newRow("double comma") << T("CHEST,,BACK") << QStringList{"CHEST", "BACK"};
        QTest::newRow("comma and blank") << T("CHEST, BACK") << QStringList{"CHEST", " BACK"};
        QTest::newRow("edges") << T(",LEGS,") << QStringList{"LEGS"};
        QTest::newRow("repeated code") << T("ABS,ABS") << QStringList{"ABS", "ABS"};
        QTest::newRow("empty") << T("") << QStringList{};
        QTest::newRow("absent") << none << QStringList{};
    }

    void muscleGroupParts()
    {
        QFETCH(OptText, groups);
        Workout w = workout(1);
        w.workedGroups = groups;
        QTEST(workoutMuscleGroupParts(w), "parts");
    }

    // --- SessionStatsBar ---

    void statCells_data()
    {
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<std::optional<qint64>>("pause");
        QTest::addColumn<std::optional<double>>("volume");
        QTest::addColumn<QStringList>("cells"); // value, then "|" when a divider follows

        using I = std::optional<qint64>;
        using D = std::optional<double>;
        // A cell appears only for a value above zero, so zero, negative and absent all give none.
        // Dividers stand only next to the pauses cell: duration and lifted alone have none, and
        // with all three there is one on each side of it.
        QTest::newRow("nothing above zero") << I(0) << I() << D(0.0) << QStringList{};
        QTest::newRow("negative") << I(-5) << I(-1) << D(-20.0) << QStringList{};
        QTest::newRow("duration and lifted: no divider") << I(600) << I() << D(250.5) << QStringList{"10min", "250.5 kg"};
        // Seconds are cut off, not rounded: 3725 s is 1 h, 2 min and 5 s, and 90 s is 1min. A
        // whole volume is written without decimals, so 100.0 becomes 100 kg.
        QTest::newRow("all three") << I(3725) << I(90) << D(100.0) << QStringList{"1h 2min", "|", "1min", "|", "100 kg"};
        QTest::newRow("duration and pauses") << I(600) << I(59) << D() << QStringList{"10min", "|", "0min"};
        // 0.96 rounds to 1.0 at one decimal and keeps that decimal, because the volume itself is
        // not whole.
        QTest::newRow("pauses and lifted") << I() << I(120) << D(0.96) << QStringList{"2min", "|", "1.0 kg"};
        // The test for zero is made on the seconds, not on the displayed text, so one second still
        // gets a cell that reads 0min.
        QTest::newRow("one second of duration") << I(1) << I(0) << D() << QStringList{"0min"};
    }

    void statCells()
    {
        QFETCH(std::optional<qint64>, total);
        QFETCH(std::optional<qint64>, pause);
        QFETCH(std::optional<double>, volume);
        QFETCH(QStringList, cells);
        Workout w = workout(1);
        w.totalSeconds = total;
        w.pauseSeconds = pause;
        w.volume = volume;
        QStringList shown;
        for (const SessionStatCell& c : sessionStatCells(w)) {
            shown << c.value;
            // Cells and dividers go into one list, so a single comparison checks the values, their
            // order and where the dividers stand.
            if (c.dividerAfter)
                shown << "|";
        }
        QCOMPARE(shown, cells);
        // Whether a bar exists and what it holds are separate calls and must agree, or a row would
        // reserve space for an empty bar.
        QCOMPARE(showsSessionStats(w), !cells.isEmpty());
        // The row grows by exactly the bar when it has one.
        Workout bare = w;
        bare.totalSeconds.reset();
        bare.pauseSeconds.reset();
        bare.volume.reset();
        const int grown = WorkoutRowPainter::height(w) - WorkoutRowPainter::height(bare);
        QCOMPARE(grown, cells.isEmpty() ? 0 : SessionStatsBarPainter::height() + 8);
    }

    // --- Drawing ---

    void rowStaysInsideItsRect_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 90;
        QTest::newRow("usual") << 360;
    }

    void rowStaysInsideItsRect()
    {
        // A delegate that paints outside its rect leaves marks on the neighbouring rows.
        QFETCH(int, width);
        // Long title, eight muscle groups, both session times and all three stats: at 90 px this
        // cannot fit, so the painter has to cut or clip it.
        Workout w = workout(1, T("Antrenament de forță pentru tot corpul, săptămâna a treia"), T("IN_PROGRESS"));
        w.sessionStart = QString("2024-05-01 18:05:00");
        w.sessionFinish = QString("2024-05-01 19:10:00");
        w.totalSeconds = 3900;
        w.pauseSeconds = 420;
        w.volume = 12345.5;
        w.workedGroups = QString("CHEST,BACK,SHOULDERS,BICEPS,TRICEPS,CVADRICEPS,FEMURALI,GLUTES");
        const int margin = 30;
        const QRect rowRect(margin, margin, width, WorkoutRowPainter::height(w));
        // The row with 30 px of blank space on each side, so a width of 90 gives an image 150 wide
        // and stray painting has somewhere to show.
        QImage image(rowRect.adjusted(-margin, -margin, margin, margin).size(), QImage::Format_ARGB32_Premultiplied);
        const QColor blank(Qt::magenta);
        image.fill(blank);
        {
            QPainter p(&image);
            WorkoutRowState state;
            state.showSource = true;
            WorkoutRowPainter::paint(p, rowRect, w, state);
        }
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!rowRect.contains(x, y) && image.pixelColor(x, y) != blank)
                    QFAIL(qPrintable(QString("painted outside the row at %1,%2").arg(x).arg(y)));
        // Some pixel inside must have changed, otherwise a painter that draws nothing would pass.
        QVERIFY(countPixels(image.copy(rowRect), blank) < rowRect.width() * rowRect.height());
    }

    void badgeColours_data()
    {
        QTest::addColumn<OptText>("status");
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QColor>("color");
        // Absent and unknown statuses both get the system grey. IN_PROGRESS is listed for both
        // appearances because its colour differs between them.
        QTest::newRow("absent") << none << Appearance::Light << Color::systemGray(Appearance::Light);
        QTest::newRow("in progress, dark") << T("IN_PROGRESS") << Appearance::Dark << QColor(245, 158, 11);
        QTest::newRow("in progress, light") << T("IN_PROGRESS") << Appearance::Light << QColor(180, 83, 9);
        QTest::newRow("cancelled") << T("CANCELLED") << Appearance::Light << QColor(220, 38, 38);
        QTest::newRow("unknown code") << T("ARCHIVED") << Appearance::Dark << Color::systemGray(Appearance::Dark);
    }

    void badgeColours()
    {
        QFETCH(OptText, status);
        QFETCH(Appearance, appearance);
        QFETCH(QColor, color);
        const Capsule badge = statusBadgeCapsule(status, appearance);
        QCOMPARE(badge.text, workoutStatusLabel(status));
        const QSize size = badge.size().toSize();
        // The fill is translucent, so the expected colour further down is computed over this same
        // background.
        const QColor background = Color::ztlCard(appearance);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        {
            QPainter p(&image);
            badge.paint(p, QPointF(0, 0));
        }
        // Left of the text, inside the rounded end: the colour at 15 %.
        QCOMPARE(image.pixelColor(5, size.height() / 2), over(color, 0.15f, background));
        // The label in the colour itself.
        if (!badge.text.isEmpty())
            QVERIFY(countPixels(image, color) > 10);
        // Holds for a badge without text as well, which must keep a usable size.
        QVERIFY(size.width() >= 16 && size.height() > 6);
    }

    // --- EmptyStateView ---

    void emptyStateParts_data()
    {
        QTest::addColumn<OptText>("message");
        QTest::addColumn<OptText>("actionTitle");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<bool>("button");
        // The button needs a title and an action together; either one alone gives none. The
        // message is independent of both.
        QTest::newRow("everything") << T("Nu ai notificări.") << T("Încearcă din nou") << true << true;
        QTest::newRow("title without action") << T("m") << T("Încearcă din nou") << false << false;
        QTest::newRow("action without title") << none << none << true << false;
        QTest::newRow("bare") << none << none << false << false;
    }

    void emptyStateParts()
    {
        QFETCH(OptText, message);
        QFETCH(OptText, actionTitle);
        QFETCH(bool, withAction);
        QFETCH(bool, button);
        int runs = 0;
        // Stays an empty function when the row asks for no action, which is how the view is told
        // there is none.
        std::function<void()> action;
        if (withAction)
            action = [&runs] { ++runs; };
        EmptyStateView view("bell.slash", "<i>Nicio notificare</i>", message, actionTitle, action);
        view.resize(400, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto* title = view.findChild<QLabel*>("emptyStateTitle");
        QVERIFY(title);
        // Plain text format makes the tags in the title appear as typed; by default a QLabel would
        // detect them and show italics.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->text(), "<i>Nicio notificare</i>");
        auto* shownMessage = view.findChild<QLabel*>("emptyStateMessage");
        QCOMPARE(shownMessage != nullptr, message.has_value());
        if (shownMessage)
            QCOMPARE(shownMessage->textFormat(), Qt::PlainText);

        auto* actionButton = view.findChild<QPushButton*>("emptyStateAction");
        QCOMPARE(actionButton != nullptr, button);
        if (actionButton) {
            QVERIFY(actionButton->isVisible());
            QTest::mouseClick(actionButton, Qt::LeftButton);
            QCOMPARE(runs, 1);
            // Centred under the title.
            const int centre = actionButton->mapTo(&view, actionButton->rect().center()).x();
            // Integer centres can be off by one: a button 100 px wide at x 150 has its centre at
            // 199, while half of a 400 px view is 200.
            QVERIFY(qAbs(centre - view.width() / 2) <= 1);
        }
    }

    // --- Links ---

    // A click says once which workout was chosen, also when the receiver replaces the link's
    // workout while it is told.
    void linkSaysWhatWasChosen()
    {
        QWidget screen;
        auto* card = new QWidget(&screen);
        auto* column = new QVBoxLayout(card);
        const Workout w = workout(42, T("Spate"));
        WorkoutRowLink* link = workoutRowLink(w);
        // The layout hands the link to card, which belongs to screen, so the link is freed with
        // the screen.
        column->addWidget(link);
        QList<qint64> opened;
        connect(link, &WorkoutRowLink::workoutChosen, this, [&opened, link](const Workout& shown) {
            opened << shown.id;
            link->setWorkout(workout(43, T("Picioare")));
        });

        screen.resize(400, 200);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::mouseClick(link, Qt::LeftButton);
        // The receiver has already put 43 into the link, yet the click is reported once and with
        // the workout that was on display, 42. The next click then reports 43.
        QCOMPARE(opened, QList<qint64>{42});
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened, (QList<qint64>{42, 43}));
    }

    void listRowsOpenOnce_data()
    {
        QTest::addColumn<bool>("singleClickActivates");
        // With a single-click style one click makes the view emit both clicked and activated, with
        // the other style only clicked. Either way the choice may be reported just once.
        QTest::newRow("double-click style") << false;
        QTest::newRow("single-click style") << true;
    }

    void listRowsOpenOnce()
    {
        QFETCH(bool, singleClickActivates);
        // setStyle takes no ownership. Declared before screen, the style is destroyed after it and
        // so outlives the view that uses it.
        SingleClickStyle style(singleClickActivates);
        QWidget screen;
        auto* view = new QListView(&screen);
        view->setStyle(&style);
        WorkoutListModel model;
        model.setWorkouts({workout(1, T("A")), workout(2, T("B"))});
        view->setModel(&model);
        // The view does not own its delegate either, so the view is passed as parent to have it
        // deleted.
        view->setItemDelegate(new WorkoutRowDelegate(false, view));
        auto* layout = new QVBoxLayout(&screen);
        layout->addWidget(view);
        QList<qint64> opened;
        onWorkoutChosen(*view, &screen, [&opened](const Workout& shown) { opened << shown.id; });
        screen.resize(420, 400);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        const QRect second = view->visualRect(model.index(1));
        // The delegate adds 16 px to the height the painter needs.
        QCOMPARE(second.height(), WorkoutRowPainter::height(model.workouts().at(1)) + 16);
        // Mouse events of an item view arrive at its viewport, and visualRect is given in viewport
        // coordinates, so the click goes there and not to the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(opened, QList<qint64>{2});

        view->setFocus();
        view->setCurrentIndex(model.index(0));
        // Return activates the current row without any click. It is row 0, whose workout has id 1,
        // so the list becomes 2, 1.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(opened, (QList<qint64>{2, 1}));
    }
};

QTEST_MAIN(TestSharedViews)
#include "tst_shared_views.moc"
