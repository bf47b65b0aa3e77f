#pragma once

// Drives the assembled application as a person does: clicks on what they can see (a button's
// text or accessible name, in the window or in the sheet on top of it), keys to the focused
// widget, waits for what they would wait for. Only the modal sheet on top takes clicks and keys
// when one is open, as on the desktop.
#include "app/root_view.h"
#include "app/zentrel_app.h"
#include "session/session_views.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/mac_scaled.h"
#include "ui/tab_view.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace ztl::test {

// How the person answers a question: a workout is finished with sets left; anything else is
// turned down (the cancel button, or the last one).
inline int finishOrTurnDown(const QList<AlertButton>& buttons)
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i].text == QStringLiteral("Finalizează oricum") || buttons[i].text == QStringLiteral("Finalizează"))
            return i;
    }
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i].role == AlertButton::Role::Cancel)
            return i;
    }
    return int(buttons.size()) - 1;
}

// Every alert answered as finishOrTurnDown does, until the responder is set again.
inline void answerAlertsAsAPerson()
{
    Alerts::setResponder([](const QString&, const QString&, const QList<AlertButton>& buttons) {
        return finishOrTurnDown(buttons);
    });
}

using namespace Qt::StringLiterals;

class JourneyDriver {
public:
    explicit JourneyDriver(ZentrelApp& app) : m_app(app) {}

    QWidget* content() const { return m_app.rootView() ? m_app.rootView()->content() : nullptr; }

    // The main tab bar: the client-side one in personal mode, else the trainer's.
    TabView* tabs() const
    {
        if (auto* t = content()->findChild<TabView*>(u"clientTabs"_s))
            return t;
        return content()->findChild<TabView*>(u"trainerTabs"_s);
    }

