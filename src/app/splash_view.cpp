#include "app/splash_view.h"

#include "api/stored_credentials.h"
#include "core/interface_language.h"
#include "platform/preference_keys.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

const QColor kBackground = QColor::fromRgbF(0.059f, 0.09f, 0.165f);
const QColor kRing = QColor::fromRgbF(0.22f, 0.74f, 0.97f);
const QColor kTagline = QColor::fromRgbF(0.58f, 0.64f, 0.72f);
constexpr double kAnimationEnd = 1.3;

// Progress 0..1 of an ease-out animation of `duration` seconds that starts after `delay`.
double easeOut(double t, double duration, double delay = 0)
{
    const double x = std::clamp((t - delay) / duration, 0.0, 1.0);
    return 1 - (1 - x) * (1 - x) * (1 - x);
}

// A damped spring settling from 1 to 0 (response 0.7 s, damping fraction 0.45).
double springOffset(double t)
{
    constexpr double response = 0.7;
    constexpr double damping = 0.45;
    const double omega = 2 * M_PI / response;
    const double omegaD = omega * std::sqrt(1 - damping * damping);
    return std::exp(-damping * omega * t) * std::cos(omegaD * t);
}

} // namespace

SplashView::SplashView(bool reduceMotion, QWidget* parent) : QWidget(parent), m_reduceMotion(reduceMotion)
{
    setObjectName(u"SplashView"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        update();
        if (elapsed() > kAnimationEnd)
            m_frames.stop();
    });
}

bool SplashView::dueByTime(Preferences& prefs)
{
    return dueAfter(prefs.get(prefs::lastSplashAt), QDateTime::currentMSecsSinceEpoch() / 1000.0);
}

void SplashView::shouldShow(SecretStore& secrets, Preferences& prefs, QObject* context, std::function<void(bool)> done)
{
    if (dueByTime(prefs))
        return done(true);
    StoredCredentials::load(secrets, context, [&prefs, done](std::optional<StoredCredentials> stored) {
        done(!stored || dueByTime(prefs));
    });
}

double SplashView::elapsed() const
{
    if (m_reduceMotion)
        return kAnimationEnd;
    return m_clock.isValid() ? m_clock.elapsed() / 1000.0 : 0.0;
}

void SplashView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_reduceMotion && !m_clock.isValid())
        m_frames.start();
}

void SplashView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBackground);

    // The animation starts with its first frame on screen: that frame is the one at 0, which
    // draws neither the logo nor the texts (a clock started at show had the first frame draw a
    // faint logo, and load the icon font for it).
    const double t = elapsed();
    if (!m_clock.isValid())
        m_clock.start();
    const double logoIn = easeOut(t, 0.4);
    const double lift = m_reduceMotion ? 0.0 : springOffset(t);
    const double ring = m_reduceMotion ? 1.0 : easeOut(t, 1.0, 0.2);
    const double textIn = easeOut(t, 0.4, 0.55);
    const double tagIn = easeOut(t, 0.4, 0.75);

    const QFont nameFont = [] {
        QFont f = Theme::font(TextStyle::LargeTitle, QFont::Black);
        return f;
    }();
    const QFont tagFont = Theme::font(TextStyle::Subheadline);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int tagHeight = QFontMetrics(tagFont).height();
    const int stack = 170 + 10 + nameHeight + 10 + tagHeight;
    const QPointF centre(width() / 2.0, (height() - stack) / 2.0 + 85);

    // The ring grows from 0.8 to 1.9 while fading from 0.55 to 0.
    p.save();
    p.setOpacity(0.55 * (1 - ring));
    p.setPen(QPen(kRing, 3));
    const double ringSize = 118 * (0.8 + 1.1 * ring);
    p.drawEllipse(centre, ringSize / 2, ringSize / 2);
    p.restore();

    // The logo: a rounded tile with the dumbbell, drawn here rather than taken from an asset.
    // At opacity 0 (the first frame) it draws nothing: skipped, so the icon font waits.
    if (logoIn > 0) {
        p.save();
        p.setOpacity(logoIn);
        p.translate(centre.x(), centre.y() - 14 * lift);
        p.scale(0.6 + 0.4 * logoIn, 0.6 + 0.4 * logoIn);
        const QRectF tile(-56, -56, 112, 112);
        QPainterPath path;
        path.addRoundedRect(tile, 26, 26);
        QLinearGradient fill(tile.topLeft(), tile.bottomRight());
        fill.setColorAt(0, QColor(0x3B, 0x82, 0xF6));
        fill.setColorAt(1, QColor(0x1F, 0x3F, 0x8A));
        p.fillPath(path, fill);
        const QPixmap mark = Icons::pixmap(u"dumbbell.fill"_s, Qt::white, 64, devicePixelRatioF());
        p.drawPixmap(QPointF(-32, -32), mark);
        p.restore();
    }

    // Text at opacity 0 draws nothing: skipped, the first frames do not shape it.
    const double top = centre.y() + 85 + 10;
    if (textIn > 0) {
        p.save();
        p.setOpacity(textIn);
        p.setFont(nameFont);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, top + 10 * (1 - textIn), width(), nameHeight), Qt::AlignCenter, localized(u"Zentrel"_s));
        p.restore();
    }
    if (tagIn > 0) {
        p.save();
        p.setOpacity(tagIn);
        p.setFont(tagFont);
        p.setPen(kTagline);
        p.drawText(QRectF(0, top + nameHeight + 10, width(), tagHeight), Qt::AlignCenter,
                   localized(u"Tu te antrenezi. Noi ținem progresul."_s));
        p.restore();
    }
}

} // namespace ztl
