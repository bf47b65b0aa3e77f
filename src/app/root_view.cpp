#include "app/root_view.h"

#include "app/first_frame.h"
#include "app/login_view.h"
#include "app/main_tab_view.h"
#include "app/splash_view.h"
#include "core/interface_language.h"
#include "platform/broadcasts.h"
#include "platform/preference_keys.h"
#include "ui/busy_indicator.h"
#include "ui/mac_scaled.h"
#include "ui/tab_view.h"
#include "ui/theme.h"

#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

std::atomic<bool> g_splashDecided{false};

constexpr int kSplashMinimumMs = 2400;
constexpr int kSplashMinimumReducedMs = 400;
constexpr int kSplashPollMs = 100;
constexpr int kSplashMaxPolls = 26;
constexpr int kSplashFadeMs = 350;

// `unstyled`: before the style sheet, as the first frame of a start without a splash; the text
// takes its colour from the palette, so the look stays when the styled view replaces it.
QWidget* connectingView(bool unstyled = false)
{
    auto* view = new QWidget;
    view->setObjectName(u"ConnectingView"_s);
    auto* layout = new QVBoxLayout(view);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto* busy = new BusyIndicator(36, view);
    layout->addWidget(busy, 0, Qt::AlignHCenter);
    auto* text = new QLabel(localized(u"Se conectează…"_s), view);
    text->setTextFormat(Qt::PlainText);
    text->setFont(Theme::font(TextStyle::Body));
    Theme::setStyleRole(*text, StyleRole::Secondary);
    if (unstyled) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, themeColor(ThemeColor::TextSecondary).resolve());
        text->setPalette(palette);
    }
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return view;
}

} // namespace

RootView::RootView(Services& context, SecretStore& secrets, RootServices services, QWidget* parent)
    : QWidget(parent), m_context(context), m_secrets(secrets), m_services(std::move(services))
{
    setObjectName(u"RootView"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_services.deferToFirstFrame)
        buildContent();

    m_updateCheck.setSingleShot(true);
    m_updateCheck.setInterval(updateCheckDelayMs);
    connect(&m_updateCheck, &QTimer::timeout, this, [this] {
        if (m_services.checkUpdate)
            m_services.checkUpdate(window());
    });

    // Queued: the change may come from inside the content being replaced (a sign-in's
    // completion, the language menu), which must not be deleted under its own feet.
    connect(&m_context.auth, &AuthStore::stateChanged, this, &RootView::onStateChanged, Qt::QueuedConnection);
    connect(
        &m_context.prefs, &Preferences::changed, this,
        [this](const QString& name) {
            if (name == prefs::appLanguage.name)
                rebuild();
        },
        Qt::QueuedConnection);
    m_context.broadcasts.observe(broadcast::pushTokenReady, this, [this] {
        if (m_context.auth.state() == AuthStore::State::LoggedIn && m_services.uploadPendingToken)
            m_services.uploadPendingToken();
    });
    decideSplash();
    // Without a splash the first frame is the connecting view alone: the scaling host and the
    // style sheet's polish come with the content, right after it.
    if (m_services.deferToFirstFrame && !m_splash) {
        m_standIn = connectingView(true);
        layout->addWidget(m_standIn);
    }
}

RootView::~RootView() = default;

void RootView::resetSplashDecisionForTesting()
{
    g_splashDecided = false;
}

QWidget* RootView::content() const
{
    return m_scaled ? m_scaled->content() : m_standIn.data();
}

void RootView::buildContent()
{
    if (m_scaled)
        return;
    delete m_standIn;
    m_scaled = new MacScaled(makeContent(), this);
    layout()->addWidget(m_scaled);
    // The stand-in takes no focus, so the window may hold none: without it the first keys typed
    // before a click would be lost.
    if (!window()->focusWidget())
        m_scaled->setFocus(Qt::OtherFocusReason);
    if (m_splash)
        m_splash->raise(); // a new child would lie over it
}

