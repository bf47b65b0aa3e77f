/*
 * Asks again and again for the status of one joint workout while its banner is shown, and draws
 * the result. Showing the widget starts a run of the controller and hiding it ends the run. Within
 * a run, poll() sends a request, takes in the answer and then sets the timer that calls it again.
 * The controller reports through changed(), on which the banner reads text() and notice() back
 * from it.
 */
#include "partners/partner_banner.h"

#include "core/interface_language.h"
#include "partners/partner_widgets.h"
#include "partners/partners_operations.h"
#include "platform/haptics.h"
#include "services/services.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace ztl::partners {

BannerController::BannerController(Services& services, qint64 sharedID, std::function<void()> onPlanChanged,
                                   BannerTiming timing, QObject* parent)
    : QObject(parent), m_services(services), m_sharedID(sharedID), m_onPlanChanged(std::move(onPlanChanged)),
      m_timing(timing)
{
}

QString BannerController::text() const
{
    return m_notice ? localized(u"Partenerul a modificat antrenamentul — l-am actualizat"_s) : bannerStatusText(m_status);
}

void BannerController::start()
{
    // A second start during a run is ignored, so two poll loops can't run side by side. The run
    // object has to exist before poll(), which returns at once without it.
    if (m_run)
        return;
    m_run = new QObject(this);
    m_revisions = RevisionWatch();
    poll();
}

void BannerController::stop()
{
    // Deleting the run drops the pending poll timer, whose context it is, and clears the QPointer,
    // so start() can make a new one. The last status stays, and a notice still expires because its
    // timer hangs on the controller.
    delete m_run.data();
}

void BannerController::poll()
{
    QObject* run = m_run;
    if (!run)
        return;
    sharedStatus(m_services.api, m_sharedID, run, [this, run](Result<SharedStatus> r) {
        if (r) {
            // Compared before the move below empties the answer.
            const bool planChanged = m_revisions.changed(r->planRev);
            m_status = std::move(*r);
            if (planChanged) {
                if (m_onPlanChanged)
                    m_onPlanChanged();
                m_notice = true;
                m_services.haptics.success();
                // Each change hides the notice on its own clock; the first to expire clears it.
                QTimer::singleShot(m_timing.noticeMs, this, [this] {
                    m_notice = false;
                    emit changed();
                });
            }
            emit changed();
        }
        // Set after a failed answer too, so one error doesn't end the loop.
        QTimer::singleShot(m_timing.pollMs, Qt::PreciseTimer, run, [this] { poll(); });
    });
}

SharedPartnerBanner::SharedPartnerBanner(Services& services, qint64 sharedID, std::function<void()> onPlanChanged,
                                         BannerTiming timing, QWidget* parent)
    : QWidget(parent), m_controller(new BannerController(services, sharedID, std::move(onPlanChanged), timing, this)),
      m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    setObjectName(u"SharedPartnerBanner"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    m_icon->setPixmap(Icons::pixmap(u"person.2.fill", Color::ztlInfo(), 18, devicePixelRatioF()));
    m_text->setObjectName(u"bannerText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    connect(m_controller, &BannerController::changed, this, &SharedPartnerBanner::render);
    connect(&Theme::instance(), &Theme::appearanceChanged, this, [this] {
        // The pixmap has its colour baked in, so a new appearance needs a new one; the background
        // picks its colour on each paint.
        m_icon->setPixmap(Icons::pixmap(u"person.2.fill", Color::ztlInfo(), 18, devicePixelRatioF()));
        update();
    });
    render();
}

void SharedPartnerBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_controller->start();
}

void SharedPartnerBanner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_controller->stop();
}

void SharedPartnerBanner::render()
{
    m_text->setText(m_controller->text());
    // The label repaints itself, but the tint behind it is painted by this widget and depends on
    // the notice.
    update();
}

void SharedPartnerBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_controller->notice() ? Color::ztlSuccess() : Color::ztlAccent();
    fill.setAlphaF(m_controller->notice() ? 0.2f : 0.12f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, fill);
}

QWidget* makePartnerBanner(Services& services, qint64 sharedID, std::function<void()> onPlanChanged, QWidget* parent)
{
    return new SharedPartnerBanner(services, sharedID, std::move(onPlanChanged), {}, parent);
}

} // namespace ztl::partners
