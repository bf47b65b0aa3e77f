/*
 * Opens the exercise sheets from a screen inside scaled content and checks that each comes up as a
 * real window of usable size, not as a widget embedded in the graphics scene. ScaledWindow plays
 * the application's desktop window; openSheet() puts the right screen into it, asks that screen
 * for a sheet and returns the dialog. The exercises it opens come from the library that init()
 * loads after signing in, so that must have succeeded first. The dialogs live no longer than their
 * host window, which the caller therefore holds during the test.
 */
#include "exercises/camera_picker.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_operations.h"
#include "exercises/exercise_photo.h"
#include "exercises/exercise_picker_list.h"
#include "exercises/exercise_picker_view.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/trainer_exercises_view.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"
#include "support/server/test_server.h"
#include "exercise_replies.h"
#include "ui/alerts.h"
#include "ui/cached_image.h"
#include "ui/mac_scaled.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

using namespace ztl;
using ztl::test::pngOf;

// Needed for the Appearance column of gallery_data().
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// A desktop window whose content is scaled as the application's is, showing one screen.
struct ScaledWindow {
    // A direct member, so the screen, the scaled view and the sheets opened from them end with
    // this struct.
    QWidget window;
    MacScaled* scaled = nullptr;

    // Takes over `screen`: it goes into the scaled view, and callers pass a new widget without
    // deleting it. The window is shown here because sheets are opened from it right after
    // construction.
    ScaledWindow(QWidget* screen, QSize size)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        scaled = new MacScaled(screen);
        layout->addWidget(scaled);
        window.setGeometry(QRect(QPoint(40, 40), size));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // The proxies in the scaled scene: the content's alone when no window is embedded there.
    int proxies() const
    {
        // The cast gives null for items of other kinds, so just embedded widgets are counted. The
        // screen itself is one; a sheet that Qt had embedded in the scene would make it two.
        int count = 0;
        for (QGraphicsItem* item : scaled->view()->scene()->items())
            count += qgraphicsitem_cast<QGraphicsProxyWidget*>(item) ? 1 : 0;
        return count;
    }

    // The desktop window and the windows over it, each at its place, as one picture.
    QImage picture()
    {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so the ground is filled before anything is painted.
        image.fill(Qt::black);
        QPainter p(&image);
        p.drawPixmap(0, 0, window.grab());
        // A grab of the host does not contain other top-level windows, so each visible one is
        // grabbed and painted over it separately.
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isWindow() || !w->isVisible())
                continue;
            // Turns desktop coordinates into picture coordinates: with the host at (40, 40), a
            // sheet at (140, 90) is painted at (100, 50).
            const QRect at(w->geometry().topLeft() - window.geometry().topLeft(), w->size());
            p.drawPixmap(at.topLeft(), w->grab());
            // Where the window manager's frame goes (offscreen windows have none).
            p.setPen(QColor(128, 128, 128));
            // The outline lies just outside the sheet and covers none of it. For a sheet of 300 x
            // 400 at (100, 50) it runs from x 99 to 400, while the sheet fills 100 to 399.
            p.drawRect(at.adjusted(-1, -1, 0, 0));
        }
        return image;
    }
};


} // namespace

// The sheets of the exercise library opened as the application opens them, from a screen in
// the scaled content of a desktop window: real windows at their content's size, outside the
// scene, with no default button.
class TestExerciseSheets : public test::AppTestCase {
    Q_OBJECT

    QList<LibraryExercise> library;

    // The list arrives through a callback, so `loaded` is polled while the event loop runs. The
    // flag, not the list's size, marks the end, so that an empty answer would not look like a
    // pending one.
    void signIn()
    {
        QVERIFY(fixture->signIn());
        bool loaded = false;
        exercisesList(*api, this, [&](Result<QList<LibraryExercise>> r) {
            QVERIFY(r);
            library = *r;
            loaded = true;
        });
        QTRY_VERIFY(loaded);
    }
    // The first exercise with an owner whose photo is there or missing as asked. It aborts when
    // the sample data has none, since the sheets that edit have nothing to fall back on.
    LibraryExercise own(bool withPhoto) const
    {
        for (const LibraryExercise& e : library)
            if (e.userId && e.imageURL.has_value() == withPhoto)
                return e;
        qFatal("no personal exercise in the sample library");
    }
    // Prefers an exercise of the application with a description, so that the preview has a card to
    // show; otherwise it takes the first one, which needs a library that is not empty.
    LibraryExercise described() const
    {
        for (const LibraryExercise& e : library)
            if (!e.userId && e.description && !e.description->isEmpty())
                return e;
        return library.first();
    }

