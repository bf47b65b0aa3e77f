/*
 * Builds Qt's file dialogs, button boxes, message boxes and edit menus under a chosen app language
 * and compares their texts with Romanian and English expectations. Every test writes the language
 * into the current preferences first and creates the dialog, box or menu afterwards, so the texts
 * under test are made in that language. The language bundle is installed once for the whole class,
 * whereas the preferences are renewed around each test row. Two helpers flatten a dialog or a
 * context menu into plain lists, which the tests then compare entry by entry.
 */
#include "api/language_bundle.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// Qt's file dialog, never the desktop's, as the offscreen platform would give anyway.
std::unique_ptr<QFileDialog> makeFileDialog(QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>();
    // The tests look up child widgets by object name, and those children exist only in the dialog
    // Qt builds from widgets.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setViewMode(QFileDialog::Detail);
    return dialog;
}

// Every text of a dialog a user can read or hear: labels, buttons, actions, tips, accessible
// names, column titles, keyed by where it is.
QList<std::pair<QString, QString>> readableTexts(QWidget* dialog)
{
    // A list, not a map: the order of discovery is kept so that two dialogs can be compared by
    // index, and widgets without an object name may share one key.
    QList<std::pair<QString, QString>> texts;
    // Empty texts are left out, so a text present in one language only changes the length of the
    // list. A key reads like "QLabel lookInLabel text".
    const auto add = [&texts](const QObject* o, const char* what, const QString& text) {
        if (!text.isEmpty())
            texts.append({u"%1 %2 %3"_s.arg(o->metaObject()->className(), o->objectName(), QLatin1StringView(what)),
                          text});
    };
    add(dialog, "title", dialog->windowTitle());
    // The search is recursive and does not look at visibility, so texts of hidden children are
    // collected too.
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        add(w, "tool tip", w->toolTip());
        add(w, "status tip", w->statusTip());
        add(w, "what's this", w->whatsThis());
        add(w, "accessible name", w->accessibleName());
        add(w, "accessible description", w->accessibleDescription());
        if (const auto* label = qobject_cast<const QLabel*>(w))
            add(w, "text", label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            add(w, "text", button->text());
    }
    // Actions are not widgets, so the loop above does not reach them. An action without a tool tip
    // of its own reports one derived from its text, and then yields two entries.
    for (const QAction* a : dialog->findChildren<QAction*>()) {
        add(a, "text", a->text());
        add(a, "tool tip", a->toolTip());
    }
    // Column titles belong to the view's model and are not child widgets, so they are asked for
    // section by section, in the default display role.
    for (const QTreeView* view : dialog->findChildren<QTreeView*>()) {
        const QAbstractItemModel* model = view->model();
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            add(view, "column", model->headerData(column, Qt::Horizontal).toString());
    }
    return texts;
}

// The entries of a widget's standard context menu, without their shortcut column.
QStringList menuEntries(QWidget* editor)
{
    // createStandardContextMenu() hands the menu to the caller, so it is owned here and deleted on
    // return.
    std::unique_ptr<QMenu> menu;
    // The three editors have no common base class that offers this call, hence the casts. Any
    // other widget, or null, leaves the menu unset and gives an empty list.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        menu.reset(line->createStandardContextMenu());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        menu.reset(plain->createStandardContextMenu());
    else if (auto* rich = qobject_cast<QTextEdit*>(editor))
        menu.reset(rich->createStandardContextMenu());
    QStringList entries;
    if (!menu)
        return entries;
    // Qt puts the shortcut after a tab, so "&Undo\tCtrl+Z" becomes "&Undo"; a text without a tab
    // passes whole. Disabled entries are listed like enabled ones.
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            entries.append(a->text().section(u'\t', 0, 0));
    return entries;
}

// Any kind other than "line" and "plain" gives a rich text editor, so a misspelt kind in a data
// row would silently test that one.
std::unique_ptr<QWidget> makeEditor(const QString& kind)
{
    if (kind == u"line")
        return std::make_unique<QLineEdit>(u"text"_s);
    if (kind == u"plain")
        return std::make_unique<QPlainTextEdit>(u"text"_s);
    return std::make_unique<QTextEdit>(u"text"_s);
}

// Both lists follow the order of Qt's menu, undo first and select all last, and keep the
// ampersands that mark mnemonics, since the comparison is exact.
const QStringList romanianEditMenu{u"&Anulează"_s, u"&Refă"_s,   u"&Taie"_s,          u"&Copiază"_s,
                                   u"&Lipește"_s,  u"Șterge"_s, u"Selectează tot"_s};
