// Renders the theme (colours, icons, text styles, controls) in both appearances to PNG files
// for a look by eye, and checks that the installed palette and style sheet paint the surfaces
// in the theme's colours.
#include "ui/icons.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;

// Makes the enum usable as a QVariant payload, which is how QTest stores the "appearance" column
// and how QFETCH reads it back. The macro specialises a Qt template, so it stands at global scope
// with the qualified type name.
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

class Swatch : public QWidget {
public:
    // Seven swatches of 150 px and six gaps of 12 px take 1122 px, which fits the 1132 px that the
    // 1180 px gallery leaves between its margins. The height of 92 is where the second caption
    // ends (74 + 18).
    explicit Swatch(ThemeColor color) : m_color(color) { setFixedSize(150, 92); }

protected:
    // The colour is resolved at paint time rather than in the constructor, so a swatch follows the
    // appearance in force when it is drawn.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = themeColor(m_color).resolve();
        p.setPen(QPen(Color::ztlBorder(), 1));
        p.setBrush(c);
        // A 1 px pen is centred on its path, so the half pixel inset puts the outline on whole
        // pixels: the left edge covers x from 0 to 1. Without it, antialiasing would smear the
        // border over two pixels.
        p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, 52), 10, 10);
        p.setPen(Color::ztlText());
        p.setFont(Theme::font(TextStyle::Caption, QFont::DemiBold));
        p.drawText(QRect(0, 56, width(), 18), Qt::AlignLeft, themeColorName(m_color));
        p.setPen(Color::ztlTextSecondary());
        p.setFont(Theme::font(TextStyle::Caption2));
        // QColor::name() gives #RRGGBB without alpha, so a translucent theme colour shows just its
        // base value here.
        p.drawText(QRect(0, 74, width(), 18), Qt::AlignLeft, c.name().toUpper());
    }

private:
    ThemeColor m_color;
};

QLabel* label(const QString& text, TextStyle style, bool secondary = false)
{
    auto* l = new QLabel(text);
    l->setFont(Theme::font(style));
    if (secondary)
        Theme::setStyleRole(*l, StyleRole::Secondary);
    return l;
}

// Returns a widget without a parent, so the caller owns it; the layouts reparent what is added to
// them, and deleting the root frees the tree. The object names set here are what gallery() looks
// up, so renaming one breaks its pixel check.
QWidget* buildGallery()
{
    auto* root = new QWidget;
    root->setObjectName("gallery");
    root->setFixedWidth(1180);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    column->addWidget(label("Zentrel", TextStyle::LargeTitle));
    column->addWidget(label("Antrenamentele tale, mereu cu tine · ș ț ă î â Ș Ț Ă Î Â", TextStyle::Subheadline, true));

    auto* swatches = new QGridLayout;
    swatches->setHorizontalSpacing(12);
    int i = 0;
    for (ThemeColor c : allThemeColors()) {
        // Fills the grid row by row, seven to a row: index 9 lands in row 1, column 2.
        swatches->addWidget(new Swatch(c), i / 7, i % 7);
        ++i;
    }
    column->addLayout(swatches);

    auto* icons = new QGridLayout;
    icons->setHorizontalSpacing(6);
    icons->setVerticalSpacing(2);
    int n = 0;
    const auto table = Icons::table();
    for (const Icons::Symbol& s : table) {
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* glyph = new QLabel;
        // Cycles three tints so that icons are seen in more than one colour: symbol 4 gives 4 % 3
        // == 1 and takes the text colour.
        const QColor tint = n % 3 == 0 ? Color::ztlAccent() : n % 3 == 1 ? Color::ztlText() : Color::ztlInfo();
        glyph->setPixmap(Icons::pixmap(s.name, tint, 22, 1.0));
        row->addWidget(glyph);
        auto* name = label(s.name.toString(), TextStyle::Caption2, true);
        // Tooltips are not part of a grabbed image, so the material name can be read just from a
        // live widget.
        name->setToolTip(s.materialName.toString());
        row->addWidget(name, 1);
        icons->addWidget(cell, n / 6, n % 6);
        ++n;
    }
    column->addLayout(icons);

    const std::pair<TextStyle, const char*> styles[] = {
        {TextStyle::LargeTitle, "Large title 34"}, {TextStyle::Title, "Title 28"},
        {TextStyle::Title2, "Title 2 22"}, {TextStyle::Title3, "Title 3 20"},
        {TextStyle::Headline, "Headline 17 semibold"}, {TextStyle::Body, "Body 17"},
        {TextStyle::Callout, "Callout 16"}, {TextStyle::Subheadline, "Subheadline 15"},
        {TextStyle::Footnote, "Footnote 13"}, {TextStyle::Caption, "Caption 12"},
        {TextStyle::Caption2, "Caption 2 11"},
    };
    auto* texts = new QGridLayout;
    int t = 0;
    for (const auto& [style, name] : styles) {
        // The sample has Romanian letters with marks above and below, which shows clipping or
        // missing glyphs in each style. Two go to a row, so the eleventh (t = 10) sits alone in
        // row 5.
        texts->addWidget(label(QString(name) + " · Șoldul țintă, mâine în sală", style), t / 2, t % 2);
        ++t;
    }
    column->addLayout(texts);

    auto* controls = new QHBoxLayout;
    auto* plainButton = new QPushButton("Modifică");
    plainButton->setIcon(Icons::icon(u"pencil", Color::ztlText(), 18));
    controls->addWidget(plainButton);
    auto* prominent = new QPushButton("Intră în cont");
    prominent->setObjectName("prominent");
    Theme::setStyleRole(*prominent, StyleRole::Prominent);
    controls->addWidget(prominent);
    auto* destructive = new QPushButton("Șterge");
    destructive->setIcon(Icons::icon(u"trash", Color::ztlDanger(), 18));
    Theme::setStyleRole(*destructive, StyleRole::Destructive);
    controls->addWidget(destructive);
    auto* link = new QPushButton("Ai uitat parola?");
    Theme::setStyleRole(*link, StyleRole::Plain);
    controls->addWidget(link);
    auto* checked = new QPushButton("Săptămână");
    // Must come before setChecked(), which does nothing on a button that is not checkable.
    checked->setCheckable(true);
    checked->setChecked(true);
    controls->addWidget(checked);
    auto* email = new QLineEdit;
    email->setObjectName("email");
    email->setPlaceholderText("Email");
    // The stretch gives the field the width the buttons leave over.
    controls->addWidget(email, 1);
    column->addLayout(controls);

    auto* badges = new QHBoxLayout;
    for (const char* code : {"DRAFT", "SCHEDULED", "IN_PROGRESS", "COMPLETED", "CANCELLED"}) {
        const QColor c = workoutStatusColor(QString(code));
        auto* badge = label(code, TextStyle::Caption2);
        QColor soft = c;
        // An alpha of 0.15 reads back from alpha() as 38, and the sheet below takes that number on
        // the 0 to 255 scale. The text keeps the opaque colour, since c itself is not changed.
        soft.setAlphaF(0.15f);
        badge->setStyleSheet(QString("QLabel { color: %1; background-color: rgba(%2, %3, %4, %5);"
                                     " border-radius: 9px; padding: 3px 8px; }")
                                 .arg(c.name()).arg(c.red()).arg(c.green()).arg(c.blue()).arg(soft.alpha()));
        badges->addWidget(badge);
    }
    badges->addStretch(1);
    column->addLayout(badges);

    auto* card = new QWidget;
    card->setObjectName("card");
    // Has the plain widget draw its background through the style, where the card role's fill comes
    // from. That fill is what gallery() samples.
    card->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*card, StyleRole::Card);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 14, 16, 14);
    cardColumn->addWidget(label("Antrenament de forță", TextStyle::Headline));
    cardColumn->addWidget(label("Miercuri, 1 Mai 2024 · 18:05–19:10", TextStyle::Caption, true));
    column->addWidget(card);

    auto* tabs = new QTabBar;
    tabs->setObjectName("tabs");
    tabs->setIconSize(QSize(22, 22));
    const std::pair<const char*, const char*> tabItems[] = {
        {"Clienți", "person.2.fill"}, {"Antrenamente", "dumbbell.fill"}, {"Exerciții", "books.vertical.fill"},
        {"Notificări", "bell.fill"}, {"Profil", "person.crop.circle.fill"},
    };
    // The icon colour is fixed when the pixmap is made, so these tabs show the secondary tint
    // whether selected or not.
    for (const auto& [title, symbol] : tabItems)
        tabs->addTab(Icons::icon(QString(symbol), Color::ztlTextSecondary(), 22), title);
    column->addWidget(tabs);
    return root;
}

} // namespace

