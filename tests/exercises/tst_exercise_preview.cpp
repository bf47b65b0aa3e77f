// The exercise preview: which text the description card shows, which buttons exist and what
// they call, where the photo comes from; pictures in both appearances.
#include "api/api_client.h"
#include "api/auth_store.h"
#include "services/service_graph.h"
#include "services/rest_timer.h"
#include "exercises/exercise_preview_view.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/past_the_edge.h"
#include "support/test_support.h"
#include "ui/cached_image.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QAccessible>
#include <QtTest>

using namespace ztl;

// Qt Test keeps table cells as QVariant, so the type has to be known to the meta-type system
// before gallery_data() can have an Appearance column.
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {
// A null pointer gives no value at all, while "" gives a value that is present and empty; the
// exercise fields keep these two apart.
std::optional<QString> opt(const char* text) { return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt; }
}

class TestExercisePreview : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScopedPreferences> prefs;
    std::unique_ptr<SecretStore> secrets;
    // Built from the preferences and the secret store above. Members are destroyed in reverse
    // order, so declared after them the graph also goes before them.
    std::unique_ptr<ServiceGraph> graph;
    // Borrowed from `graph`, not owned: valid from init() to cleanup() and null in between.
    Services* context = nullptr;

private slots:
    // Qt Test calls this before each data row, not just once per test function, so no row sees the
    // preferences or services of another.
    void init()
    {
        prefs = std::make_unique<test::ScopedPreferences>();
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        secrets = SecretStore::inMemory();
        graph = std::make_unique<ServiceGraph>(**prefs, *secrets);
        context = &graph->services();
        // The relative row of photoAddress_data() spells out this base, so the two have to change
        // together. No server is started here; the tests look at addresses, not at loaded
        // pictures.
        context->api.setBaseURL("http://127.0.0.1:9");
    }
    void cleanup()
    {
        // The forced appearance is static and outlives the test object's members; without this the
        // dark gallery row would colour whatever runs next.
        Theme::setForcedAppearance(std::nullopt);
        context = nullptr;
        // The graph goes before the preferences it was built from. The secret store stays until
        // the next init() replaces it, and by then its graph is gone.
        graph.reset();
        prefs.reset();
    }

    // The text and the heading follow different rules. The text is the first one that is not blank
    // for the language, while the heading depends on whether the Romanian description is present,
    // even if it is blank.
    void description_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QString>("descriptionEn");
        QTest::addColumn<QString>("instructionsEn");
        QTest::addColumn<QString>("text"); // "-" for no card
        QTest::addColumn<QString>("heading");
        // "~" stands for an absent text.
        QTest::newRow("en blank description, English instructions") << "en" << "Ro" << "~" << "   " << " Steps\n" << "Steps" << "Descriere";
        QTest::newRow("en blank English, Romanian description") << "en" << "Ro text" << "~" << " " << "\n" << "Ro text" << "Descriere";
        QTest::newRow("ro never English") << "ro" << "~" << "~" << "En" << "En steps" << "-" << "Instrucțiuni";
        // The description is "  ", present but blank, so the text moves on to "Pași" while the
        // heading stays with the description.
        QTest::newRow("blank description, instructions under Descriere") << "ro" << "  " << "Pași" << "~" << "~" << "Pași" << "Descriere";
        QTest::newRow("no description, English under Instrucțiuni") << "en" << "~" << "~" << "English" << "~" << "English" << "Instrucțiuni";
        // Nothing readable is left in either language, so there is no card; the heading function
        // still answers, as it does not look at the text chosen.
        QTest::newRow("all blank") << "en" << " " << "\t" << "\n" << "" << "-" << "Descriere";
        QTest::newRow("trimmed") << "ro" << "\n  Text  \n" << "~" << "~" << "~" << "Text" << "Descriere";
    }

    void description()
    {
        QFETCH(QString, language);
        QFETCH(QString, description);
        QFETCH(QString, instructions);
        QFETCH(QString, descriptionEn);
        QFETCH(QString, instructionsEn);
        QFETCH(QString, text);
        QFETCH(QString, heading);
        // Just "~" becomes an absent value. An empty cell stays a present, empty string, as the
        // last text of the "all blank" row is.
        const auto read = [](const QString& s) { return s == "~" ? std::nullopt : std::optional<QString>(s); };
        LibraryExercise e;
        e.description = read(description);
        e.instructions = read(instructions);
        e.descriptionEn = read(descriptionEn);
        e.instructionsEn = read(instructionsEn);
        // An absent result is turned into "-" so that one string column can hold both outcomes; no
        // row may therefore use "-" as a real text.
        QCOMPARE(previewDescriptionText(e, language).value_or("-"), text);
        QCOMPARE(previewDescriptionHeading(e), heading);
    }

    void buttons_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("del");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("owner with both") << true << true << true << true << QStringList{"previewAdd", "previewEdit", "previewDelete"};
        QTest::newRow("owner with delete only") << true << false << true << false << QStringList{"previewDelete"};
        // Being the owner is not enough: without a handler there is no edit or delete button. The
        // add button depends on its own flag.
        QTest::newRow("owner without actions") << true << false << false << true << QStringList{"previewAdd"};
        // The opposite case: both handlers are set, but without ownership neither button appears.
        QTest::newRow("not owner with both") << false << true << true << false << QStringList{};
    }

    void buttons()
    {
        QFETCH(bool, owner);
        QFETCH(bool, edit);
        QFETCH(bool, del);
        QFETCH(bool, add);
        QFETCH(QStringList, shown);
        // The view is never shown, so the test asks whether a button exists, not whether it is
        // visible. Hiding an unwanted button instead of leaving it out would fail here.
        ExercisePreviewView view(*context, LibraryExercise{});
        PreviewActions a;
        a.isOwner = owner;
        if (edit)
            a.onEdit = [] {};
        if (del)
            a.onDelete = [] {};
        a.showsAddButton = add;
        view.setActions(a);
        QStringList present;
        // The names are tried in this fixed order, so the lists in the table must follow it: add,
        // edit, delete. It says nothing about the order on screen.
        for (const char* name : {"previewAdd", "previewEdit", "previewDelete"})
            if (view.findChild<QPushButton*>(name))
                present.append(name);
        QCOMPARE(present, shown);
        QVERIFY(view.findChild<QPushButton*>("previewClose"));
        // No two buttons a screen reader tells apart only by where they are.
        QStringList names;
        for (QPushButton* b : view.findChildren<QPushButton*>()) {
            // This is the name a screen reader speaks, which may differ from the button's text. Qt
            // keeps the interface in its own cache, so it is not deleted here.
            const QString name = QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.append(name);
        }
        // The Romanian name depends on the language set in init(); in another language this check
        // would fail.
        QVERIFY(names.contains(QStringLiteral("Închide previzualizarea")));
    }

    // The two actions end differently: edit leaves the preview open after its callback, add calls
    // its callback and then closes the preview.
    void addCallsOnceAndCloses_editStays()
    {
        LibraryExercise e;
        e.id = 3;
        e.userId = 1;
        ExercisePreviewView view(*context, e);
        int adds = 0, edits = 0;
        PreviewActions a;
        a.isOwner = true;
        a.showsAddButton = true;
        a.onAdd = [&] { ++adds; };
        a.onEdit = [&] { ++edits; };
        view.setActions(a);
        view.show();
        // click() runs the connected slots before it returns, so the counter and the visibility
        // can be read at once, without waiting.
        view.findChild<QPushButton*>("previewEdit")->click();
        QCOMPARE(edits, 1);
        QVERIFY(view.isVisible());
        view.findChild<QPushButton*>("previewAdd")->click();
        QCOMPARE(adds, 1);
        QVERIFY(!view.isVisible());
    }

    void photoAddress_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("url"); // empty: the placeholder
        // "~" leaves imageURL unset and the next row sets it to an empty string; both must end at
        // the placeholder.
        QTest::newRow("absent") << "~" << "";
        QTest::newRow("empty") << "" << "";
        // A relative path is joined to the API base with one slash, while the full address in the
        // next row passes through unchanged.
        QTest::newRow("relative") << "uploads/exercises/a.jpg" << "http://127.0.0.1:9/uploads/exercises/a.jpg";
        QTest::newRow("full") << "https://cdn.example/x.png" << "https://cdn.example/x.png";
    }

    void photoAddress()
    {
        QFETCH(QString, image);
        QFETCH(QString, url);
        LibraryExercise e;
        if (image != "~")
            e.imageURL = image;
        ExercisePreviewView view(*context, e);
        auto* photo = view.findChild<CachedImage*>("previewPhoto");
        // With the placeholder there may be no CachedImage to find, and that reads as an empty
        // address. When one is found it must have an address, since url() is dereferenced.
        QCOMPARE(photo ? photo->url()->toString() : QString(), url);
        QVERIFY(view.findChild<QLabel*>("previewMuscle")); // even without a muscle group
    }

    // Names as users write them, one word of 60 letters too, at the width the preview has over
    // the library (its owner's buttons) and over the picker (its add button): every part inside,
    // every button's text whole, the name on at most two lines, its end elided when it does
    // not fit.
    void longNamesFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fromPicker");
        QTest::addColumn<QString>("name");
        const QString ordinary = QStringLiteral("Împins la piept cu gantere pe bancă înclinată");
        // Without a space there is no word boundary to wrap at, so this name puts the label's
        // eliding to the test, not its word wrapping.
        const QString oneWord(60, u'M');
        // Two widths times two names make four rows; the width and the buttons belong together, as
        // each opener has its own.
        for (const auto& [width, picker, where] : {std::tuple{380, false, "library"}, std::tuple{340, true, "picker"}}) {
            QTest::addRow("%s, 45 characters", where) << width << picker << ordinary;
            QTest::addRow("%s, one word of 60", where) << width << picker << oneWord;
        }
    }
    void longNamesFit()
    {
        QFETCH(int, width);
        QFETCH(bool, fromPicker);
        QFETCH(QString, name);
        LibraryExercise e;
        e.id = 7;
        e.userId = 1;
        e.name = name;
        e.muscleGroup = opt("CHEST");
        e.description = opt("Coboară controlat și împinge fără să blochezi coatele.");
        ExercisePreviewView view(*context, e);
        PreviewActions a;
        // An owner gets edit and delete, the picker gets add, never both sets at once. The widths
        // in the table were paired with these buttons.
        a.isOwner = !fromPicker;
        a.showsAddButton = fromPicker;
        if (!fromPicker) {
            a.onEdit = [] {};
            a.onDelete = [] {};
        }
        view.setActions(a);
        view.resize(width, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Positions are final once the window is exposed and the pending layouts have run;
        // measuring earlier could report parts that have yet to move.
        test::settleLayouts();
        const QStringList faults = test::pastTheEdge(view, width);
        // An empty list means that every part fits. The leading line break puts each fault on a
        // line of its own in the test's output.
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(u'\n')));
        auto* label = view.findChild<TwoLineLabel*>("previewName");
        QVERIFY(label);
        // The helper answers with a description of what is wrong, so an empty string is the pass,
        // and a failure prints the reason.
        QCOMPARE(test::twoLineNameFault(*label, name), QString());
    }

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("file");
        QTest::newRow("light") << Appearance::Light << "exercise-preview-light.png";
        QTest::newRow("dark") << Appearance::Dark << "exercise-preview-dark.png";
    }

    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, file);
        // Set before the view is built, so that it takes its colours from the wanted appearance
        // from the start.
        Theme::setForcedAppearance(appearance);
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // QImage::save() does not create missing folders.
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        LibraryExercise e;
        e.id = 1;
        e.userId = 1;
        e.name = opt("Împins cu gantere pe bancă înclinată");
        e.muscleGroup = opt("CHEST");
        e.description = opt("Culcat pe banca înclinată la 30°, coboară ganterele controlat până la nivelul pieptului, "
                            "apoi împinge-le în sus fără să blochezi coatele.");
        ExercisePreviewView view(*context, e);
        PreviewActions a;
        a.isOwner = true;
        a.showsAddButton = true;
        a.onEdit = [] {};
        a.onDelete = [] {};
        view.setActions(a);
        view.resize(440, 760);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QString path = QDir(ZTL_GALLERY_DIR).filePath(file);
        const QImage image = view.grab().toImage();
        QVERIFY(image.save(path));
        qInfo("%s", qPrintable(path));
        // A point near the lower left corner, (4, 756) in a view 760 high, has to show the bare
        // background. It compares image pixels with widget coordinates, so it counts on a device
        // pixel ratio of 1.
        QCOMPARE(image.pixelColor(4, view.height() - 4), Color::ztlBackground(appearance));
    }
};

// Makes a main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestExercisePreview)
#include "tst_exercise_preview.moc"
