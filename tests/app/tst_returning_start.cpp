// A returning user's start (a splash shown lately, so none is due by the time): its first frame
// is the connecting view alone, before the style sheet and without the scaling host, and nothing
// shows when the styled, scaled content takes its place right after. One process, one first
// start: the style sheet stays once applied.
#include "api/language_bundle.h"
#include "app/root_view.h"
#include "app/zentrel_app.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/test_support.h"
#include "ui/busy_indicator.h"
#include "ui/mac_scaled.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QtTest>

using namespace ztl;

namespace {

// Never answers: the restore stays under way and the splash is never decided on.
class SilentKeyring : public SecretStore {
public:
    void read(const QString&, QObject*, ReadDone) override {}
    void write(const QString&, const QByteArray&) override {}
    void remove(const QString&) override {}
};

// The window with the spinners hidden: their turn depends on the moment.
QImage still(ZentrelApp& app)
{
    for (auto* busy : app.rootView()->content()->findChildren<BusyIndicator*>())
        busy->hide();
    QCoreApplication::processEvents();
    return app.window()->grab().toImage();
}

} // namespace

class TestReturningStart : public QObject {
    Q_OBJECT
private slots:
    void firstFrameIsTheConnectingViewAlone()
    {
        LanguageBundle::install();
        Theme::applyBeforeFirstFrame(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        test::ScopedPreferences prefs;
        prefs->set(prefs::serverBaseURL, QStringLiteral("http://127.0.0.1:9"));
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        prefs->set(prefs::lastSplashAt, QDateTime::currentMSecsSinceEpoch() / 1000.0 - 60);
        SilentKeyring keyring;
        ZentrelApp app(*prefs, keyring);
        app.start();

        QVERIFY(!app.rootView()->splash());
        QVERIFY(!app.rootView()->scaled());
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(app.rootView()->content()->objectName(), "ConnectingView");
        const QImage first = still(app);

        QTRY_VERIFY(app.rootView()->scaled());
        QCOMPARE(qApp->styleSheet(), Theme::styleSheet());
        QCOMPARE(app.rootView()->content()->objectName(), "ConnectingView");
        QVERIFY(!app.rootView()->splash());
        // Keys typed before any click reach the content.
        QCOMPARE(app.window()->focusWidget(), app.rootView()->scaled()->focusProxy());
        const QImage styled = still(app);
        if (first != styled) {
            QDir().mkpath(QStringLiteral(ZTL_GALLERY_DIR));
            first.save(QStringLiteral(ZTL_GALLERY_DIR "/returning-start-first-frame.png"));
            styled.save(QStringLiteral(ZTL_GALLERY_DIR "/returning-start-content.png"));
        }
        QVERIFY2(first == styled, "the first frame and the content after it differ (both saved to the gallery)");
    }
};

QTEST_MAIN(TestReturningStart)
#include "tst_returning_start.moc"
