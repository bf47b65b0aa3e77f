/*
 * Checks that keyboard focus adds a visible ring in the accent colour to the themed controls, in
 * light and in dark. Each data row carries a function that makes one control; Stage puts it in a
 * window beside a line edit and takes one picture with the focus elsewhere and one with the focus
 * on the control. The test then compares how many runs of accent colour each picture has at its
 * left edge. A second test calls the painting functions directly on an image, with no window
 * shown.
 */
#include "ui/focus_ring.h"
#include "ui/focus_ring_pixels.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace ztl;
using namespace ztl::test;

namespace {

using Maker = std::function<QWidget*(QWidget*)>;

QPushButton* roleButton(StyleRole role, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("Salvează"), parent);
    Theme::setStyleRole(*b, role);
    return b;
}

// The control on a window of the theme's background, beside a field that holds the focus when
// the control does not: its image is cut from the window, so a ring's gap shows the surface.
struct Stage {
    QWidget window;
    // The window owns both children and deletes them, so these pointers are only for looking at
    // them.
    QLineEdit* other = nullptr;
    QWidget* control = nullptr;

    explicit Stage(const Maker& make)
    {
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(20, 20, 20, 20);
        other = new QLineEdit(&window);
        column->addWidget(other);
        control = make(&window);
        // The alignment keeps the control at its own preferred width; without it the column would
        // stretch it across the window.
        column->addWidget(control, 0, Qt::AlignLeft);
    }

    // Moves the focus as the Tab key would and runs the pending events, so that the repaint for
    // the new focus is done before the picture is taken. Calling it changes the focus for whatever
    // follows.
    QImage shot(bool focused)
    {
        (focused ? control : static_cast<QWidget*>(other))->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // geometry() is in the parent's coordinates and fits grab() only because the control is a
        // direct child of the window.
        return window.grab(control->geometry()).toImage();
    }
};

} // namespace

// Lets Qt Test keep a Maker in a data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Maker)

class TestFocusIndicator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Theme::applyTo(*qApp); }
    // Runs after each row, also when a check has failed, so a forced appearance does not reach the
    // next test.
    void cleanup() { Theme::setForcedAppearance(std::nullopt); }

    void everyButtonRoleShowsTheFocus_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<Appearance>("appearance");
        const std::pair<const char*, Maker> controls[] = {
            {"push button", [](QWidget* p) { return new QPushButton(QStringLiteral("Salvează"), p); }},
            {"prominent", [](QWidget* p) { return roleButton(StyleRole::Prominent, p); }},
            {"capsule", [](QWidget* p) { return roleButton(StyleRole::Capsule, p); }},
            {"prominent warning", [](QWidget* p) { return roleButton(StyleRole::ProminentWarning, p); }},
            {"destructive", [](QWidget* p) { return roleButton(StyleRole::Destructive, p); }},
            {"tinted", [](QWidget* p) { return roleButton(StyleRole::Tinted, p); }},
            {"plain", [](QWidget* p) { return roleButton(StyleRole::Plain, p); }},
            {"chip", [](QWidget* p) { return roleButton(StyleRole::Chip, p); }},
            {"tile", [](QWidget* p) { return roleButton(StyleRole::Tile, p); }},
            {"segment", [](QWidget* p) { return roleButton(StyleRole::Segment, p); }},
            {"circle button",
             [](QWidget* p) {
                 auto* b = roleButton(StyleRole::CircleButton, p);
                 // roleButton gives its buttons a text; this one is tested bare, at a fixed 42 by
                 // 42.
                 b->setText(QString());
                 b->setFixedSize(42, 42);
                 return b;
             }},
            {"tool button",
             [](QWidget* p) {
                 auto* b = new QToolButton(p);
                 b->setText(QStringLiteral("Înapoi"));
                 return b;
             }},
            {"tab",
             [](QWidget* p) {
                 auto* b = new QToolButton(p);
                 b->setText(QStringLiteral("Exerciții"));
                 b->setCheckable(true);
                 Theme::setStyleRole(*b, StyleRole::Tab);
                 return b;
             }},
            {"sidebar tab, the chosen one",
             [](QWidget* p) {
                 auto* b = new QToolButton(p);
                 b->setText(QStringLiteral("Exerciții"));
                 b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                 b->setCheckable(true);
                 // Checked in both pictures, so the ring has to show on top of whatever the chosen
                 // state paints.
                 b->setChecked(true);
                 Theme::setStyleRole(*b, StyleRole::SidebarTab);
                 return b;
             }},
            {"check box", [](QWidget* p) { return new QCheckBox(QStringLiteral("Favorit"), p); }},
            {"radio button", [](QWidget* p) { return new QRadioButton(QStringLiteral("Forță"), p); }},
            {"search field",
             [](QWidget* p) {
                 auto* f = new QLineEdit(p);
                 Theme::setStyleRole(*f, StyleRole::Search);
                 f->setFixedHeight(46);
                 return f;
             }},
        };
        // Gives two rows for each control, named for instance "chip, light" and "chip, dark".
        for (const auto& [name, make] : controls) {
            QTest::addRow("%s, light", name) << make << Appearance::Light;
            QTest::addRow("%s, dark", name) << make << Appearance::Dark;
        }
    }

    // Focused, the control shows more runs of the accent colour at its edge than without the
    // focus: a ring of its own, not lost in an accent border or fill. Its size stays.
    void everyButtonRoleShowsTheFocus()
    {
        QFETCH(Maker, make);
        QFETCH(Appearance, appearance);
        // Forced appearance, palette and style sheet are set to the same value before the control
        // is made, so its colours agree with the accent looked up below.
        Theme::setForcedAppearance(appearance);
        qApp->setPalette(Theme::palette(appearance));
        qApp->setStyleSheet(Theme::styleSheet(appearance));
        Stage stage(make);
        stage.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        const QColor accent = themeColor(ThemeColor::Accent).resolve(appearance);
        const QImage plain = stage.shot(false);
        // Taken before the control gets the focus, to show that the ring does not make it grow and
        // push its neighbours.
        const QSize size = stage.control->size();
        const QImage focused = stage.shot(true);
        // Tells a control that cannot take the focus from one that takes it but draws no ring.
        QVERIFY(stage.control->hasFocus());
        QCOMPARE(stage.control->size(), size);
        // Finding the accent colour is not enough, as some controls may wear it already: one with
        // a single run unfocused needs at least two when focused.
        QCOMPARE_GT(colorRunsFromLeft(focused, accent), colorRunsFromLeft(plain, accent));
    }

    void paintedRing()
    {
        QImage image(60, 40, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so it must be filled before colours are
        // counted.
        image.fill(Qt::white);
        QWidget widget;
        {
            // The inner block ends the painter before the image is read. The widget is never shown
            // and so has no focus, and nothing may be painted.
            QPainter p(&image);
            paintFocusRingIfFocused(p, widget, QRectF(image.rect()), 10);
        }
        QCOMPARE(colorRunsFromLeft(image, Color::ztlAccent()), 0);
        {
            QPainter p(&image);
            paintFocusRing(p, QRectF(image.rect()), 10);
        }
        // The image had no run before this call, so the one counted now comes from paintFocusRing
        // alone.
        QCOMPARE(colorRunsFromLeft(image, Color::ztlAccent()), 1);
    }
};

QTEST_MAIN(TestFocusIndicator)
#include "tst_focus_indicator.moc"