    // Opens `sheet` ("preview", "create", "edit", "camera", "list preview", "list form",
    // "picker") in `window` and returns it.
    QDialog* openSheet(const QString& sheet, QSize size, std::unique_ptr<ScaledWindow>& host)
    {
        // Two screens can open sheets: these names start from the picker's list, the others from
        // the trainer's tab.
        if (sheet.startsWith("list") || sheet == "picker") {
            PickerListInputs in;
            in.exercises = library;
            in.showSearchField = true;
            auto* list = new ExercisePickerListV2(*context, in);
            // The screen must be in its shown window before it is asked for a sheet. `host` is
            // handed back to the caller because dropping it would take the dialog along.
            host = std::make_unique<ScaledWindow>(list, size);
            if (sheet == "list preview")
                list->openPreview(own(true));
            else if (sheet == "list form")
                list->openForm(own(true));
            else
                presentSheet(list, new ExercisePickerViewV2(*context, library));
        } else {
            auto* tab = new TrainerExercisesView(*context);
            host = std::make_unique<ScaledWindow>(tab, size);
            if (sheet == "preview")
                tab->openPreview(described());
            else if (sheet == "create" || sheet == "camera")
                tab->requestNew();
            else
                tab->requestEdit(own(true));
            // The camera is a sheet over a sheet: requestNew() has opened the form, and the camera
            // is opened from that form and looked up among its children.
            if (sheet == "camera") {
                auto* form = host->window.findChild<CustomExerciseFormView*>();
                if (!form)
                    return nullptr;
                ExercisePhotoSources::takePhoto(form, [](QByteArray) {});
                return form->findChild<CameraPicker*>();
            }
        }
        QDialog* shown = nullptr;
        // Takes the last visible dialog found, or null when none opened; callers check for null
        // before they use it.
        for (QDialog* d : host->window.findChildren<QDialog*>())
            if (d->isVisible())
                shown = d;
        return shown;
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        // The test runs on a desktop where a 1280 x 1000 window fits (see CMakeLists.txt).
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The largest host is 1280 x 1000 at (40, 40), so it reaches 1320 and 1040. The limits
        // leave some room beyond that for the checks on position.
        QVERIFY2(screen.width() >= 1400 && screen.height() >= 1100,
                 qPrintable(QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height())));
        // Answers each alert with its first button, so that no test waits for somebody to press
        // one.
        Alerts::setResponder([](const QString&, const QString&, const QList<AlertButton>&) { return 0; });
    }
    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        ExercisePhotoSources::setGallerySource({});
        ExercisePhotoSources::setCameraSource({});
        // The camera rows must not depend on whether the machine running the test has a camera.
        ExercisePhotoSources::setCameraAvailability([] { return true; });
        // Comes last: it needs the started application, and it fills `library` for openSheet().
        signIn();
    }
    void cleanup()
    {
        // The photo sources and the appearance are static, so stopping the application does not
        // reset them.
        ExercisePhotoSources::setCameraAvailability({});
        stopApp();
        Theme::setForcedAppearance(std::nullopt);
    }

    void sheetsAreWindowsAtTheirSize_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("fullSize"); // at least its size hint
        const QStringList sheets{"preview", "create", "edit", "camera", "list preview", "list form", "picker"};
        // Seven sheets in two windows make fourteen rows. In the phone-sized window the size hint
        // may not fit, so there just the lower limits of the test apply.
        for (const QString& s : sheets) {
            // The camera opens over the form, within it.
            QTest::addRow("%s, large window", qPrintable(s)) << s << QSize(1280, 1000) << (s != "camera");
            QTest::addRow("%s, phone-sized window", qPrintable(s)) << s << QSize(420, 760) << false;
        }
    }
    void sheetsAreWindowsAtTheirSize()
    {
        QFETCH(QString, sheet);
        QFETCH(QSize, window);
        QFETCH(bool, fullSize);
        std::unique_ptr<ScaledWindow> host;
        // The pointer turns null when the dialog is deleted, which the last line of the test
        // relies on.
        QPointer<QDialog> dialog = openSheet(sheet, window, host);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        QVERIFY(dialog->isWindow());
        // Qt embeds a child window of an embedded widget into the same scene by default. The
        // dialog having no proxy and the scene holding one item of that kind rule this out from
        // both sides.
        QVERIFY(!dialog->graphicsProxyWidget());
        QCOMPARE(host->proxies(), 1);
        QVERIFY(dialog->windowModality() != Qt::NonModal);
        const QRect area = host->window.geometry();
        // The sheet is measured with its frame and the host without, so title bar and borders have
        // to fit as well.
        QVERIFY2(area.contains(dialog->frameGeometry()), "inside the window");
        QVERIFY2(dialog->parentWidget()->geometry().contains(dialog->frameGeometry()), "inside its opener's window");
        if (fullSize) {
            QVERIFY2(dialog->width() >= dialog->sizeHint().width() && dialog->height() >= dialog->sizeHint().height(),
                     qPrintable(QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height())));
        }
        // Readable, not a title bar with a corner of content.
        QVERIFY(dialog->width() >= 320 && dialog->height() >= 400);

        // Enter belongs to the fields: no button is a default one, also once it had the focus.
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            // In a dialog a push button with autoDefault becomes the default one when it gets the
            // focus. Each usable button is therefore focused first, and the next loop then looks
            // at them all, hidden ones included.
            if (b->isVisibleTo(dialog) && b->isEnabled())
                b->setFocus(Qt::TabFocusReason);
        }
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            QVERIFY2(!b->autoDefault() && !b->isDefault(), qPrintable(b->objectName() + " " + b->text()));
        // Destroys the opener while the sheet is still open. The check after it polls, so a
        // deletion that waits for the event loop passes too.
        host.reset();
        QTRY_VERIFY(!dialog); // ends with its opener
    }

    void galleryOpensAUsableFileDialog()
    {
        QTemporaryDir dir;
        // A real picture on disk, closed before the dialog opens, so its bytes are written out
        // when the form reads them.
        const QString path = dir.filePath("poza.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngOf(800, 600, Qt::darkCyan));
        file.close();

        std::unique_ptr<ScaledWindow> host;
        QPointer<QDialog> form = openSheet("create", QSize(420, 760), host);
        QVERIFY(form);
        auto* gallery = form->findChild<QPushButton*>("galleryPhoto");
        QVERIFY(gallery && gallery->isVisible());
        QTest::mouseClick(gallery, Qt::LeftButton);
        // Looked up right after the click, so the dialog must open without blocking; one run with
        // exec() would not let the click return.
        auto* dialog = form->findChild<QFileDialog*>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->isWindow());
        QVERIFY(!dialog->graphicsProxyWidget());
        QCOMPARE(host->proxies(), 1);
        // Wider than the 420 pixels of its host, so unlike the sheets this dialog may leave the
        // host's window. It is held to the screen instead.
        QVERIFY2(dialog->width() >= 600 && dialog->height() >= 400,
                 qPrintable(QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height())));
        QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
        QCOMPARE(dialog->nameFilters(), QStringList{ExercisePhotoSources::galleryNameFilter()});
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);

        dialog->setDirectory(dir.path());
        // The object name of the file name field inside Qt's own dialog. A native dialog has no
        // such child, so this also requires the Qt one.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText("poza.png");
        // The folder is read in the background, so the selection is polled until the typed name
        // stands for the full path.
        QTRY_COMPARE(dialog->selectedFiles(), QStringList{path});
        QTest::keyClick(name, Qt::Key_Return);
        auto* view = qobject_cast<CustomExerciseFormView*>(form.data());
        // Return accepts the file dialog, and the picture may reach the form's state a little
        // later. The form itself must stay open behind it.
        QTRY_VERIFY(view->state().newPhotoData);
        QVERIFY(form->isVisible());
    }

    // --- Screenshots ----------------------------------------------------------------------

    void gallery_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("file");
        // For each appearance two sizes times two sheets and one file dialog, so ten pictures in
        // all. The file name doubles as the row name, which keeps both unique.
        for (const auto& [a, suffix] : {std::pair(Appearance::Light, "light"), std::pair(Appearance::Dark, "dark")}) {
            for (const QSize size : {QSize(420, 760), QSize(1280, 1000)}) {
                const QString dims = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
                for (const char* sheet : {"preview", "edit"}) {
                    const QString file = QStringLiteral("sheet-%1-%2-%3.png").arg(sheet, dims, suffix);
                    QTest::newRow(qPrintable(file)) << QString(sheet) << size << a << file;
                }
            }
            const QString file = QStringLiteral("sheet-file-dialog-%1.png").arg(suffix);
            QTest::newRow(qPrintable(file)) << "file dialog" << QSize(1280, 1000) << a << file;
        }
    }
    void gallery()
    {
        QFETCH(QString, sheet);
        QFETCH(QSize, window);
        QFETCH(Appearance, appearance);
        QFETCH(QString, file);
        Theme::setForcedAppearance(appearance);
        QTemporaryDir dir;
        std::unique_ptr<ScaledWindow> host;
        // "file dialog" is not a sheet openSheet() knows; it starts from the form for a new
        // exercise, whose gallery button is pressed further down.
        QPointer<QDialog> dialog = openSheet(sheet == "file dialog" ? "create" : sheet, window, host);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        if (sheet == "file dialog") {
            for (const char* name : {"bancă.png", "flotări.jpg", "genuflexiuni.png"}) {
                // Declared inside the loop, so each file is closed, and its data written, before
                // the dialog lists the folder.
                QFile f(dir.filePath(QString::fromUtf8(name)));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(pngOf(40, 30, Qt::gray));
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("galleryPhoto"), Qt::LeftButton);
            auto* files = dialog->findChild<QFileDialog*>();
            QVERIFY(files);
            files->setDirectory(dir.path());
            QVERIFY(QTest::qWaitForWindowExposed(files));
        }
        // The pictures have come.
        QTRY_VERIFY(std::ranges::none_of(dialog->findChildren<CachedImage*>(), &CachedImage::isLoading));
        // Composed from separate grabs, because the sheet and the file dialog are windows of their
        // own and would be missing from a grab of the host.
        const QImage image = host->picture();
        const QString path = QDir(ZTL_GALLERY_DIR).filePath(file);
        QVERIFY(image.save(path));
        qInfo("%s", qPrintable(path));
    }
};

QTEST_MAIN(TestExerciseSheets)
#include "tst_exercise_sheets.moc"
