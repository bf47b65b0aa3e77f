/*
 * Builds the free workout's empty state from two cards stacked in a column and passes the clicks
 * on their two buttons on as signals, deciding nothing itself. The hero card and its small
 * pictures are painted by hand in paintEvent with ordinary labels laid out on top, so the painted
 * geometry and the layout's margins have to agree. The start card takes its look from Theme roles
 * instead. After construction setAdding is the one method that changes the screen.
 */
#include "free_workout/free_start_screen.h"

#include "core/interface_language.h"
#include "ui/busy_indicator.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QColor withAlpha(QColor c, qreal a)
{
    // The old alpha is replaced, not multiplied; the colour came in by value, so the caller's own
    // stays as it was.
    c.setAlphaF(float(a));
    return c;
}

// The application's small pictures, drawn from the symbol font: a symbol on a tinted square.
QLabel* badge(const QString& symbol, const QColor& color, QWidget* parent, int size = 22)
{
    auto* l = new QLabel(parent);
    // Rendered at the parent's pixel ratio, so the symbol stays sharp on a high-density screen.
    l->setPixmap(Icons::pixmap(symbol, color, size, parent->devicePixelRatioF()));
    return l;
}

// The hero illustration: a dumbbell over two rings, in the card's light blue.
class HeroArt : public QWidget {
public:
    using QWidget::QWidget;
    // Room for the outer ring: radius 42 and half a pen of 2 reach 43 from the centre, 86 of the
    // 96 pixels.
    QSize sizeHint() const override { return {96, 96}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        for (int i = 0; i < 2; ++i) {
            // The inner ring (i = 0) has radius 30 and alpha 0.35, the outer one radius 42 and
            // alpha 0.20.
            p.setPen(QPen(withAlpha(Color::heroHighlight(), 0.35 - 0.15 * i), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 30.0 + 12 * i, 30.0 + 12 * i);
        }
        p.save();
        // With the origin at the centre the dumbbell can be drawn level and symmetric around 0,
        // and tilted as a whole; the negative angle turns it counter-clockwise.
        p.translate(c);
        p.rotate(-30);
        p.setPen(Qt::NoPen);
        p.setBrush(Color::heroHighlight());
        p.drawRoundedRect(QRectF(-26, -3, 52, 6), 3, 3);
        // Mirrored plates: for side 1 the large one covers x from 17 to 27 and the small one from
        // 27 to 33, so they touch, and the bar's end at 26 disappears under the large plate.
        for (int side : {-1, 1}) {
            p.drawRoundedRect(QRectF(side * 22 - 5, -14, 10, 28), 3, 3);
            p.drawRoundedRect(QRectF(side * 30 - 3, -9, 6, 18), 2, 2);
        }
        p.restore();
    }
};

// The two step pictures without a symbol of their own: stacked layers and a target.
class StepArt : public QWidget {
public:
    enum Kind { Layers, Target };
    // The size is fixed because paintEvent draws in absolute coordinates around the centre (11,
    // 11).
    StepArt(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(withAlpha(Color::onFill(), 0.72), 1.8));
        p.setBrush(Qt::NoBrush);
        if (m_kind == Target) {
            for (qreal r : {9.0, 5.5, 2.0})
                p.drawEllipse(QPointF(11, 11), r, r);
            return;
        }
        for (int i = 0; i < 3; ++i) {
            // y is 5, 10 and 15, so the layers run from 2 down to 20 and stay inside the 22
            // pixels; each is 8 high but only 5 below the last, which makes them overlap like a
            // stack.
            const qreal y = 5 + 5 * i;
            p.drawPolygon(QPolygonF{QPointF(11, y - 3), QPointF(20, y + 1), QPointF(11, y + 5), QPointF(2, y + 1)});
        }
    }

private:
    Kind m_kind;
};