    // The modal sheet on top, if any: then the window behind it takes no input.
    static QDialog* sheet()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // offscreen has no window activation: the newest visible modal dialog.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                    modal = d;
            }
        }
        return qobject_cast<QDialog*>(modal);
    }

    // Where the person's input goes now: the sheet on top, else the window's content.
    QWidget* scope() const
    {
        if (QDialog* d = sheet())
            return d;
        return content();
    }

    static QString plain(QString text) { return text.remove(u'&').simplified(); }

    // Whether the person sees `w` (it and its ancestors shown, some of it inside its window).
    static bool seen(const QWidget* w)
    {
        return w && w->isVisible() && !w->visibleRegion().isEmpty();
    }

    // The visible buttons of the scope whose text or accessible name is `text` (case aside),
    // or begins with it when `prefix`.
    QList<QAbstractButton*> buttons(const QString& text, bool prefix = false) const
    {
        QList<QAbstractButton*> out;
        QWidget* s = scope();
        if (!s)
            return out;
        const QString wanted = plain(text);
        const auto matches = [&](const QString& candidate) {
            const QString c = plain(candidate);
            return prefix ? c.startsWith(wanted, Qt::CaseInsensitive) : c.compare(wanted, Qt::CaseInsensitive) == 0;
        };
        for (QAbstractButton* b : s->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && (matches(b->text()) || matches(b->accessibleName())))
                out.append(b);
        }
        return out;
    }

    // Scrolls every scroll area around `w` to show it, as a person scrolls to what they look for.
    static void reveal(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
                area->ensureWidgetVisible(w, 8, 8);
        }
        QCoreApplication::processEvents();
    }

    QAbstractButton* button(const QString& text, bool prefix = false) const
    {
        const auto found = buttons(text, prefix);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Waits for a visible, enabled button and clicks it; false (with a warning) when none came.
    bool click(const QString& text, bool prefix = false, int timeoutMs = 8000)
    {
        QAbstractButton* b = nullptr;
        (void)QTest::qWaitFor([&] {
            b = button(text, prefix);
            return b && b->isEnabled();
        }, timeoutMs);
        if (!b || !b->isEnabled()) {
            qWarning("no enabled button \"%s\" in %s", qPrintable(text), scope() ? scope()->metaObject()->className() : "nothing");
            return false;
        }
        QPointer<QAbstractButton> shown = b;
        reveal(b);
        // A reply may have built the screen anew meanwhile: the same button, where it is now.
        if (QAbstractButton* again = button(text, prefix); again && again != shown) {
            b = again;
            reveal(b);
        } else if (!shown) {
            qWarning("button \"%s\" went", qPrintable(text));
            return false;
        }
        if (!seen(b)) {
            QString chain;
            for (QWidget* w = b; w; w = w->parentWidget())
                chain += QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u' '
                         + QString::number(w->y()) + u'/' + QString::number(w->height()) + u" < "_s;
            qWarning("button \"%s\" is out of sight: %s", qPrintable(text), qPrintable(chain));
            return false;
        }
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        return true;
    }

    // Clicks a widget the journey found by what it shows (a day of a strip, a row).
    static void clickOn(QWidget* w)
    {
        // Where the person sees it: after the layouts have placed it.
        settleLayouts();
        reveal(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // A click at `at` in `w` (its middle by default) as the desktop delivers it: to the window
    // at that place, through the scaled content's scene when `w` lies in it. A widget that
    // acts on the release without taking the press works on its own but not here.
    static void clickThroughWindow(QWidget* w, std::optional<QPoint> at = {})
    {
        settleLayouts();
        reveal(w);
        const QPoint local = at.value_or(w->rect().center());
        for (QWidget* candidate : QApplication::allWidgets()) {
            auto* host = qobject_cast<MacScaled*>(candidate);
            if (!host || !host->content() || !(host->content() == w || host->content()->isAncestorOf(w)))
                continue;
            const QPoint shown = host->mapFromContent(w, local).toPoint();
            QTest::mouseClick(host->window()->windowHandle(), Qt::LeftButton, {}, host->mapTo(host->window(), shown));
            return;
        }
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), local));
    }

    // A key as the desktop delivers it: to the window in front, which hands it on to where its
    // keyboard is (through the scaled content's scene), shortcuts first.
    void keyThroughWindow(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* top = sheet() ? static_cast<QWidget*>(sheet()) : m_app.window();
        top->activateWindow();
        (void)QTest::qWaitForWindowActive(top, 1000);
        QTest::keyClick(top->windowHandle(), Qt::Key(key), modifiers);
    }

    // The widget that holds the keyboard in the scope.
    QWidget* focus() const
    {
        QWidget* s = scope();
        return s ? s->focusWidget() : nullptr;
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QPointer<QWidget> target = focus();
        if (!target)
            target = scope();
        // Keys go to the window in front, as the desktop sends them: some controls (the arrows
        // in a group of buttons) act on the application's focus, not on the widget they get.
        if (target && QApplication::activeWindow() != target->window()) {
            target->window()->activateWindow();
            (void)QTest::qWaitForWindowActive(target->window(), 1000);
        }
        // A screen remade meanwhile handed the focus on: the key goes where it is now.
        if (!target)
            target = focus() ? focus() : scope();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    // Types `text` into the focused widget; a letter beyond ASCII ("ț") comes as a key with
    // its text, as an input method sends it.
    void type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* target = focus();
            if (!target)
                return;
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, char(c.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
    }

    // The focus is on a widget the person can see, inside the scope (not only on the view that
    // hosts the scaled content).
    bool focusIsSeen() const
    {
        QWidget* f = focus();
        return f && scope() && scope()->isAncestorOf(f) && seen(f);
    }

    // Presses Tab (or Shift+Tab) until the focus is on the button `text`; at most `steps` keys.
    bool tabTo(const QString& text, bool backwards = false, int steps = 80)
    {
        const auto named = [&](QWidget* w) {
            auto* b = qobject_cast<QAbstractButton*>(w);
            return b && (plain(b->text()).compare(plain(text), Qt::CaseInsensitive) == 0
                         || plain(b->accessibleName()).compare(plain(text), Qt::CaseInsensitive) == 0);
        };
        const auto isTab = [](QWidget* w) { return w && w->objectName().startsWith(u"tab."_s); };
        QAbstractButton* target = button(text);
        for (int i = 0; i <= steps; ++i) {
            if (named(focus()))
                return true;
            // A tab bar is one stop of the Tab chain, as is an exclusive group of buttons (its
            // checked one): the others are reached with the arrows (down a sidebar).
            if (QWidget* on = focus(); isTab(on) && isTab(target) && on->parentWidget() == target->parentWidget()) {
                key(Qt::Key_Right);
                if (focus() == on)
                    key(Qt::Key_Down);
                continue;
            }
            if (auto* on = qobject_cast<QAbstractButton*>(focus());
                on && target && on->group() && on->group() == target->group() && on->group()->exclusive()) {
                // The arrow toward the next one: a group laid out in a column goes down.
                key(Qt::Key_Right);
                if (focus() == on)
                    key(Qt::Key_Down);
                continue;
            }
            key(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        }
        qWarning("Tab never reached \"%s\" (focus on %s \"%s\")", qPrintable(text),
                 focus() ? focus()->metaObject()->className() : "nothing", focus() ? qPrintable(focus()->objectName()) : "");
        return false;
    }

    // Presses Tab until the focus is on `target` (or inside it); at most `steps` keys.
    bool tabToWidget(QWidget* target, int steps = 120)
    {
        for (int i = 0; i <= steps; ++i) {
            if (focus() && (focus() == target || target->isAncestorOf(focus())))
                return true;
            key(Qt::Key_Tab);
        }
        qWarning("Tab never reached %s", qPrintable(target->objectName()));
        return false;
    }

    // Types `text` over what the field holds, after a click on it or Tab to it.
    bool fill(QLineEdit* field, const QString& text, bool byKeyboard)
    {
        if (!field || !QTest::qWaitFor([&] { return field->isVisible() && field->isEnabled(); }, 8000)) {
            qWarning("no field to fill with \"%s\"", qPrintable(text));
            return false;
        }
        if (byKeyboard) {
            if (!tabToWidget(field))
                return false;
        } else {
            clickOn(field);
        }
        if (focus() != field)
            return false;
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
        return field->text() == text;
    }

    // Tabs to the button and presses Space on it, as a keyboard user does.
    bool activate(const QString& text, bool backwards = false)
    {
        (void)QTest::qWaitFor([&] { return button(text) && button(text)->isEnabled(); }, 8000);
        // A chain the screen is still building may put the control behind the focus: the
        // person then goes the other way.
        if (!tabTo(text, backwards) && !tabTo(text, !backwards))
            return false;
        key(Qt::Key_Space);
        return true;
    }

    // Picks `text` in the pop-up menu that is open: a click on it, or Down to it and Enter.
    bool chooseFromMenu(const QString& text, bool byKeyboard)
    {
        QMenu* menu = nullptr;
        // A menu of the scaled content is a pop-up of its scene, not of the application.
        (void)QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::allWidgets()) {
                if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                    menu = m;
            }
            return menu != nullptr;
        }, 3000);
        if (!menu) {
            qWarning("no menu open for \"%s\"", qPrintable(text));
            return false;
        }
        QAction* wanted = nullptr;
        for (QAction* a : menu->actions()) {
            if (plain(a->text()) == plain(text))
                wanted = a;
        }
        if (!wanted) {
            qWarning("no \"%s\" in the menu", qPrintable(text));
            return false;
        }
        if (!byKeyboard) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(wanted).center());
            return true;
        }
        for (int i = 0; i < 10 && menu->activeAction() != wanted; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        if (menu->activeAction() != wanted)
            return false;
        QTest::keyClick(menu, Qt::Key_Return);
        return true;
    }

    // The first visible label of the scope (or of `in`) whose text contains `text`.
    QLabel* label(const QString& text, QWidget* in = nullptr) const
    {
        QWidget* s = in ? in : scope();
        if (!s)
            return nullptr;
        for (QLabel* l : s->findChildren<QLabel*>()) {
            if (l->isVisible() && l->text().contains(text))
                return l;
        }
        return nullptr;
    }

    // Every widget of `screen` inside its parent, and every one-line label wide enough for its
    // text: a cut at the window's width shows as one of these. Scrolling content and what a
    // scroll area clips are the exceptions, as are painted texts (checked by their own tests).
    static QStringList cuts(QWidget* screen)
    {
        QStringList out;
        if (!screen)
            return out;
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            QWidget* parent = w->parentWidget();
            if (!w->isVisible() || !parent || w->isWindow() || w->width() <= 0 || w->height() <= 0)
                continue;
            if (insideScrolling(w))
                continue;
            if (!parent->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
                out.append(describe(w) + u" cut by "_s + describe(parent));
        }
        for (QLabel* l : screen->findChildren<QLabel*>()) {
            // A session's bar title gives way to the finish button by design.
            if (dynamic_cast<SessionBarTitle*>(l))
                continue;
            if (!seen(l) || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull())
                continue;
            int needed = 0;
            for (const QString& line : l->text().split(u'\n'))
                needed = std::max(needed, l->fontMetrics().horizontalAdvance(line));
            if (needed > l->contentsRect().width() + 1)
                out.append(u"label \""_s + l->text() + u"\" needs "_s + QString::number(needed) + u" of "_s
                           + QString::number(l->contentsRect().width()));
        }
        return out;
    }

