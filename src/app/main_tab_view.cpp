#include "app/main_tab_view.h"

#include "api/auth_store.h"
#include "api/strings_store.h"
#include "app/mode_switch_cards.h"
#include "clients/trainer_clients_view.h"
#include "exercises/trainer_exercises_view.h"
#include "health/health_imports.h"
#include "home/dashboard_view.h"
#include "notifications/notifications_texts.h"
#include "notifications/notifications_view.h"
#include "planning/trainer_workouts_view.h"
#include "profile/profile_view.h"
#include "progress/progress_tab_view.h"
#include "ui/accessible_parts.h"
#include "ui/navigation_stack.h"
#include "core/interface_language.h"
#include "platform/broadcasts.h"
#include "ui/mac_scaled.h"
#include "ui/tab_view.h"
#include "ui/theme.h"
#include "workouts/workouts_tab_view.h"

#include <QGuiApplication>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The profile with its own stack: the partners row pushes the partners screen over it.
QWidget* profileStack(Services& c)
{
    auto* stack = new NavigationStack(new ProfileView(c));
    stack->setObjectName(u"profileStack"_s);
    return stack;
}

} // namespace

MainTabView::MainTabView(Services& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"MainTabView"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();

    connect(&m_context.auth, &AuthStore::sessionChanged, this, [this] {
        if (m_context.auth.isClientSide() != m_clientTabs)
            build();
    });
    m_context.broadcasts.observe(broadcast::goToProgress, this, [this] {
        if (m_clientTabs)
            selectTab(2);
    });
    m_context.broadcasts.observe(broadcast::goToNotifications, this, [this] {
        if (m_clientTabs)
            selectTab(3);
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (m_clientTabs && state == Qt::ApplicationActive)
                syncHealthAndStrings();
        });
    }
}

void MainTabView::build()
{
    // A mode card that had the focus goes with the tabs it sits in: the focus moves to the new
    // bar, or the keyboard would be left with none. So does a keyboard already left with none
    // (the profile's mode button is disabled while its request runs, and Qt drops the focus).
    QWidget* focused = window()->focusWidget();
    const bool hadFocus = m_tabs && (!focused || m_tabs->isAncestorOf(focused));
    const bool modeChanged = m_tabs != nullptr;
    delete m_tabs;
    m_clientTabs = m_context.auth.isClientSide();
    m_syncedOnShow = false;
    m_tabs = new TabView(this);
    m_tabs->setObjectName(m_clientTabs ? u"clientTabs"_s : u"trainerTabs"_s);

    auto add = [this](QWidget* screen, const QString& title, const QString& symbol) {
        m_tabs->addTab(screen, localized(title), symbol);
    };
    Services& c = m_context;
    // The tab's badge follows the list's unread count. A partner's notification pushes the
    // partners' hub on the tab's own stack.
    auto addNotifications = [this, &c, add] {
        auto* list = new NotificationsView(c);
        auto* stack = new NavigationStack(list);
        stack->setObjectName(u"notificationsStack"_s);
        const int index = m_tabs->count();
        add(stack, u"Notificări"_s, u"bell.fill"_s);
        connect(list, &NotificationsView::unreadCountChanged, m_tabs, [this, index](qsizetype unread) {
            m_tabs->setBadge(index, unread > 0 ? QString::number(unread) : QString(), notificationsName(unread));
        });
    };
    if (m_clientTabs) {
        add(new DashboardView(c), u"Acasă"_s, u"house.fill"_s);
        auto* workouts = new WorkoutsTabView(c);
        workouts->setModeSwitch(modeSwitchHeader(c, workouts));
        add(workouts, u"Antrenamente"_s, u"dumbbell.fill"_s);
        add(new ProgressTabView(c), u"Progres"_s, u"chart.line.uptrend.xyaxis"_s);
        addNotifications();
        add(profileStack(c), u"Profil"_s, u"person.crop.circle.fill"_s);
    } else {
        auto* clients = new NavigationStack(new TrainerClientsView(c));
        clients->setObjectName(u"trainerClientsStack"_s);
        add(clients, u"Clienți"_s, u"person.2.fill"_s);
        auto* workouts = new TrainerWorkoutsView(c);
        workouts->setHeader(modeSwitchHeader(c, workouts));
        auto* stack = new NavigationStack(workouts);
        stack->setObjectName(u"trainerWorkoutsStack"_s);
        add(stack, u"Antrenamente"_s, u"dumbbell.fill"_s);
        add(new TrainerExercisesView(c), u"Exerciții"_s, u"books.vertical.fill"_s);
        addNotifications();
        add(profileStack(c), u"Profil"_s, u"person.crop.circle.fill"_s);
    }
    // The sidebar is the trainer's: the client tabs keep their bar at every width.
    m_tabs->setSidebarAdaptable(!m_clientTabs);
    MacScaled::setWideFrom(*this, m_clientTabs ? 0 : TabView::sidebarFrom);
    layout()->addWidget(m_tabs);
    // Every tab has changed, and the keyboard hears only the tab it lands on: said with it, as
    // the new tabs' building floods the reader.
    const QString outcome = modeChanged ? localized(m_clientTabs ? u"Mod personal activ"_s : u"Mod antrenor activ"_s) : QString();
    if (hadFocus) {
        // A child added to a shown widget shows only after the event loop: a focus given before
        // reaches no one and tells the screen reader nothing.
        if (isVisible())
            m_tabs->show();
        QWidget* landing = m_tabs->tabButton(m_tabs->currentIndex());
        sayWithFocus(*this, outcome, landing);
        landing->setFocus(Qt::OtherFocusReason);
    } else {
        announce(*this, outcome);
    }
    if (m_clientTabs && isVisible()) {
        m_syncedOnShow = true;
        syncHealthAndStrings();
    }
}

void MainTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_clientTabs && !m_syncedOnShow) {
        m_syncedOnShow = true;
        syncHealthAndStrings();
    }
}

void MainTabView::selectTab(int tag)
{
    if (tag >= 0 && tag < m_tabs->count())
        m_tabs->setCurrentIndex(tag);
}

void MainTabView::syncHealthAndStrings()
{
    emit syncStarted();
    // The weights, then the workouts, then the server strings; the imports end at once while
    // the store is unavailable (as on this desktop) or not connected.
    const std::optional<User>& user = m_context.auth.user();
    if (!user) {
        StringsStore::refresh(m_context.api);
        return;
    }
    const qint64 userID = user->id;
    health::importBodyMeasurements(m_context, userID, this, [this, userID] {
        health::importWorkouts(m_context, userID, this, [this] { StringsStore::refresh(m_context.api); });
    });
}

} // namespace ztl
