/*
 * Builds service graphs, directly or through the app fixture, and checks which objects their
 * Services hand out and how long those stay in effect. Objects passed through the options must be
 * the very ones served, while two fixtures must share no caches, broadcasts, notifications or
 * push. The remaining tests follow behaviour across services: the lifecycle gates banners, logout
 * empties the workout cache, and process-wide language and image lookups bind to a graph only
 * while it lives.
 */
#include "api/auth_store.h"
#include "core/interface_language.h"
#include "platform/app_lifecycle.h"
#include "platform/broadcasts.h"
#include "platform/preference_keys.h"
#include "platform/push_platform.h"
#include "platform_gui/app_lifecycle_qt.h"
#include "platform_gui/desktop_notifications.h"
#include "services/service_graph.h"
#include "support/app_fixture.h"
#include "ui/cached_image.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

Workout workout(qint64 id, const QString& title)
{
    Workout w;
    w.id = id;
    w.title = title;
    return w;
}

} // namespace

// Holds no fields: each test keeps its state in locals, so anything static that it changes must be
// put back before it returns.
class TestServiceGraph : public QObject {
    Q_OBJECT
private slots:
    // What one test does to its services never reaches the next one's.
    void eachGraphOwnsItsProcessWideObjects()
    {
        test::AppFixture first;
        test::AppFixture second;
        Services& a = first.context;
        Services& b = second.context;
        QVERIFY(&a.images != &b.images);
        QVERIFY(&a.broadcasts != &b.broadcasts);
        QVERIFY(&a.notifications != &b.notifications);
        QVERIFY(&a.push != &b.push);
        QVERIFY(&a.workoutDetails != &b.workoutDetails);
        // Comparing the two graphs is not enough: if just one of them used the shared instance,
        // the pairwise checks above would still pass.
        QVERIFY(&a.broadcasts != &Broadcasts::shared());
        QVERIFY(&a.notifications != &DesktopNotifications::shared());
        QVERIFY(!a.push.remotePushAvailable()); // the Linux desktop's own

        // A spy records only what is emitted after it is built, so it must exist before the post
        // for a count of 0 to mean anything.
        QSignalSpy heardBySecond(&b.broadcasts, &Broadcasts::posted);
        a.broadcasts.post(broadcast::workoutsChanged);
        QCOMPARE(heardBySecond.count(), 0);

        a.images.set(QUrl(u"https://example.test/a.jpg"_s), QImage(4, 4, QImage::Format_RGB32));
        QVERIFY(b.images.addresses().isEmpty());

        a.workoutDetails.store(workout(501, u"Piept"_s));
        // The hit in the first cache proves the store worked; without it, the miss in the second
        // would prove nothing.
        QVERIFY(a.workoutDetails.find(501).has_value());
        QVERIFY(!b.workoutDetails.find(501).has_value());
    }

    // The application hands the graph the instances its launch wiring shares.
    void handedObjectsAreTheOnesServed()
    {
        auto prefs = Preferences::inMemory();
        auto secrets = SecretStore::inMemory();
        // The options carry plain pointers to these locals. Declared before the graph, they are
        // destroyed after it.
        Broadcasts broadcasts;
        DesktopNotifications notifications;
        FakePushPlatform push;
        FakeAppLifecycle lifecycle;
        ServiceGraph::Options options;
        options.broadcasts = &broadcasts;
        options.notifications = &notifications;
        options.push = &push;
        options.lifecycle = &lifecycle;
        ServiceGraph graph(*prefs, *secrets, options);
        Services& s = graph.services();
        QCOMPARE(&s.broadcasts, &broadcasts);
        QCOMPARE(&s.notifications, &notifications);
        QCOMPARE(&s.push, static_cast<PushPlatform*>(&push));
        QCOMPARE(&s.lifecycle, static_cast<AppLifecycle*>(&lifecycle));

        // Without options the lifecycle falls back to the process-wide Qt instance, the same one
        // appLifecycle() returns.
        ServiceGraph plain(*prefs, *secrets);
        QCOMPARE(&plain.services().lifecycle, &QtAppLifecycle::instance());
        QCOMPARE(&appLifecycle(), &QtAppLifecycle::instance());
    }