private:
    static bool insideScrolling(const QWidget* w)
    {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(w))
                return true;
        }
        return false;
    }

    static QString describe(const QWidget* w)
    {
        return QString::fromLatin1(w->metaObject()->className()) + u" \""_s + w->objectName() + u"\" "_s
               + QString::number(w->x()) + u","_s + QString::number(w->y()) + u" "_s + QString::number(w->width()) + u"x"_s
               + QString::number(w->height());
    }

    ZentrelApp& m_app;
};

// The assembled application as main() builds it, against the local web service: a Romanian
// trainer's preferences (the splash seen a moment ago), the secrets in memory.
struct AssembledApp {
    std::unique_ptr<TestServer> server = std::make_unique<TestServer>();
    std::unique_ptr<ScopedPreferences> prefs = std::make_unique<ScopedPreferences>();
    std::unique_ptr<SecretStore> secrets = SecretStore::inMemory();
    std::unique_ptr<ZentrelApp> app;
    std::unique_ptr<JourneyDriver> driver;

    AssembledApp()
    {
        (*prefs)->set(prefs::serverBaseURL, server->baseUrlText());
        // Romanian, whatever this machine's locale.
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        (*prefs)->set(prefs::lastSplashAt, QDateTime::currentMSecsSinceEpoch() / 1000.0);
    }
    ~AssembledApp() { quit(); }

