/*
 * Decides from pixels whether a card drew a keyboard focus ring: it grabs the card without focus,
 * focuses it, grabs it again and compares how many runs of the accent colour each image has. One
 * test does this for a table of card factories in light and dark, the other tells focus by mouse
 * from focus by Tab on a mode card. The forced appearance is shared by the whole process, so it is
 * reset after each test.
 */
#include "app/mode_switch_cards.h"
#include "ui/focus_ring_pixels.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "workouts/workouts_hub_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace ztl;
using namespace ztl::test;

namespace {

using Maker = std::function<QWidget*(QWidget*)>;

} // namespace

// A data column stores its values as QVariant, so the std::function type has to be a known
// metatype before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(Maker)

// Cards that paint themselves show the keyboard focus as a ring of their own, in light and
// dark, also where their border is the accent already (a selected mode card).
class TestPaintedFocus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Theme::applyTo(*qApp); }
    void cleanup() { Theme::setForcedAppearance(std::nullopt); }

    // Stores factories rather than widgets, so each row builds a fresh card inside its own window.
    // Four cards in two appearances give eight rows.
    void focusedCardPaintsItsRing_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<Appearance>("appearance");
        const std::pair<const char*, Maker> cards[] = {
            {"mode card",
             [](QWidget* p) { return new ModeCard(QStringLiteral("person.2.fill"), QStringLiteral("Clienți"),
                                                  QStringLiteral("Antrenamentele clienților"), p); }},
            {"selected mode card",
             [](QWidget* p) {
                 auto* card = new ModeCard(QStringLiteral("person.2.fill"), QStringLiteral("Clienți"),
                                           QStringLiteral("Antrenamentele clienților"), p);
                 card->setSelected(true);
                 return card;
             }},
            {"hub card",
             [](QWidget* p) { return new HubCard(QStringLiteral("list.bullet"), QStringLiteral("Antrenamentele mele"),
                                                 QStringLiteral("Toate antrenamentele"), p); }},
            {"workout row link", [](QWidget* p) { return new WorkoutRowLink(Workout{}, false, p); }},
        };
        for (const auto& [name, make] : cards) {
            QTest::addRow("%s, light", name) << make << Appearance::Light;
            QTest::addRow("%s, dark", name) << make << Appearance::Dark;
        }
    }

    void focusedCardPaintsItsRing()
    {
        QFETCH(Maker, make);
        QFETCH(Appearance, appearance);
        Theme::setForcedAppearance(appearance);
        QWidget window;
        window.setPalette(Theme::palette(appearance));
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        // Holds the focus while the plain image is taken, so that image shows the card unfocused.
        auto* other = new QLineEdit(&window);
        column->addWidget(other);
        QWidget* card = make(&window);
        column->addWidget(card);
        window.resize(360, 240);
        window.show();
        // hasFocus() is true only in the active window, so the focus steps below have to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QColor accent = themeColor(ThemeColor::Accent).resolve(appearance);
        other->setFocus(Qt::TabFocusReason);
        const QImage plain = card->grab().toImage();
        card->setFocus(Qt::TabFocusReason);
        QVERIFY(card->hasFocus());
        const QImage focused = card->grab().toImage();
        // Compared as more than before, not as more than zero: a selected card has accent runs in
        // the plain image too.
        QCOMPARE_GT(colorRunsFromLeft(focused, accent), colorRunsFromLeft(plain, accent));
    }

    // A mode card focused by a click shows its choice, not a ring; Tab then shows the ring.
    void clickedModeCardHasNoRing()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* card = new ModeCard(QStringLiteral("person.2.fill"), QStringLiteral("Clienți"),
                                  QStringLiteral("Antrenamentele clienților"), &window);
        column->addWidget(card);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QColor accent = Color::ztlAccent();
        const QImage before = card->grab().toImage();
        card->setFocus(Qt::MouseFocusReason);
        QVERIFY(card->hasFocus());
        QCOMPARE(colorRunsFromLeft(card->grab().toImage(), accent), colorRunsFromLeft(before, accent));
        // Setting the focus on a widget that already has it sends no new focus event, so the Tab
        // reason would go unnoticed without this.
        card->clearFocus();
        card->setFocus(Qt::TabFocusReason);
        QCOMPARE_GT(colorRunsFromLeft(card->grab().toImage(), accent), colorRunsFromLeft(before, accent));
    }
};

QTEST_MAIN(TestPaintedFocus)
#include "tst_painted_focus.moc"
