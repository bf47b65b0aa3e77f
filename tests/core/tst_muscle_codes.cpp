/*
 * Checks the tables and text functions for muscle groups and equipment: which codes exist, how
 * aliases become selectable codes, how groups are sorted, which icon a code has and how an
 * equipment list is shown. Most tests are a pair, a _data() function that fills a table and a
 * function of the same name that runs once per row. No state is kept between them, so the order of
 * the tests does not matter.
 */
#include "core/muscle_codes.h"

#include <QtTest>

#include <algorithm>

using namespace ztl;

// Lets QtTest carry the optional through a QVariant, which addColumn() and QFETCH rely on. With it
// a row can tell "no text" from an empty text.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestMuscleCodes : public QObject {
    Q_OBJECT
private slots:
    void selectableCodes()
    {
        const QList<MuscleCode>& all = MuscleCode::all();
        QStringList codes;
        for (const MuscleCode& entry : all)
            codes << entry.code;
        // The sequence is compared too, not only the content, so moving an entry fails here and
        // shifts the two index checks below.
        QCOMPARE(codes, (QStringList{"CHEST", "BACK", "SHOULDERS", "BICEPS", "TRICEPS", "CVADRICEPS", "FEMURALI",
                                     "GLUTES", "GAMBE", "ABS", "TRAPEZ", "ANTEBRATE", "FULL_BODY"}));
        QCOMPARE(all.at(7).label, "Fesieri");
        QCOMPARE(all.at(11).label, QStringLiteral("Antebra\u021Be"));
        // Every selectable code and every alias has its place in the display order.
        for (const QString& code : codes + QStringList{"LEGS", "CALVES", "ABDOMEN", "FESIERI"})
            QVERIFY2(muscleGroupOrder().contains(code), qPrintable(code));
        // 13 selectable codes and four aliases make 17. As the loop above has found each of them,
        // the list can hold no other code and no duplicate.
        QCOMPARE(muscleGroupOrder().size(), 17);
    }

    void normalize_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<QString>>("expected");
        using T = std::optional<QString>;
        QTest::newRow("selectable") << T("GLUTES") << T("GLUTES");
        QTest::newRow("last selectable") << T("FULL_BODY") << T("FULL_BODY");
        QTest::newRow("alias FESIERI") << T("FESIERI") << T("GLUTES");
        QTest::newRow("alias ABDOMEN") << T("ABDOMEN") << T("ABS");
        // An alias may be broader than the code it becomes: LEGS turns into CVADRICEPS alone.
        QTest::newRow("alias LEGS") << T("LEGS") << T("CVADRICEPS");
        QTest::newRow("alias CALVES") << T("CALVES") << T("GAMBE");
        // Matching is exact. Other letter case, a blank at the edge or an unknown name gives no
        // value rather than a guess or the input itself.
        QTest::newRow("lower case") << T("chest") << T();
        QTest::newRow("lower-case alias") << T("legs") << T();
        QTest::newRow("leading blank") << T(" LEGS") << T();
        QTest::newRow("unknown") << T("NECK") << T();
        QTest::newRow("empty") << T("") << T();
        QTest::newRow("no text") << T() << T();
    }
    void normalize()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(MuscleCode::normalize(text), expected);
    }

    void groupOrder_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("expected");
        // ABS, LEGS, CVADRICEPS and FULL_BODY are in the display order and keep its sequence. The
        // empty text and ZZZ are not, so they follow, sorted among themselves as text.
        QTest::newRow("listed, empty and unlisted")
            << QStringList{"FULL_BODY", "", "ZZZ", "ABS", "LEGS", "CVADRICEPS"}
            << QStringList{"ABS", "LEGS", "CVADRICEPS", "FULL_BODY", "", "ZZZ"};
        // Each alias has a rank of its own next to its code, not the same rank. The alias may
        // stand after the code, as FESIERI does, or before it, as CALVES does.
        QTest::newRow("aliases beside their codes")
            << QStringList{"GAMBE", "FESIERI", "CALVES", "GLUTES", "ABDOMEN", "ABS"}
            << QStringList{"ABS", "ABDOMEN", "GLUTES", "FESIERI", "CALVES", "GAMBE"};
        // Unlisted codes by code point: U+FF01 comes before U+1F600, though its UTF-16 unit is larger.
        QTest::newRow("unlisted by code point")
            << QStringList{QStringLiteral("\U0001F600"), "chest", QStringLiteral("\uFF01"), "Zeta"}
            << QStringList{"Zeta", "chest", QStringLiteral("\uFF01"), QStringLiteral("\U0001F600")};
    }
    void groupOrder()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, expected);
        // std::sort leaves the sequence of equal elements open, so the result is fixed only
        // because the rows hold no code twice and the comparison ranks different codes
        // differently.
        std::sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) {
            return groupOrderLess(a, b, muscleGroupOrder());
        });
        QCOMPARE(codes, expected);
    }

    void groupOrderIsStrict()
    {
        // A comparison that puts a code before itself breaks the contract of std::sort, whose
        // behaviour is then undefined. Listed and unlisted codes are both tried, as they are
        // ranked in different ways.
        QVERIFY(!groupOrderLess("ABS", "ABS", muscleGroupOrder()));
        QVERIFY(!groupOrderLess("ZZZ", "ZZZ", muscleGroupOrder()));
        QVERIFY(groupOrderLess("", "A", muscleGroupOrder()));
        // The first occurrence gives the rank.
        QVERIFY(groupOrderLess("B", "A", QStringList{"B", "A", "B"}));
    }

    void iconNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        // Aliases are looked up as they come; the caller need not call normalize() first.
        QTest::newRow("alias CALVES") << "CALVES" << "icon_gambe";
        QTest::newRow("GAMBE") << "GAMBE" << "icon_gambe";
        QTest::newRow("ABDOMEN") << "ABDOMEN" << "icon_abs";
        QTest::newRow("LEGS") << "LEGS" << "icon_picioare";
        QTest::newRow("BACK") << "BACK" << "icon_spate";
        // A selectable code without an icon gives the same empty name as an unknown code, so
        // callers must be ready for an empty name even with valid codes.
        QTest::newRow("FEMURALI has none") << "FEMURALI" << "";
        QTest::newRow("FULL_BODY has none") << "FULL_BODY" << "";
        QTest::newRow("lower case") << "chest" << "";
        QTest::newRow("empty") << "" << "";
    }
    void iconNames()
    {
        QFETCH(QString, code);
        QTEST(muscleIconName(code), "expected");
    }

    void equipment_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("expected");
        using T = std::optional<QString>;
        QTest::newRow("two names") << T("Barbell, Bench") << QStringLiteral("Bar\u0103 + Banc\u0103");
        // Cut at the commas this gives "Dumbbell", an empty piece and "kettlebell" with blanks
        // around it. The empty piece is dropped, the known name gets its label, the unknown one
        // stays as written without its blanks, and " + " joins them.
        QTest::newRow("empty piece and unknown")
            << T("Dumbbell,,  kettlebell ") << "Gantere + kettlebell";
        QTest::newRow("two-word name") << T("Smith Machine") << "Smith";
        QTest::newRow("case-sensitive") << T("smith machine") << "smith machine";
        QTest::newRow("Towel") << T("Towel") << "Prosop";
        QTest::newRow("only commas and blanks") << T(" , ,, \t,") << "";
        // The no-break space and the em space count as blanks as much as the tab does, so trimming
        // ASCII blanks alone would leave "Bench" unrecognised.
        QTest::newRow("tab and no-break space")
            << T(QStringLiteral("\tBench\u00A0,\u2003Towel")) << QStringLiteral("Banc\u0103 + Prosop");
        // The line feed is not trimmed, so the piece matches no label and is shown unchanged.
        // QString::trimmed() would remove it and turn the result into the label.
        QTest::newRow("line break is kept") << T("Bench\n") << "Bench\n";
        QTest::newRow("empty") << T("") << "";
        QTest::newRow("no text") << T() << "";
    }
    void equipment()
    {
        QFETCH(std::optional<QString>, text);
        QTEST(equipmentDisplayText(text), "expected");
    }

    void equipmentTable()
    {
        const QHash<QString, QString>& labels = equipmentLabels();
        QCOMPARE(labels.size(), 23);
        QCOMPARE(labels.value("Bodyweight"), QStringLiteral("F\u0103r\u0103 echipament"));
        QCOMPARE(labels.value("Weighted Vest"), QStringLiteral("Vest\u0103 cu greutate"));
    }
};

QTEST_GUILESS_MAIN(TestMuscleCodes)
#include "tst_muscle_codes.moc"