    void start()
    {
        RootView::resetSplashDecisionForTesting();
        app = std::make_unique<ZentrelApp>(**prefs, *secrets);
        driver = std::make_unique<JourneyDriver>(*app);
        app->start();
    }
    // A person waits for the splash to go before anything under it can be reached.
    void waitPastSplash()
    {
        QTRY_VERIFY_WITH_TIMEOUT(driver->content() && driver->content()->objectName() != QStringLiteral("SplashView"), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(!app->rootView()->splash(), 8000);
    }
    // Started with its window at `size`, past the splash.
    void launch(QSize size)
    {
        start();
        QTRY_VERIFY_WITH_TIMEOUT(app->window()->maximumWidth() >= size.width(), 3000);
        app->window()->resize(size);
        QTRY_COMPARE(app->window()->size(), size);
        waitPastSplash();
    }
    // From the sign-in screen, by the keyboard: the e-mail, Tab, the password, Enter.
    void signIn(const sample::Credentials& account)
    {
        QTRY_COMPARE_WITH_TIMEOUT(driver->content()->objectName(), QStringLiteral("LoginView"), 8000);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(driver->focus()));
        driver->type(QString::fromUtf8(account.email));
        driver->key(Qt::Key_Tab);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(driver->focus()));
        driver->type(QString::fromUtf8(account.password));
        driver->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(driver->content()->objectName(), QStringLiteral("MainTabView"), 8000);
    }
    // The application ended; the web service and the preferences stay for a next start.
    void quit()
    {
        driver.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// How a journey's person works the window.
enum class Input { Mouse, Keyboard };

} // namespace ztl::test

Q_DECLARE_METATYPE(ztl::test::Input)

// A step of a journey that checks inside itself: its failure ends the journey there.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
