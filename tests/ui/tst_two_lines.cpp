/*
 * Checks how a long name is fitted to a width, first through the plain twoLines() function and
 * then through TwoLineLabel in real windows. The function test compares the returned lines with
 * the expected count, width and ellipsis. The label tests set a full text, show the widget, and
 * read back the displayed text and font as the size changes. Widths that decide a result come
 * mostly from font metrics, so the cases do not hang on one installed font. Since a resize may
 * take effect only once events are processed, the first check after one usually polls with a QTRY
 * macro.
 */
#include "ui/two_lines.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QtTest>

using namespace ztl;

// Names on two lines before they elide, the whole name in the tooltip.
class TestTwoLines : public QObject {
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits") << u"Flotări"_qs << 1 << false;
        QTest::newRow("two lines") << u"Genuflexiuni bulgărești cu bandă"_qs << 2 << false;
        QTest::newRow("more than two") << u"Genuflexiuni bulgărești cu bandă elastică și gantere grele pe bancă"_qs << 2 << true;
        // There is no space to break at, yet two lines are expected, so the word itself has to be
        // split before the rest is elided.
        QTest::newRow("one long word") << QString(200, u'x') << 2 << true;
    }

    void rule()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        const QFont font;
        // The width of the first two words plus 4 px of slack. "Genuflexiuni bulgărești cu bandă"
        // therefore breaks after the second word, and its remainder fits the second line.
        const int width = QFontMetrics(font).horizontalAdvance(u"Genuflexiuni bulgărești"_qs) + 4;
        // Both width arguments get the same value, so one bound holds for whichever line is
        // checked below.
        const QStringList shown = twoLines(text, font, width, width);
        QCOMPARE(shown.size(), lines);
        for (const QString& line : shown)
            QVERIFY2(QFontMetrics(font).horizontalAdvance(line) <= width, qPrintable(line));
        QCOMPARE(shown.last().endsWith(u'…'), elided);
        // Joining with a single space must give back the input, which proves that no word was lost
        // and that the break replaced exactly one space.
        if (!elided)
            QCOMPARE(shown.join(u' '), text);
    }

    // A tile's name on one line, elided at the tile's width rather than at a fixed one.
    void singleLineElidesAtItsWidth()
    {
        TwoLineLabel label;
        label.setSingleLine(true);
        label.setFullText(u"Antebrațe"_qs);
        // Half the text's own width forces an ellipsis whatever the font is.
        label.resize(QFontMetrics(label.font()).horizontalAdvance(u"Antebrațe"_qs) / 2, 30);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QTRY_VERIFY(label.text().endsWith(u'…'));
        QVERIFY(QFontMetrics(label.font()).horizontalAdvance(label.text()) <= label.contentsRect().width());
        // The whole name can come back only if the label keeps it apart from the shortened text it
        // displays.
        label.resize(400, 30);
        QTRY_COMPARE(label.text(), u"Antebrațe"_qs);
    }

    // A tile's title shrinks to fit before it elides, never below its floor, and grows back.
    void shrinksBeforeEliding_data()
    {
        QTest::addColumn<double>("widthShare"); // of the text's width at the label's own size
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits") << 1.2 << false << false;
        // At 0.92 of the width, a 10 px font (10 / 11, about 0.91) is roughly enough, so shrinking
        // alone does it. At 0.4 about 4 px would be needed, which is below the floor, so the text
        // is also elided.
        QTest::newRow("a little short") << 0.92 << true << false;
        QTest::newRow("far too short") << 0.4 << true << true;
    }
    void shrinksBeforeEliding()
    {
        QFETCH(double, widthShare);
        QFETCH(bool, shrunk);
        QFETCH(bool, elided);
        TwoLineLabel label;
        QFont font = label.font();
        // A pixel size is set explicitly because pixelSize() returns -1 for a font specified in
        // points, and the checks below compare pixel sizes.
        font.setPixelSize(11);
        label.setFont(font);
        label.setSingleLine(true);
        label.setShrinkTo(0.7);
        label.setFullText(u"Antrenamente"_qs);
        // Measured with the local 11 px font, since the label's own font changes as it shrinks.
        const int full = QFontMetrics(font).horizontalAdvance(u"Antrenamente"_qs);
        label.resize(int(full * widthShare), 30);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QTRY_COMPARE(label.font().pixelSize() < 11, shrunk);
        // The floor is 0.7 × 11 = 7.7, so 8 is the smallest whole pixel size that respects it.
        QVERIFY(label.font().pixelSize() >= 8);
        QCOMPARE(label.text().endsWith(u'…'), elided);
        QVERIFY(QFontMetrics(label.font()).horizontalAdvance(label.text()) <= label.contentsRect().width());
        label.resize(full * 2, 30);
        QTRY_COMPARE(label.font().pixelSize(), 11);
        QCOMPARE(label.text(), u"Antrenamente"_qs);
    }

    // Inside a push button (the builder's chosen exercise) the second line is not cut off: the
    // button grows with it.
    void labelGrowsItsButton()
    {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* button = new QPushButton(&window);
        auto* inner = new QHBoxLayout(button);
        // Gives the button the inner layout's minimum size. A QPushButton computes its size hint
        // from its own text and icon and ignores child widgets, so without this it would stay one
        // line high.
        inner->setSizeConstraint(QLayout::SetMinimumSize);
        auto* label = new TwoLineLabel(button);
        inner->addWidget(label);
        row->addWidget(button);
        // Narrow enough that the name needs a second line, with height to spare for the button to
        // grow into.
        window.resize(220, 200);
        const QString name = u"Genuflexiuni bulgărești cu bandă elastică"_qs;
        label->setFullText(name);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The two lines are held in one text with a newline between them, so one newline means two
        // lines.
        QTRY_COMPARE(label->text().count(u'\n'), 1);
        QCOMPARE(label->toolTip(), name);
        // The label's geometry is in the button's coordinates, so its bottom can be compared
        // directly with the button's height.
        QTRY_VERIFY(button->height() >= label->geometry().bottom());
        QVERIFY(label->height() >= 2 * QFontMetrics(label->font()).lineSpacing());
    }
};

QTEST_MAIN(TestTwoLines)
#include "tst_two_lines.moc"