const QStringList englishEditMenu{u"&Undo"_s,  u"&Redo"_s,  u"Cu&t"_s,        u"&Copy"_s,
                                  u"&Paste"_s, u"Delete"_s, u"Select All"_s};

} // namespace

// Qt Test calls init() and cleanup() around every data row, so no row sees the language left by
// the one before.
class TestQtDialogTexts : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScopedPreferences> prefs;

    // Works only between init() and cleanup(), while prefs holds an object. It must run before the
    // widget or menu under test is created.
    void setLanguage(const QString& code) { (*prefs)->set(prefs::appLanguage, code); }

private slots:
    // A failure here makes Qt Test skip all test functions of the class, as none could find its
    // Romanian texts.
    void initTestCase() { QVERIFY(LanguageBundle::install()); }
    void cleanupTestCase() { LanguageBundle::uninstall(); }
    void init() { prefs = std::make_unique<test::ScopedPreferences>(); }
    // Frees the old scope before the next init(). The assignment there would otherwise build the
    // new preferences first and destroy the old ones after.
    void cleanup() { prefs.reset(); }

    void fileDialog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("save");
        // The order must match the list that fileDialog() assembles, because the two are compared
        // as wholes.
        QTest::addColumn<QStringList>("expected"); // title, accept, cancel, look in, file name, type
        QTest::newRow("ro open") << "ro" << false
                                 << QStringList{u"Deschide"_s, u"&Deschide"_s, u"Anulează"_s, u"Caută în:"_s,
                                                u"&Numele fișierului:"_s, u"Fișiere de tipul:"_s};
        QTest::newRow("ro save") << "ro" << true
                                 << QStringList{u"Salvează ca"_s, u"&Salvează"_s, u"Anulează"_s, u"Caută în:"_s,
                                                u"&Numele fișierului:"_s, u"Fișiere de tipul:"_s};
        QTest::newRow("en open") << "en" << false
                                 << QStringList{u"Open"_s, u"&Open"_s, u"Cancel"_s, u"Look in:"_s,
                                                u"File &name:"_s, u"Files of type:"_s};
        QTest::newRow("en save") << "en" << true
                                 << QStringList{u"Save As"_s, u"&Save"_s, u"Cancel"_s, u"Look in:"_s,
                                                u"File &name:"_s, u"Files of type:"_s};
    }
    void fileDialog()
    {
        QFETCH(QString, language);
        QFETCH(bool, save);
        QFETCH(QStringList, expected);
        setLanguage(language);
        const auto dialog = makeFileDialog(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // "buttonBox" is the object name Qt gives inside its own dialog, as are the label names
        // used below.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(u"buttonBox"_s);
        QVERIFY(buttons);
        // button() returns null when the box lacks that button. The accept button is Save or Open
        // by mode, so asking for the wrong one would stop at the check below.
        const QPushButton* accept = buttons->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        const QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        QVERIFY(accept && cancel);
        // A label that is not found gives an empty text, which differs from each expected one, so
        // the comparison fails instead of a null pointer being followed.
        const auto label = [&dialog](const QString& name) {
            const auto* l = dialog->findChild<QLabel*>(name);
            return l ? l->text() : QString();
        };
        const QStringList texts{dialog->windowTitle(),      accept->text(),
                                cancel->text(),             label(u"lookInLabel"_s),
                                label(u"fileNameLabel"_s), label(u"fileTypeLabel"_s)};
        QCOMPARE(texts, expected);
    }

    // No English text of Qt's is left in the Romanian file dialog: a text the catalogue misses
    // shows up here by its place.
    void fileDialogLeavesNoEnglishText_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void fileDialogLeavesNoEnglishText()
    {
        QFETCH(bool, save);
        const auto mode = save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen;
        setLanguage(u"en"_s);
        // The temporary dialog lives until the end of this statement; the list holds its own
        // strings and stays valid afterwards.
        const auto english = readableTexts(makeFileDialog(mode).get());
        setLanguage(u"ro"_s);
        const auto romanian = readableTexts(makeFileDialog(mode).get());
        // Equal sizes must be established before the loop, which indexes both lists with one
        // counter.
        QCOMPARE(romanian.size(), english.size());
        // Keeps the test from passing on nothing: two empty lists would have equal sizes and no
        // untranslated text.
        QVERIFY(english.size() > 20);
        QStringList untranslated;
        for (qsizetype i = 0; i < english.size(); ++i) {
            // Texts are paired by position, so the places must agree before the texts can be
            // compared.
            QCOMPARE(romanian[i].first, english[i].first);
            // A text spelt alike in both languages counts as untranslated. The finds are gathered
            // so that one run reports them all together.
            if (romanian[i].second == english[i].second)
                untranslated.append(english[i].first + u": "_s + english[i].second);
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u"; "_s)));
    }

    void standardButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ro") << "ro"
                            << QStringList{u"OK"_s,      u"Anulează"_s, u"Salvează"_s, u"Deschide"_s,
                                           u"Închide"_s, u"Renunță"_s,  u"&Da"_s,      u"&Nu"_s,
                                           u"Aplică"_s,  u"Resetează"_s};
        QTest::newRow("en") << "en"
                            << QStringList{u"OK"_s,    u"Cancel"_s,  u"Save"_s, u"Open"_s, u"Close"_s,
                                           u"Discard"_s, u"&Yes"_s, u"&No"_s,  u"Apply"_s, u"Reset"_s};
    }
    void standardButtons()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        setLanguage(language);
        // Fixes the order of the texts to that of the expected lists. The box itself arranges its
        // buttons by platform style, so its layout order could not be compared.
        const QDialogButtonBox::StandardButton order[] = {
            QDialogButtonBox::Ok,      QDialogButtonBox::Cancel, QDialogButtonBox::Save, QDialogButtonBox::Open,
            QDialogButtonBox::Close,   QDialogButtonBox::Discard, QDialogButtonBox::Yes, QDialogButtonBox::No,
            QDialogButtonBox::Apply,   QDialogButtonBox::Reset};
        QDialogButtonBox::StandardButtons all;
        for (const auto b : order)
            all |= b;
        const QDialogButtonBox box(all);
        QStringList texts;
        // button() cannot be null here, as each of these values was put into the box above.
        for (const auto b : order)
            texts.append(box.button(b)->text());
        QCOMPARE(texts, expected);
    }

    void messageBoxDetails_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ro") << "ro" << u"Arată detaliile..."_s;
        QTest::newRow("en") << "en" << u"Show Details..."_s;
    }
    void messageBoxDetails()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        setLanguage(language);
        QMessageBox box(QMessageBox::Warning, u"Zentrel"_s, u"text"_s, QMessageBox::Ok);
        // Setting a detailed text is what makes the message box add the button looked for below.
        box.setDetailedText(u"details"_s);
        const QList<QAbstractButton*> buttons = box.buttons();
        // The details button has no standard button value to ask for, so it is searched by its
        // text among all buttons, OK included.
        const bool found = std::any_of(buttons.cbegin(), buttons.cend(),
                                       [&expected](const QAbstractButton* b) { return b->text() == expected; });
        QVERIFY2(found, qPrintable(expected));
    }

    void editMenu_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ro line") << "ro" << "line" << romanianEditMenu;
        QTest::newRow("ro plain text") << "ro" << "plain" << romanianEditMenu;
        QTest::newRow("ro rich text") << "ro" << "rich" << romanianEditMenu;
        QTest::newRow("en line") << "en" << "line" << englishEditMenu;
        QTest::newRow("en plain text") << "en" << "plain" << englishEditMenu;
    }
    void editMenu()
    {
        QFETCH(QString, language);
        QFETCH(QString, editor);
        QFETCH(QStringList, expected);
        setLanguage(language);
        QCOMPARE(menuEntries(makeEditor(editor).get()), expected);
    }

    // The menu built after a language change speaks the new language, in the same editor.
    void languageChangeReachesNextMenu()
    {
        // The editor is created before any language is set and is kept throughout, so only the
        // newly created menu can bring the change.
        QLineEdit edit(u"text"_s);
        setLanguage(u"ro"_s);
        QCOMPARE(menuEntries(&edit), romanianEditMenu);
        setLanguage(u"en"_s);
        QCOMPARE(menuEntries(&edit), englishEditMenu);
        // Going back to Romanian shows that the switch works in both directions and more than
        // once.
        setLanguage(u"ro"_s);
        QCOMPARE(menuEntries(&edit), romanianEditMenu);
    }
};

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestQtDialogTexts)
#include "tst_qt_dialog_texts.moc"