    // The graph's own notification centre asks the graph's lifecycle whether the window is in
    // front: in front and without a delegate, nothing shows; behind it, the banner goes out.
    void ownNotificationsFollowTheGraphsLifecycle()
    {
        auto prefs = Preferences::inMemory();
        auto secrets = SecretStore::inMemory();
        FakeAppLifecycle lifecycle(true);
        ServiceGraph::Options options;
        options.lifecycle = &lifecycle;
        ServiceGraph graph(*prefs, *secrets, options);
        DesktopNotifications& centre = graph.services().notifications;
        int sent = 0;
        centre.setTransport([&](const QDBusMessage&) { ++sent; });
        centre.post({u"Pauză gata"_s, u"Set 2"_s});
        QCOMPARE(sent, 0);
        lifecycle.setActive(false);
        // The same content goes out this time, so only the lifecycle decides. A total of 1, not 2,
        // also shows that the first post was dropped rather than held back.
        centre.post({u"Pauză gata"_s, u"Set 2"_s});
        QCOMPARE(sent, 1);
    }

    // The next account never sees the previous one's workouts, and a signed-in account keeps
    // them across screens.
    void signOutEmptiesTheDetailCache()
    {
        test::AppFixture app;
        QVERIFY(app.signIn());
        app.context.workoutDetails.store(workout(501, u"Piept"_s));
        app.context.workoutDetails.store(workout(502, u"Spate"_s));
        QCOMPARE(app.context.workoutDetails.find(502)->title, std::optional<QString>(u"Spate"_s));
        app.auth.logout();
        // Polls while the event loop runs, so logout may finish after the call returns; the cache
        // is checked only once the state is LoggedOut.
        QTRY_COMPARE(app.auth.state(), AuthStore::State::LoggedOut);
        QVERIFY(!app.context.workoutDetails.find(501).has_value());
        QVERIFY(!app.context.workoutDetails.find(502).has_value());
    }

    // The interface language and the image views built without a cache follow the graph that
    // lives, and let go of it with the graph.
    void languageAndImageViewsFollowTheLivingGraph()
    {
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{u"ro-RO"_s}; });
        // A failed check returns from the test early, so a guard resets the static source on every
        // way out.
        const auto restore = qScopeGuard([] { StringsStore::setPreferredLocalizationsSource({}); });
        auto secrets = SecretStore::inMemory();
        auto english = Preferences::inMemory();
        // Stored "en" against the desktop's "ro-RO" makes each result below tell which source
        // answered.
        english->set(prefs::appLanguage, u"en"_s);
        const QUrl url(u"https://example.test/p.jpg"_s);
        {
            ServiceGraph graph(*english, *secrets);
            QCOMPARE(StringsStore::boundPreferences(), english.get());
            QCOMPARE(StringsStore::languageCode(), u"en");
            graph.services().images.set(url, QImage(4, 4, QImage::Format_RGB32));
            // The view gets only an address, so its image can come only from the cache filled
            // above.
            CachedImage view(url);
            QVERIFY(!view.currentImage().isNull());
        }
        // The preferences object is still alive here, so it is the end of the graph that clears
        // the binding.
        QCOMPARE(StringsStore::boundPreferences(), nullptr);
        QCOMPARE(StringsStore::languageCode(), u"ro"); // nothing stored: the desktop's
        CachedImage orphan(url);
        QVERIFY(orphan.currentImage().isNull());
    }
};

// The class is defined in a .cpp file, so its moc output must be included after it, or its
// meta-object would be missing at link time.
QTEST_MAIN(TestServiceGraph)
#include "tst_service_graph.moc"