// The card paints its gradient, the strip at the bottom and the square behind the badge itself;
// the constructor only lays out the children that lie over them.
class HeroCard : public QWidget {
public:
    explicit HeroCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(u"heroCard"_s);
        auto* column = new QVBoxLayout(this);
        // No bottom margin, since the painted strip reaches the card's lower edge; the strip's own
        // layout keeps its distance.
        column->setContentsMargins(18, 18, 18, 0);
        column->setSpacing(14);
        auto* top = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(8);
        auto* mark = badge(u"bolt.fill"_s, Color::heroHighlight(), this);
        mark->setFixedSize(34, 34);
        mark->setAlignment(Qt::AlignCenter);
        // paintEvent finds the label by this name to draw the tinted square behind it, so the two
        // names must stay the same.
        mark->setObjectName(u"heroBadge"_s);
        texts->addWidget(mark);
        auto* title = plainTextLabel(localized(u"Antrenament liber"_s), TextStyle::Title2, this, QFont::Bold);
        onNavy(*title, 1.0);
        texts->addWidget(title);
        auto* text = plainTextLabel(
            localized(u"Creează-ți antrenamentul pe loc, adaugă exerciții, seturi și repetări, în ritmul tău."_s),
            TextStyle::Subheadline, this);
        text->setWordWrap(true);
        onNavy(*text, 0.72);
        texts->addWidget(text);
        // The stretch gives spare width to the texts, while the picture stays at the top however
        // many lines they wrap to.
        top->addLayout(texts, 1);
        top->addWidget(new HeroArt(this), 0, Qt::AlignTop);
        column->addLayout(top);
        auto* strip = new QHBoxLayout;
        strip->setContentsMargins(0, 10, 0, 12);
        const QString captions[] = {u"Alegi exercițiile"_s, u"Îl construiești pe loc"_s, u"Îl finalizezi când vrei"_s};
        for (int i = 0; i < 3; ++i) {
            const QString& caption = captions[i];
            auto* item = new QVBoxLayout;
            // The cast gives both branches a common type: a QLabel pointer and a StepArt pointer
            // have none that the conditional operator finds by itself.
            QWidget* icon = i == 0 ? static_cast<QWidget*>(badge(u"dumbbell.fill"_s, withAlpha(Color::onFill(), 0.72), this, 20))
                                   : new StepArt(i == 1 ? StepArt::Layers : StepArt::Target, this);
            item->addWidget(icon, 0, Qt::AlignHCenter);
            auto* label = plainTextLabel(localized(caption), TextStyle::Caption, this);
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
            onNavy(*label, 0.72);
            item->addWidget(label);
            // Equal stretch for the three steps, to go with the rules that paintEvent draws at the
            // thirds of the width.
            strip->addLayout(item, 1);
        }
        column->addLayout(strip);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so the border's pen of width 1, centred on the outline, falls
        // inside the widget instead of being half cut off.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(r, 18, 18);
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, Color::heroLeading());
        g.setColorAt(1, Color::heroTrailing());
        p.fillPath(shape, g);
        // The strip of the three steps, in the darker colour, with its rules.
        const qreal stripTop = r.bottom() - 74;
        p.save();
        // The strip is a plain rectangle; without the clip its square corners would stick out of
        // the card's rounded ones.
        p.setClipPath(shape);
        p.fillRect(QRectF(r.left(), stripTop, r.width(), 74), Color::heroTrailing());
        p.setPen(QPen(withAlpha(Color::onFill(), 0.12), 1));
        for (int i = 1; i < 3; ++i) {
            // Rules at one and two thirds: a widget 301 wide gives r a width of 300 from 0.5, and
            // so 100.5 and 200.5.
            const qreal x = r.left() + r.width() * i / 3;
            p.drawLine(QPointF(x, stripTop + 12), QPointF(x, r.bottom() - 12));
        }
        // Lifts the clip before the border is drawn, as it would cut off the outer half of the
        // line.
        p.restore();
        p.setPen(QPen(withAlpha(Color::ztlAccent(), 0.35), 1));
        p.drawPath(shape);
        // The badge's tinted square.
        if (auto* mark = findChild<QLabel*>(u"heroBadge"_s)) {
            // The label is a direct child, so its geometry is already in the card's coordinates,
            // and it draws after its parent, which leaves the symbol on top of the square.
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(Color::heroHighlight(), 0.18));
            p.drawRoundedRect(QRectF(mark->geometry()), 8, 8);
        }
    }