// The keyboard's focus, when it was in the content that goes (the sign-in form after signing
// in), would go with it and leave the window without any: the first keys would be lost. The new
// content takes it where a user starts, on the tab bar's current tab, unless it placed it itself
// (the sign-in form on its e-mail field).
void RootView::replaceContent()
{
    m_scaled->setContent(makeContent());
    // The content is a window of its own inside the scaling view: its focus is its own. The tabs
    // start on the tab bar whatever their first screen holds.
    if (auto* main = qobject_cast<MainTabView*>(content()); main && main->tabs()->count() > 0)
        main->tabs()->tabButton(main->tabs()->currentIndex())->setFocus(Qt::OtherFocusReason);
    if (!window()->focusWidget())
        m_scaled->setFocus(Qt::OtherFocusReason);
}

QWidget* RootView::makeContent()
{
    switch (m_context.auth.state()) {
    case AuthStore::State::Loading:
        return connectingView();
    case AuthStore::State::LoggedOut:
        return new LoginView(m_context);
    case AuthStore::State::LoggedIn:
        return new MainTabView(m_context);
    }
    return connectingView();
}

void RootView::rebuild()
{
    if (!m_scaled)
        return; // built later, for the state of then
    replaceContent();
    if (m_shown)
        onContentShown();
}

void RootView::onStateChanged(AuthStore::State state)
{
    if (m_scaled)
        replaceContent();
    if (state == AuthStore::State::LoggedIn && m_services.uploadPendingToken)
        m_services.uploadPendingToken();
}

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (m_context.auth.state() == AuthStore::State::LoggedIn && m_services.uploadPendingToken)
        m_services.uploadPendingToken();
    onContentShown();
}

// Each time the content comes on screen: after start and after each change of language.
void RootView::onContentShown()
{
    if (m_services.configureWindow)
        m_services.configureWindow(window());
    m_updateCheck.start();
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_splash)
        m_splash->setGeometry(rect());
}

// Splash

// Due by the time of the last one: shown at once, in the first frame. Otherwise only the stored
// credentials can tell, and the keyring is asked once the first frame is out, so its answer
// never holds that frame back.
void RootView::decideSplash()
{
    if (g_splashDecided.exchange(true))
        return;
    if (SplashView::dueByTime(m_context.prefs))
        return runSplash();
    firstFrame::after(window(), this, [this] {
        QPointer<RootView> self(this);
        SplashView::shouldShow(m_secrets, m_context.prefs, this, [self](bool due) {
            if (self && due)
                self->runSplash();
        });
    });
}

void RootView::runSplash()
{
    m_splash = new SplashView(m_services.reduceMotion, this);
    m_splash->setGeometry(rect());
    m_splash->show();
    m_splash->raise();
    // Writing the preferences goes to disk on the next event-loop turn: at start, after the frame.
    const double shownAt = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const auto writeDown = [this, shownAt] { m_context.prefs.set(prefs::lastSplashAt, shownAt); };
    if (m_services.deferToFirstFrame)
        firstFrame::after(window(), this, writeDown);
    else
        writeDown();
    const int minimum = m_services.reduceMotion ? kSplashMinimumReducedMs : kSplashMinimumMs;
    QTimer::singleShot(minimum, this, [this] { pollSplash(0); });
}

// Leaves once the session restore is done, at the latest after the 26th poll.
void RootView::pollSplash(int polls)
{
    if (m_context.auth.state() != AuthStore::State::Loading || polls == kSplashMaxPolls)
        return hideSplash();
    QTimer::singleShot(kSplashPollMs, this, [this, polls] { pollSplash(polls + 1); });
}

void RootView::hideSplash()
{
    if (!m_splash)
        return;
    auto* effect = new QGraphicsOpacityEffect(m_splash);
    m_splash->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", m_splash);
    fade->setDuration(kSplashFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QPropertyAnimation::finished, m_splash, &QObject::deleteLater);
    fade->start();
}

} // namespace ztl
