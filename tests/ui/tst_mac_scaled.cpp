// The content scaling: the geometry rule as a table, and real windows (clicks, typing, focus,
// screenshots written to the gallery folder).
#include "ui/mac_scaled.h"
#include "ui/navigation_stack.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

using namespace ztl;
using namespace Qt::StringLiterals;

// Checks the scaling rule against worked numbers, then runs it in real windows: a content widget
// is hosted in a MacScaled, and keys and clicks go to the native window so that they pass through
// the scaling. Positions come from mapFromContent and are checked once against a separate
// calculation, while solid fills let screenshots prove where things landed. Later tests resize the
// window, open a dialog, swap the content and remove the focused control. The window must be
// active before keys are sent. Registering Appearance as a metatype lets it serve as a test data
// column.
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// Solid fills, so that pixels tell content from background and show the scale.
class Fill : public QWidget {
public:
    explicit Fill(ThemeColor color, QWidget* parent = nullptr) : QWidget(parent), m_color(color) {}

protected:
    // The colour is resolved at paint time, not in the constructor, so a repaint after an
    // appearance change shows the new shade.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), themeColor(m_color).resolve());
    }

private:
    ThemeColor m_color;
};

// Plain pointers without ownership: the widgets go with their root, which MacScaled deletes when
// it is replaced. The struct must stay at one address for as long as the button lives, so the
// tests declare it before the MacScaled that hosts it.
struct Content {
    QWidget* root = nullptr;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    QWidget* marker = nullptr;
    int clicks = 0;
};

// A card-coloured page with a field, a button and a 100 x 40 accent marker.
void build(Content& c)
{
    c.root = new Fill(ThemeColor::Card);
    auto* column = new QVBoxLayout(c.root);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    c.edit = new QLineEdit;
    c.edit->setObjectName("name");
    column->addWidget(c.edit);
    c.button = new QPushButton("Salvează");
    c.button->setObjectName("save");
    c.button->setFixedWidth(160);
    // The lambda holds a reference to the caller's struct, not a copy, so the count can be read
    // there after a click.
    QObject::connect(c.button, &QPushButton::clicked, c.button, [&c] { ++c.clicks; });
    column->addWidget(c.button, 0, Qt::AlignLeft);
    c.marker = new Fill(ThemeColor::Accent);
    // The pixel checks in window() count on exactly this size to find the marker's corners.
    c.marker->setFixedSize(100, 40);
    column->addWidget(c.marker, 0, Qt::AlignLeft);
    // Takes up the spare height, so the bottom of the page stays bare card colour, which window()
    // samples.
    column->addStretch(1);
}

// Where a point of the content must show in the window, from the rule alone.
QPointF expectedOnScreen(const ScaledGeometry& g, const QWidget* root, const QWidget* w, QPointF p)
{
    // Kept apart from mapFromContent so that the two can be compared. With offset 187.5 and scale
    // 1.25, the content point (24, 24) shows at (217.5, 30). The root must be an ancestor of w, or
    // the same widget, for mapTo to work.
    return g.offset + g.scale * w->mapTo(root, p);
}

