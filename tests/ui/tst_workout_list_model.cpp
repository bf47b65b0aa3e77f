// The workout lists' one model: its rows, flat and in sections, updated in ranges.
#include "core/formatters.h"
#include "support/test_support.h"
#include "ui/session_stats_bar.h"
#include "ui/workout_list_model.h"
#include "ui/workout_row_texts.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

using OptText = std::optional<QString>;
const OptText none = std::nullopt;
OptText T(const char* s) { return QString::fromUtf8(s); }

Workout workout(qint64 id, OptText title = none, OptText status = none)
{
    Workout w;
    w.id = id;
    w.title = std::move(title);
    w.status = std::move(status);
    w.workoutDate = QString("2024-05-01");
    return w;
}

// The rows as "Title: 1 2 | Other: 3", workout rows by id and their place in the section
// ("<" first, ">" last).
QString describe(const QAbstractItemModel& model)
{
    QString out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        if (i.data(WorkoutListModel::IsSectionTitleRole).toBool()) {
            out += (out.isEmpty() ? QString() : u" | "_s) + i.data().toString() + u':';
            continue;
        }
        const int position = i.data(WorkoutListModel::PositionRole).toInt();
        out += u' ' + (position & WorkoutListModel::FirstInSection ? u"<"_s : QString())
               + QString::number(WorkoutListModel::workoutAt(i)->id)
               + (position & WorkoutListModel::LastInSection ? u">"_s : QString());
    }
    return out;
}

// `count` workouts from id `first` on, in sections of seven.
QList<WorkoutSection> weeksOf(qint64 first, int count)
{
    QList<WorkoutSection> sections;
    for (int i = 0; i < count; ++i) {
        if (i % 7 == 0)
            sections.append({u"Săptămâna "_s + QString::number(first + i), {}});
        sections.last().workouts.append(workout(first + i, u"Antrenamentul "_s + QString::number(first + i)));
    }
    return sections;
}

// Every row against the sections it was given: titles, ids, shown titles and card edges.
void verifyRows(const QAbstractItemModel& model, const QList<WorkoutSection>& sections)
{
    int row = 0;
    for (const WorkoutSection& section : sections) {
        QVERIFY(row < model.rowCount());
        QCOMPARE(model.index(row, 0).data().toString(), section.title);
        QVERIFY(model.index(row++, 0).data(WorkoutListModel::IsSectionTitleRole).toBool());
        for (qsizetype i = 0; i < section.workouts.size(); ++i, ++row) {
            const QModelIndex index = model.index(row, 0);
            QCOMPARE(WorkoutListModel::workoutAt(index)->id, section.workouts.at(i).id);
            QCOMPARE(index.data(WorkoutListModel::TitleRole).toString(), *section.workouts.at(i).title);
            const int edges = (i == 0 ? WorkoutListModel::FirstInSection : 0)
                              | (i == section.workouts.size() - 1 ? WorkoutListModel::LastInSection : 0);
            QCOMPARE(index.data(WorkoutListModel::PositionRole).toInt(), edges);
        }
    }
    QCOMPARE(model.rowCount(), row);
}

} // namespace

class TestWorkoutListModel : public QObject {
    Q_OBJECT
private slots:
    // A reload of the same workouts keeps the rows; another order is a reset.
    void flatReload()
    {
        WorkoutListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        model.setWorkouts({workout(1, T("A")), workout(2, T("B"))});
        QCOMPARE(resets.size(), 1);
        // A reload with the same workouts keeps the rows and refreshes their content.
        model.setWorkouts({workout(1, T("A2")), workout(2, T("B"), T("COMPLETED"))});
        QCOMPARE(resets.size(), 1);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(model.index(0).data().toString(), "A2");
        model.setWorkouts({workout(2, T("B")), workout(1, T("A"))});
        QCOMPARE(resets.size(), 2);

        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.sort(0, Qt::AscendingOrder);
        const auto first = WorkoutListModel::workoutAt(proxy.index(0, 0));
        QVERIFY(first);
        QCOMPARE(first->id, 1);
        QVERIFY(!WorkoutListModel::workoutAt(QModelIndex()));
    }

    // Sections that gain and lose workouts move in row inserts and removals: a row that stays
    // keeps its index's identity, the title rows are kept, and the card edges follow.
    void sectionsUpdateInRanges()
    {
        WorkoutListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSections({{u"Săptămâna asta"_s, {workout(1), workout(2)}}, {u"Săptămâna trecută"_s, {workout(3)}}});
        QCOMPARE(describe(model), u"Săptămâna asta: <1 2> | Săptămâna trecută: <3>"_s);
        const QPersistentModelIndex two = model.index(2, 0);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        model.setSections({{u"Săptămâna asta"_s, {workout(2)}}, {u"Săptămâna trecută"_s, {workout(3), workout(4)}}});
        QCOMPARE(describe(model), u"Săptămâna asta: <2> | Săptămâna trecută: <3 4>"_s);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(resets.size(), 0);
        QVERIFY(two.isValid());
        QCOMPARE(WorkoutListModel::workoutAt(two)->id, 2);
        QCOMPARE(model.sectionRow(u"Săptămâna trecută"_s), 2);
        QCOMPARE(model.sectionRow(u"Altă săptămână"_s), -1);

        // A workout that changes weeks moves the kept rows' order: a reset.
        model.setSections({{u"Săptămâna asta"_s, {workout(3)}}, {u"Săptămâna trecută"_s, {workout(2), workout(4)}}});
        QCOMPARE(resets.size(), 1);
        QCOMPARE(describe(model), u"Săptămâna asta: <3> | Săptămâna trecută: <2 4>"_s);
    }