private:
    static void onNavy(QLabel& label, qreal opacity)
    {
        QPalette pal = label.palette();
        // Only the text role changes; the rest of the label's palette is kept.
        pal.setColor(QPalette::WindowText, withAlpha(Color::onFill(), opacity));
        label.setPalette(pal);
    }
};

} // namespace

FreeStartScreen::FreeStartScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"FreeStartScreen"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(new HeroCard(this));

    auto* start = new QWidget(this);
    start->setObjectName(u"startCard"_s);
    // Lets the style draw this plain widget's background; the hero card paints its own.
    start->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*start, StyleRole::Card);
    auto* c = new QVBoxLayout(start);
    c->setContentsMargins(18, 20, 18, 18);
    c->setSpacing(10);
    auto* mark = new QLabel(start);
    mark->setPixmap(Icons::pixmap(u"bolt.fill", Color::ztlAccent(), 30, devicePixelRatioF()));
    mark->setAlignment(Qt::AlignCenter);
    c->addWidget(mark);
    auto* title = plainTextLabel(localized(u"Niciun antrenament liber activ"_s), TextStyle::Headline, start, QFont::DemiBold);
    title->setAlignment(Qt::AlignCenter);
    c->addWidget(title);
    auto* text = plainTextLabel(
        localized(u"Alege primul exercițiu — antrenamentul se creează automat și îl finalizezi când vrei tu."_s),
        TextStyle::Subheadline, start);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    Theme::setStyleRole(*text, StyleRole::Secondary);
    c->addWidget(text);
    m_start = new QPushButton(Icons::icon(u"bolt.fill", Color::onFill(), 18), localized(u"ÎNCEPE ANTRENAMENTUL LIBER"_s), start);
    m_start->setObjectName(u"startButton"_s);
    // A child of the button and in no layout, so setAdding has to place it.
    m_spinner = new BusyIndicator(20, m_start);
    m_spinner->setObjectName(u"startSpinner"_s);
    m_spinner->hide();
    m_start->setMinimumHeight(48);
    m_start->setFont(Theme::font(TextStyle::Headline));
    Theme::setStyleRole(*m_start, StyleRole::Prominent);
    c->addWidget(m_start);
    m_repeat = new QPushButton(Icons::icon(u"arrow.clockwise", ThemeColor::Text, 18), localized(u"Repetă un antrenament anterior"_s), start);
    m_repeat->setObjectName(u"repeatButton"_s);
    m_repeat->setMinimumHeight(44);
    Theme::setStyleRole(*m_repeat, StyleRole::Tile);
    c->addWidget(m_repeat);
    column->addWidget(start);
    column->addStretch(1);
    // Clicks go straight on as this screen's signals; whoever listens decides what starting or
    // repeating means.
    connect(m_start, &QPushButton::clicked, this, &FreeStartScreen::startRequested);
    connect(m_repeat, &QPushButton::clicked, this, &FreeStartScreen::repeatRequested);
}

void FreeStartScreen::setAdding(bool adding)
{
    // A disabled button emits no clicks, so no second startRequested can come from it while one
    // exercise is on its way.
    m_start->setEnabled(!adding);
    m_start->setIcon(adding ? QIcon() : Icons::icon(u"bolt.fill", Color::onFill(), 18));
    m_spinner->setVisible(adding);
    // Placed at each call, because the button gets its real height from the layout only later than
    // the constructor: a button 48 high and a spinner 20 high give a top of 14.
    m_spinner->move(14, (m_start->height() - m_spinner->height()) / 2);
}

} // namespace ztl