// Gives false when the window is not exposed or not activated in time; callers must stop then,
// since keys need an active window.
bool showActive(QWidget& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

class TestMacScaled : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // Succeeds also when the folder is already there; saving the screenshots in window() needs
        // it.
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
    }

    // QtTest runs this after each data row, also a failed one, so a forced appearance does not
    // leak into the next.
    void cleanup() { Theme::setForcedAppearance(std::nullopt); }

    // The expected numbers follow one rule: scale is height / 860, held between 1 and 1.5; the
    // content gets the window size divided by the scale, its width limited to 820 and centred,
    // unless it reaches a wideFrom above 0.
    void geometry_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSizeF>("content");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<qreal>("wideFrom");

        QTest::newRow("smallest window") << QSizeF(420, 760) << 1.0 << QSizeF(420, 760) << QPointF(0, 0) << 0.0;
        QTest::newRow("design height") << QSizeF(420, 860) << 1.0 << QSizeF(420, 860) << QPointF(0, 0) << 0.0;
        // One pixel over 860 already scales, so there is no step at the threshold: the content
        // keeps its height of 860 and loses a little width instead.
        QTest::newRow("just above design height")
            << QSizeF(420, 861) << 861.0 / 860 << QSizeF(420 * 860.0 / 861, 860) << QPointF(0, 0) << 0.0;
        QTest::newRow("1075 high") << QSizeF(420, 1075) << 1.25 << QSizeF(336, 860) << QPointF(0, 0) << 0.0;
        QTest::newRow("1000 x 1290, cap reached")
            << QSizeF(1000, 1290) << 1.5 << QSizeF(1000 / 1.5, 860) << QPointF(0, 0) << 0.0;
        // 1600 / 860 would be about 1.86; held at 1.5, the content grows taller than 860 instead,
        // to about 1067.
        QTest::newRow("taller than the cap")
            << QSizeF(420, 1600) << 1.5 << QSizeF(280, 1600 / 1.5) << QPointF(0, 0) << 0.0;
        QTest::newRow("wide, design height, centred")
            << QSizeF(1000, 860) << 1.0 << QSizeF(820, 860) << QPointF(90, 0) << 0.0;
        QTest::newRow("exactly 820 wide") << QSizeF(820, 700) << 1.0 << QSizeF(820, 700) << QPointF(0, 0) << 0.0;
        // 1400 / 1.25 leaves 1120, limited to 820; that covers 1025 on screen, and half of the
        // remaining 375 is the offset of 187.5.
        QTest::newRow("wide at 1.25") << QSizeF(1400, 1075) << 1.25 << QSizeF(820, 860) << QPointF(187.5, 0) << 0.0;
        QTest::newRow("wide at the cap") << QSizeF(2000, 1500) << 1.5 << QSizeF(820, 1000) << QPointF(385, 0) << 0.0;
        QTest::newRow("tiny") << QSizeF(100, 50) << 1.0 << QSizeF(100, 50) << QPointF(0, 0) << 0.0;
        QTest::newRow("empty") << QSizeF(0, 0) << 1.0 << QSizeF(0, 0) << QPointF(0, 0) << 0.0;
        // A default QSizeF is -1 x -1; the content must come out as 0 x 0, not negative.
        QTest::newRow("invalid") << QSizeF() << 1.0 << QSizeF(0, 0) << QPointF(0, 0) << 0.0;
        // A content with a form of its own for wide windows, from 1040 on.
        QTest::newRow("wide form, at 1.25") << QSizeF(1400, 1075) << 1.25 << QSizeF(1120, 860) << QPointF(0, 0) << 1040.0;
        QTest::newRow("wide form, from exactly its width")
            << QSizeF(1040, 860) << 1.0 << QSizeF(1040, 860) << QPointF(0, 0) << 1040.0;
        QTest::newRow("wide form, a pixel short: the column")
            << QSizeF(1039, 860) << 1.0 << QSizeF(820, 860) << QPointF(109.5, 0) << 1040.0;
        // The threshold is compared with the width after scaling: 1500 / 1.5 is 1000, under 1040,
        // so the 820 column stays, with (1500 - 1230) / 2 = 135 on each side.
        QTest::newRow("wide form, short once scaled")
            << QSizeF(1500, 1290) << 1.5 << QSizeF(820, 860) << QPointF(135, 0) << 1040.0;
    }

    void geometry()
    {
        QFETCH(QSizeF, window);
        QFETCH(qreal, scale);
        QFETCH(QSizeF, content);
        QFETCH(QPointF, offset);
        QFETCH(qreal, wideFrom);
        const ScaledGeometry g = macScaledGeometry(window, wideFrom);
        // QCOMPARE and the Qt size and point types compare floating-point values with a tolerance,
        // so quotients such as 1000 / 1.5 need not match to the last bit.
        QCOMPARE(g.scale, scale);
        QCOMPARE(g.contentSize, content);
        QCOMPARE(g.offset, offset);
    }

    void window_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("file");
        QTest::newRow("420x760") << QSize(420, 760) << Appearance::Light << "mac-scaled-420x760.png";
        QTest::newRow("1000x860") << QSize(1000, 860) << Appearance::Light << "mac-scaled-1000x860.png";
        QTest::newRow("1000x1290") << QSize(1000, 1290) << Appearance::Light << "mac-scaled-1000x1290.png";
        QTest::newRow("1400x1075 dark") << QSize(1400, 1075) << Appearance::Dark << "mac-scaled-1400x1075-dark.png";
    }

    void window()
    {
        QFETCH(QSize, window);
        QFETCH(Appearance, appearance);
        QFETCH(QString, file);
        // Built in the other appearance: the background must follow the change.
        Theme::setForcedAppearance(appearance == Appearance::Dark ? Appearance::Light : Appearance::Dark);
        Content c;
        build(c);
        MacScaled mac(c.root);
        mac.resize(window);
        QVERIFY(showActive(mac));
        Theme::setForcedAppearance(appearance);
        // The positions below assume the requested size; a window system that granted another one
        // would make them meaningless, so that fails here first.
        QCOMPARE(mac.size(), window);

        const ScaledGeometry g = macScaledGeometry(QSizeF(window));
        QCOMPARE(mac.scaledGeometry(), g);
        QCOMPARE(mac.content(), c.root);
        // Widgets have whole sizes, so the content is rounded: 1000 x 1290 gives 666.67 x 860, and
        // a root of 667 x 860.
        QCOMPARE(c.root->size(), g.contentSize.toSize());
        const QPointF buttonCentre = QRectF(c.button->rect()).center();
        QCOMPARE(mac.mapFromContent(c.button, buttonCentre), expectedOnScreen(g, c.root, c.button, buttonCentre));

        // Keys typed into the window reach the content's first field without a click; Tab
        // and Space work inside the content.
        QWindow* win = mac.windowHandle();
        QTest::keyClick(win, 'a');
        QTest::keyClick(win, 'b');
        QCOMPARE(c.edit->text(), QString("ab"));
        QTest::keyClick(win, Qt::Key_Tab);
        QVERIFY(c.button->hasFocus());
        QTest::keyClick(win, Qt::Key_Space);
        QCOMPARE(c.clicks, 1);

        // Clicks at the scaled positions.
        const auto onScreen = [&](const QWidget* w, QPointF p) { return mac.mapFromContent(w, p).toPoint(); };
        QTest::mouseClick(win, Qt::LeftButton, {}, onScreen(c.button, buttonCentre));
        QCOMPARE(c.clicks, 2);
        const QPoint unscaledCentre = c.button->mapTo(c.root, c.button->rect().center());
        const QRectF scaledButton(onScreen(c.button, QPointF(0, 0)), onScreen(c.button, QPointF(c.button->rect().bottomRight())));
        // At scale 1 without an offset the unscaled centre lies on the button itself, so there is
        // nothing to tell apart. Where it lies outside, as with an offset of 90, a click there
        // must leave the count at 2.
        if (!scaledButton.contains(unscaledCentre)) {
            QTest::mouseClick(win, Qt::LeftButton, {}, unscaledCentre);
            QCOMPARE(c.clicks, 2);
        }
        // Clicking near the field's right end takes the focus back from the button and puts the
        // cursor after "ab", so the next key is appended.
        QTest::mouseClick(win, Qt::LeftButton, {}, onScreen(c.edit, QPointF(c.edit->width() - 6, c.edit->height() / 2.0)));
        QVERIFY(c.edit->hasFocus());
        QTest::keyClick(win, 'c');
        QCOMPARE(c.edit->text(), QString("abc"));

        const QImage shot = mac.grab().toImage();
        const QString path = QDir(ZTL_GALLERY_DIR).filePath(file);
        QVERIFY(shot.save(path));
        qInfo("%s", qPrintable(path));
        const qreal dpr = shot.devicePixelRatio();
        // Takes window coordinates; the grabbed image has devicePixelRatio times as many pixels
        // each way.
        const auto pixel = [&](QPointF p) { return shot.pixelColor((p * dpr).toPoint()); };
        const qreal h = window.height();
        const qreal left = g.offset.x();
        const qreal right = g.offset.x() + g.contentSize.width() * g.scale;
        // Card colour in the bottom left corner shows that the content reaches the full window
        // height.
        QCOMPARE(pixel(QPointF(left + 3, h - 3)), Color::ztlCard(appearance));
        QCOMPARE(pixel(QPointF(right - 3, h / 2)), Color::ztlCard(appearance));
        // Samples beside the column only when it is centred; with an offset of 0 there is no strip
        // of background to look at.
        if (left >= 6) {
            QCOMPARE(pixel(QPointF(left - 3, h / 2)), Color::ztlBackground(appearance));
            QCOMPARE(pixel(QPointF(right + 3, h / 2)), Color::ztlBackground(appearance));
            QCOMPARE(pixel(QPointF(3, 3)), Color::ztlBackground(appearance));
        }
        // The marker shows 100 x 40 times the scale where the rule puts it.
        const QPointF markerEnd = expectedOnScreen(g, c.root, c.marker, QPointF(100, 40));
        // Three pixels inside the far corner must be accent and three pixels past either edge
        // card, which pins the marker's scaled size: 150 x 60 at 1.5.
        QCOMPARE(pixel(markerEnd - QPointF(3, 3)), Color::ztlAccent(appearance));
        QCOMPARE(pixel(markerEnd + QPointF(3, -3)), Color::ztlCard(appearance));
        QCOMPARE(pixel(markerEnd + QPointF(-3, 3)), Color::ztlCard(appearance));
        const QPointF markerStart = expectedOnScreen(g, c.root, c.marker, QPointF(0, 0));
        QCOMPARE(pixel(markerStart + QPointF(3, 3)), Color::ztlAccent(appearance));

        // The content alone grabs unscaled, at its logical size.
        const QImage own = mac.grabContent();
        // Only the device pixel ratio may enlarge this image; the window's scale must not.
        QCOMPARE(own.size(), (QSizeF(c.root->size()) * own.devicePixelRatio()).toSize());
        const QPoint markerInContent = c.marker->mapTo(c.root, QPoint(97, 37)) * own.devicePixelRatio();
        QCOMPARE(own.pixelColor(markerInContent), Color::ztlAccent(appearance));
    }

    // Also for a content with a form for wide windows, which may say so while shown.
    void followsResize_data()
    {
        QTest::addColumn<qreal>("wideFrom");
        QTest::newRow("design column") << 0.0;
        QTest::newRow("wide form from 1040") << 1040.0;
    }
    void followsResize()
    {
        QFETCH(qreal, wideFrom);
        Content c;
        build(c);
        // Set before the content is hosted, so this also checks that MacScaled takes up a value
        // already on the widget.
        MacScaled::setWideFrom(*c.root, wideFrom);
        MacScaled mac(c.root);
        mac.resize(420, 760);
        QVERIFY(showActive(mac));
        // With the threshold at 1040, 1600 x 1000 gives the wide form (about 1376 once scaled) but
        // 1400 x 1290 does not (about 933). The sequence moves in and out of it, and the last size
        // sets up the change below.
        const QSize sizes[] = {{420, 1075}, {1400, 1290}, {1600, 1000}, {900, 760}, {420, 760}, {1600, 1000}};
        for (QSize size : sizes) {
            mac.resize(size);
            const ScaledGeometry g = macScaledGeometry(QSizeF(size), wideFrom);
            QTRY_COMPARE(mac.scaledGeometry(), g);
            QCOMPARE(c.root->size(), g.contentSize.toSize());
            const QPointF centre = QRectF(c.button->rect()).center();
            QTest::mouseClick(mac.windowHandle(), Qt::LeftButton, {}, mac.mapFromContent(c.button, centre).toPoint());
        }
        // One hit for each of the six sizes; a click placed by a stale geometry could miss.
        QCOMPARE(c.clicks, 6);
        const qreal other = wideFrom > 0 ? 0.0 : 1040.0;
        MacScaled::setWideFrom(*c.root, other);
        // The geometry must be right as soon as the threshold changes, without a resize; the
        // content's own size may follow through the event loop. At 1600 x 1000 the content width
        // moves between 820 and about 1376.
        QCOMPARE(mac.scaledGeometry(), macScaledGeometry(QSizeF(1600, 1000), other));
        QTRY_COMPARE(c.root->size(), mac.scaledGeometry().contentSize.toSize());
    }

    // A dialog opened from the content shows scaled over it; while modal it takes the clicks
    // and the content behind it gets none.
    void dialogFromContent_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modal") << true;
        QTest::newRow("modeless") << false;
    }

    void dialogFromContent()
    {
        QFETCH(bool, modal);
        Content c;
        build(c);
        MacScaled mac(c.root);
        mac.resize(1000, 1290);
        QVERIFY(showActive(mac));
        // The box lives on the stack yet has a parent in the content. Declared after mac, it is
        // destroyed first and leaves its parent; the other way round, the parent would delete a
        // stack object.
        QMessageBox box(QMessageBox::Information, "Titlu", "Mesaj", QMessageBox::Ok, c.button);
        box.setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
        box.show();
        QTRY_VERIFY(box.isVisible());
        QWindow* win = mac.windowHandle();
        const QPointF buttonCentre = QRectF(c.button->rect()).center();
        QTest::mouseClick(win, Qt::LeftButton, {}, mac.mapFromContent(c.button, buttonCentre).toPoint());
        QCOMPARE(c.clicks, modal ? 0 : 1);

        QAbstractButton* ok = box.button(QMessageBox::Ok);
        const QRectF okOnScreen(mac.mapFromContent(ok, QPointF(0, 0)), mac.mapFromContent(ok, QPointF(ok->width(), ok->height())));
        // 1290 / 860 is 1.5, so the dialog has to take the same scale as the content.
        QCOMPARE(okOnScreen.size(), QSizeF(ok->size()) * 1.5);
        QVERIFY(QRectF(mac.rect()).contains(okOnScreen));
        QTest::mouseClick(win, Qt::LeftButton, {}, okOnScreen.center().toPoint());
        QTRY_VERIFY(!box.isVisible());
        QCOMPARE(box.clickedButton(), ok);
    }

    void replacesContent()
    {
        Content first;
        build(first);
        MacScaled mac(first.root);
        mac.resize(1000, 1290);
        QVERIFY(showActive(mac));
        QPointer<QWidget> old = first.root;

        Content second;
        build(second);
        mac.setContent(second.root);
        // No event loop runs between the two lines, so the old content must be deleted within
        // setContent, not later. The pointers in first dangle from here on.
        QVERIFY(old.isNull());
        QCOMPARE(mac.content(), second.root);
        QCOMPARE(second.root->size(), macScaledGeometry(QSizeF(1000, 1290)).contentSize.toSize());
        QTest::keyClick(mac.windowHandle(), 'x');
        QCOMPARE(second.edit->text(), QString("x"));
    }

    // A control with the keyboard that goes (a screen that closes itself from its "Gata", the
    // control the keyboard returns to rebuilt meanwhile, a card column rebuilt under it) leaves
    // the keyboard on a visible control inside the content, not on the hosting view alone:
    // Tab and typing go on without a click.
    void keyboardStaysInTheContent_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("screen closes itself") << u"close"_s;
        QTest::newRow("screen closes, control below rebuilt") << u"closeRebuilt"_s;
        QTest::newRow("focused control deleted") << u"delete"_s;
        QTest::newRow("focused control hidden") << u"hide"_s;
    }
    void keyboardStaysInTheContent()
    {
        QFETCH(QString, change);
        auto* root = new QWidget;
        auto* rootColumn = new QVBoxLayout(root);
        auto* field = new QLineEdit(root);
        auto* row = new QPushButton(u"Ioana Marin"_s, root);
        auto* after = new QPushButton(u"Ana Pop"_s, root);
        rootColumn->addWidget(field);
        rootColumn->addWidget(row);
        rootColumn->addWidget(after);
        rootColumn->addStretch(1);
        // The three controls form the stack's root page; with three, another one is left for Tab
        // to reach after row is gone.
        auto* stack = new NavigationStack(root);
        MacScaled mac(stack);
        mac.resize(420, 800);
        QVERIFY(showActive(mac));
        QWindow* win = mac.windowHandle();
        row->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(row->hasFocus());

        // Turns null when its control is deleted but not when it is hidden, hence the two-part
        // wait further down.
        QPointer<QPushButton> gone;
        if (change.startsWith(u"close")) {
            auto* screen = new QWidget;
            auto* done = new QPushButton(u"Gata"_s, screen);
            (new QVBoxLayout(screen))->addWidget(done);
            // The clicked button is a child of the screen, so deletion is put off until its signal
            // has been handled.
            QObject::connect(done, &QPushButton::clicked, screen, &QObject::deleteLater);
            stack->push(screen, u"Sesiune"_s, true);
            QTRY_VERIFY(done->hasFocus());
            // Deletes the control that had the keyboard before the push, so the stack cannot
            // simply return to it.
            if (change == u"closeRebuilt")
                delete row;
            gone = done;
        } else {
            gone = row;
        }
        if (change == u"delete")
            delete row;
        else if (change == u"hide")
            row->hide();
        else
            QTest::keyClick(win, Qt::Key_Space);
        QTRY_VERIFY(gone.isNull() || !gone->isVisible());
        QTest::qWait(20);
        // Without a focus item in the scene, keys would stop at the hosting view even if a widget
        // inside still counted as focused.
        QVERIFY(mac.view()->scene()->focusItem());
        QWidget* now = stack->focusWidget();
        QVERIFY(now && now->isVisible() && stack->isAncestorOf(now));
        QVERIFY(now->focusPolicy() & Qt::TabFocus);
        // Only here does the earlier control still exist and show, so the keyboard must return to
        // exactly that one; the other cases accept any visible control that takes Tab.
        if (change == u"close")
            QCOMPARE(now, static_cast<QWidget*>(row));
        QTest::keyClick(win, Qt::Key_Tab);
        QVERIFY(stack->focusWidget() && stack->focusWidget() != now);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(win, 'x');
        QCOMPARE(field->text(), u"x"_s);
    }
};

QTEST_MAIN(TestMacScaled)
#include "tst_mac_scaled.moc"