    // The keyboard passes over the titles: the list Tab reaches has its first workout current,
    // and the arrows go from a week's last workout to the next week's first.
    void keyboardPassesOverTitles()
    {
        WorkoutListModel model;
        model.setSections({{u"Săptămâna asta"_s, {workout(1), workout(2)}}, {u"Săptămâna trecută"_s, {workout(3)}}});
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* search = new QLineEdit(&window);
        auto* list = new QListView(&window);
        list->setModel(&model);
        layout->addWidget(search);
        layout->addWidget(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(WorkoutListModel::workoutAt(list->currentIndex())->id, 1);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(WorkoutListModel::workoutAt(list->currentIndex())->id, 3);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(WorkoutListModel::workoutAt(list->currentIndex())->id, 2);
    }

    // The same workout twice is two rows; a delete takes both in removals, the title rows stay
    // and the card edges follow.
    void repeatedWorkoutsAndDeletes()
    {
        WorkoutListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSections({{u"A"_s, {workout(1), workout(2)}}, {u"B"_s, {workout(1)}}});
        QCOMPARE(describe(model), u"A: <1 2> | B: <1>"_s);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setSections({{u"A"_s, {workout(1), workout(2)}}, {u"B"_s, {workout(1), workout(2)}}});
        QCOMPARE(describe(model), u"A: <1 2> | B: <1 2>"_s);
        QCOMPARE(resets.size(), 0);
        const QPersistentModelIndex secondTwo = model.index(5, 0);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setSections({{u"A"_s, {workout(2)}}, {u"B"_s, {workout(2)}}});
        QCOMPARE(describe(model), u"A: <2> | B: <2>"_s);
        QCOMPARE(removed.size(), 2);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(secondTwo.row(), 3);
        QCOMPARE(model.workouts().size(), 2);
    }

    // Lists past the ranged limit are swapped whole, and one that shrinks back under it
    // continues in ranges: every step leaves each row right.
    void replacingLargeLists()
    {
        WorkoutListModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        const int large = int(WorkoutListModel::kRangedRowLimit);
        const QList<WorkoutSection> first = weeksOf(1, large);
        model.setSections(first);
        verifyRows(model, first);
        const QPersistentModelIndex kept = model.index(1, 0);

        // Made as a worker makes them, then handed over.
        const QList<WorkoutSection> second = weeksOf(large / 2, large);
        model.setPrepared(WorkoutListModel::prepareSections(second));
        verifyRows(model, second);
        QCOMPARE(resets.size(), 2);
        QVERIFY(!kept.isValid());

        const QList<WorkoutSection> small = weeksOf(large, 9);
        model.setSections(small);
        verifyRows(model, small);
        QCOMPARE(resets.size(), 3);

        const QList<WorkoutSection> grown = weeksOf(large, 12);
        const QPersistentModelIndex eighth = model.index(9, 0);
        model.setSections(grown);
        verifyRows(model, grown);
        QCOMPARE(resets.size(), 3);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(eighth.row(), 9);

        model.setSections({});
        QCOMPARE(model.rowCount(), 0);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSections(first);
        verifyRows(model, first);
    }

    // A title of megabytes: the row's texts keep what a row and a tooltip can show, the
    // workout and the search the whole title.
    void longTitles()
    {
        const QString needle = u"capătul"_s;
        QString title(10'000'000, u'a');
        title.replace(title.size() - needle.size(), needle.size(), needle);
        WorkoutListModel model;
        model.setWorkouts({workout(1, title), workout(2, T("Scurt"))});
        const QModelIndex row = model.index(0);
        const QString shown = row.data(WorkoutListModel::TitleRole).toString();
        QCOMPARE(shown.size(), kRowTextChars);
        QVERIFY(shown.endsWith(u'…'));
        QVERIFY(title.startsWith(shown.chopped(1)));
        QCOMPARE(row.data().toString(), shown);
        const QString tip = row.data(Qt::ToolTipRole).toString();
        QCOMPARE(tip.size(), kTooltipTextChars);
        QVERIFY(title.startsWith(tip.chopped(1)));
        QCOMPARE(WorkoutListModel::workoutAt(row)->title, std::optional(title));
        QVERIFY(model.titleOrClientContains(0, needle.toCaseFolded()));
        QVERIFY(!model.titleOrClientContains(1, needle.toCaseFolded()));
        QCOMPARE(model.index(1).data(Qt::ToolTipRole).toString(), u"Scurt"_s);
    }

    void clippedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("clipped");
        QTest::newRow("fits") << u"abc"_s << 3 << u"abc"_s;
        QTest::newRow("cut") << u"abcdef"_s << 4 << u"abc…"_s;
        // An emoji is two UTF-16 units: never split.
        QTest::newRow("pair kept whole") << u"ab💪cd"_s << 4 << u"ab…"_s;
        QTest::newRow("pair before the cut") << u"a💪cdef"_s << 4 << u"a💪…"_s;
    }
    void clippedText()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QTEST(ztl::clippedText(text, max), "clipped");
    }

    // The trainer tab's search reads the row title ("Antrenament" without one) and the
    // client's full name, letter case ignored, diacritics counted.
    void titleOrClientContains_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("empty: every row") << u""_s << QList<int>{0, 1, 2};
        QTest::newRow("title, case ignored") << u"FORȚĂ"_s << QList<int>{0};
        QTest::newRow("diacritics count") << u"forta"_s << QList<int>{};
        QTest::newRow("client name") << u"ana ște"_s << QList<int>{1};
        QTest::newRow("untitled reads Antrenament") << u"antren"_s << QList<int>{2};
    }
    void titleOrClientContains()
    {
        QFETCH(QString, search);
        QFETCH(QList<int>, rows);
        Workout withClient = workout(2, T("Spate"));
        withClient.firstName = u"Ana"_s;
        withClient.lastName = u"Ștefănescu"_s;
        WorkoutListModel model;
        model.setWorkouts({workout(1, T("Forță")), withClient, workout(3)});
        QList<int> found;
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.titleOrClientContains(r, search.toCaseFolded()))
                found << r;
        }
        QCOMPARE(found, rows);
        QCOMPARE(model.index(1).data(WorkoutListModel::ClientNameRole).toString(), u"Ana Ștefănescu"_s);
        QVERIFY(model.index(0).data(WorkoutListModel::ClientNameRole).isNull());
    }

    // A row reads what it shows beside its title: the date line, the client, the status badge,
    // the session's figures (as its bar shows them) and the muscle groups, those it has.
    void rowDescription_data()
    {
        QTest::addColumn<OptText>("first");
        QTest::addColumn<OptText>("last");
        QTest::addColumn<OptText>("status");
        QTest::addColumn<bool>("finished"); // with a duration and a lifted weight
        QTest::addColumn<OptText>("groups");
        QTest::addColumn<QString>("after"); // what follows the date line; %s the status's label, %f the figures
        QTest::newRow("date alone") << none << none << none << false << none << QString();
        QTest::newRow("client and status") << T("Ana") << T("Pop") << T("SCHEDULED") << false << none << u", Ana Pop, %s"_s;
        QTest::newRow("half a name is no client") << T("Ana") << none << T("COMPLETED") << false << none << u", %s"_s;
        QTest::newRow("unknown status as sent") << none << none << T("PAUSED") << false << none << u", %s"_s;
        QTest::newRow("groups") << none << none << T("DRAFT") << false << T("Piept,,Triceps") << u", %s, Piept, Triceps"_s;
        QTest::newRow("figures before groups") << none << none << T("COMPLETED") << true << T("Spate") << u", %s, %f, Spate"_s;
    }
    void rowDescription()
    {
        QFETCH(OptText, first);
        QFETCH(OptText, last);
        QFETCH(OptText, status);
        QFETCH(bool, finished);
        QFETCH(OptText, groups);
        QFETCH(QString, after);
        Workout w = workout(1, T("Spate"), status);
        w.firstName = first;
        w.lastName = last;
        w.workedGroups = groups;
        w.workoutTime = u"18:00:00"_s;
        if (finished) {
            w.totalSeconds = 3120;
            w.volume = 400;
        }
        QStringList figures;
        for (const SessionStatCell& cell : sessionStatCells(w))
            figures.append(cell.label + u' ' + cell.value);
        QCOMPARE(figures.size(), finished ? 2 : 0);
        WorkoutListModel model;
        model.setWorkouts({w});
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(Qt::AccessibleTextRole).toString(), u"Spate"_s);
        QVERIFY(workoutDateLine(w).endsWith(u"18:00"_s));
        QCOMPARE(row.data(Qt::AccessibleDescriptionRole).toString(),
                 workoutDateLine(w) + QString(after).replace(u"%s"_s, workoutStatusLabel(status)).replace(u"%f"_s, figures.join(u", "_s)));
        if (status == u"PAUSED"_s)
            QCOMPARE(workoutStatusLabel(status), u"PAUSED"_s);
    }
};

QTEST_MAIN(TestWorkoutListModel)
#include "tst_workout_list_model.moc"