class TestThemeGallery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once, before the data rows, so the widgets are built with the theme already
        // installed. The cast is needed because instance() is typed as QCoreApplication.
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // mkpath() also succeeds when the directory is already there, so repeated runs pass.
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
    }

    // QTest calls this first and then runs gallery() once per row. The column names and types must
    // match the QFETCH lines there.
    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("file");
        QTest::newRow("light") << Appearance::Light << "theme-light.png";
        QTest::newRow("dark") << Appearance::Dark << "theme-dark.png";
    }

    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, file);
        // Has to precede buildGallery(): icon pixmaps and badge sheets take concrete colours while
        // the tree is built and would otherwise keep the previous row's appearance.
        Theme::setForcedAppearance(appearance);
        std::unique_ptr<QWidget> root(buildGallery());
        // The width is fixed, so this settles the height from the layout. The widget is never
        // shown; grab() renders it off screen.
        root->adjustSize();
        const QImage image = root->grab().toImage();
        const QString path = QDir(ZTL_GALLERY_DIR).filePath(file);
        // Saved before the colour checks, because a failing QCOMPARE leaves the function and the
        // image is most useful then.
        QVERIFY(image.save(path));
        qInfo("%s", qPrintable(path));

        // The point (4, 4) lies inside the 24 px margin, where nothing but the root's own
        // background is painted.
        QCOMPARE(image.pixelColor(4, 4), Color::ztlBackground(appearance));
        // Translates a point in a named widget to the root's coordinates and reads that pixel. The
        // name must exist in the tree, since the result is used at once, and the image must have
        // one pixel per logical unit.
        const auto at = [&](const char* name, int x, int y) {
            auto* w = root->findChild<QWidget*>(name);
            return image.pixelColor(w->mapTo(root.get(), QPoint(x, y)));
        };
        // The sample points sit near the top edge, above the text and in from the rounded corners.
        // For the card, y = 4 is within its 14 px top margin, so the headline cannot be hit.
        QCOMPARE(at("prominent", 20, 4), Color::ztlAccent(appearance));
        QCOMPARE(at("email", 20, 4), Color::ztlCard(appearance));
        QCOMPARE(at("card", 60, 4), Color::ztlCard(appearance));
        QCOMPARE(at("tabs", 2, 2), Color::ztlCard(appearance));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include follows because a
// Q_OBJECT class defined in a .cpp file needs its generated code compiled in the same unit.
QTEST_MAIN(TestThemeGallery)
#include "tst_theme_gallery.moc"
