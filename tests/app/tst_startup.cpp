// The start-up order: the splash is the first frame, with no style sheet and no content yet, the
// keyring never holds that frame back, and none of it shows: the splash and the sign-in screen
// look exactly as when everything was set up before the window (all embedded fonts registered,
// the style sheet applied, the content built at once). Both orders render in this one process:
// the new one first, since the old one registers fonts for good.
#include "api/language_bundle.h"
#include "app/first_frame.h"
#include "app/root_view.h"
#include "app/splash_view.h"
#include "app/zentrel_app.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/test_support.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QVBoxLayout>
#include <QtTest>

#include <map>

using namespace ztl;

Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// A keyring that never answers.
class SilentKeyring : public SecretStore {
public:
    void read(const QString&, QObject*, ReadDone) override { ++reads; }
    void write(const QString&, const QByteArray&) override {}
    void remove(const QString&) override {}
    int reads = 0;
};

// What the first paint of a window found.
struct FirstPaint {
    bool seen = false;
    QString painted;
    bool splash = false;
    bool content = false;
    bool styleSheet = false;
    int keyringReads = -1;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    // Rendered by the new order, by row.
    std::map<QString, QImage> looks;

    // The window's first paint, watched from before the window is shown.
    static void watchFirstPaint(ZentrelApp& app, const SilentKeyring& keyring, FirstPaint& found)
    {
        firstFrame::afterFirstPaint(
            [&app, &keyring, &found](const QWidget* w) {
                if (found.seen || w->window() != app.window())
                    return false;
                found = {true, w->objectName(), app.rootView()->splash() != nullptr,
                         app.rootView()->content() != nullptr, !qApp->styleSheet().isEmpty(), keyring.reads};
                return true;
            },
            &app, [] {});
    }

    static void prepare(Preferences& prefs, const QString& language)
    {
        prefs.set(prefs::serverBaseURL, QStringLiteral("http://127.0.0.1:9"));
        prefs.set(prefs::appLanguage, language);
    }

    // The splash as drawn at its start and at its end.
    static std::pair<QImage, QImage> splashLooks()
    {
        SplashView start(false);
        start.resize(420, 760);
        SplashView end(true);
        end.resize(420, 760);
        return {start.grab().toImage(), end.grab().toImage()};
    }

    // The sign-in screen once the splash has gone.
    static QImage signInLook(RootView* root)
    {
        [&] { QTRY_COMPARE(root->content() ? root->content()->objectName() : QString(), "LoginView"); }();
        delete root->splash();
        QCoreApplication::processEvents();
        return root->window()->grab().toImage();
    }

    void compare(const QImage& now, const QString& name)
    {
        const QImage& before = looks.at(name);
        if (now != before) {
            QDir().mkpath(QStringLiteral(ZTL_GALLERY_DIR));
            now.save(QStringLiteral(ZTL_GALLERY_DIR "/startup-old-order-") + name + ".png");
            before.save(QStringLiteral(ZTL_GALLERY_DIR "/startup-new-order-") + name + ".png");
        }
        QVERIFY2(now == before, qPrintable(name + " differs (both saved to the gallery)"));
    }

    static void looks_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("language");
        for (const char* language : {"ro", "en"}) {
            QTest::addRow("light %s", language) << Appearance::Light << QString(language);
            QTest::addRow("dark %s", language) << Appearance::Dark << QString(language);
        }
    }

private slots:
    void initTestCase()
    {
        // As main does.
        LanguageBundle::install();
        Theme::applyBeforeFirstFrame(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }
    void init() { RootView::resetSplashDecisionForTesting(); }
    void cleanup() { Theme::setForcedAppearance(std::nullopt); }

    // First: the first start of the process is the only one without the style sheet.
    void splashIsTheFirstFrame()
    {
        test::ScopedPreferences prefs;
        prepare(*prefs, "ro");
        SilentKeyring keyring;
        ZentrelApp app(*prefs, keyring);
        FirstPaint first;
        watchFirstPaint(app, keyring, first);
        app.start();
        QVERIFY(app.rootView()->splash());
        QVERIFY(!app.rootView()->content());
        QTRY_VERIFY(first.seen);
        QVERIFY(first.splash);
        QVERIFY(!first.content);
        QVERIFY(!first.styleSheet);
        QCOMPARE(first.keyringReads, 0);
        // Right after it: the style sheet, the content, the restore (which asks the keyring).
        QTRY_VERIFY(app.rootView()->content());
        QCOMPARE(qApp->styleSheet(), Theme::styleSheet());
        QCOMPARE(app.rootView()->content()->objectName(), "ConnectingView");
        QTRY_COMPARE(keyring.reads, 1);
    }

    // A splash shown lately: whether one is due waits for the keyring, which must not hold the
    // first frame back; the content is that frame.
    void keyringNeverHoldsTheFirstFrame()
    {
        test::ScopedPreferences prefs;
        prepare(*prefs, "ro");
        prefs->set(prefs::lastSplashAt, QDateTime::currentMSecsSinceEpoch() / 1000.0 - 60);
        SilentKeyring keyring;
        ZentrelApp app(*prefs, keyring);
        FirstPaint first;
        watchFirstPaint(app, keyring, first);
        app.start();
        QTRY_VERIFY(first.seen);
        QVERIFY(!first.splash);
        QVERIFY(first.content);
        QCOMPARE(first.keyringReads, 0);
        QTRY_VERIFY(keyring.reads >= 1);
        QVERIFY(!app.rootView()->splash());
    }

    void newOrder_data() { looks_data(); }
    void newOrder()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, language);
        Theme::setForcedAppearance(appearance);
        test::ScopedPreferences prefs;
        prepare(*prefs, language);
        auto secrets = SecretStore::inMemory();
        ZentrelApp app(*prefs, *secrets);
        // The splash in the state of the first frame: before anything ran after start().
        app.start();
        const auto [start, end] = splashLooks();
        looks[QTest::currentDataTag() + QStringLiteral(" splash start")] = start;
        looks[QTest::currentDataTag() + QStringLiteral(" splash end")] = end;
        looks[QTest::currentDataTag() + QStringLiteral(" sign-in")] = signInLook(app.rootView());
    }

    void oldOrderLooksTheSame_data() { looks_data(); }
    void oldOrderLooksTheSame()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, language);
        static const bool registered = [] {
            for (const QString& file : Theme::embeddedFontFiles())
                QFontDatabase::addApplicationFont(file);
            Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
            return true;
        }();
        QVERIFY(registered);
        Theme::setForcedAppearance(appearance);
        test::ScopedPreferences prefs;
        prepare(*prefs, language);
        auto secrets = SecretStore::inMemory();
        ZentrelApp app(*prefs, *secrets);
        const auto [start, end] = splashLooks();
        compare(start, QTest::currentDataTag() + QStringLiteral(" splash start"));
        compare(end, QTest::currentDataTag() + QStringLiteral(" splash end"));
        // The window as it was built: the root view with its content at once.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* root = new RootView(app.context(), *secrets, {}, &window);
        layout->addWidget(root);
        window.resize(420, 760);
        window.show();
        app.context().auth.restore();
        compare(signInLook(root), QTest::currentDataTag() + QStringLiteral(" sign-in"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
