/*
 * Checks sheets, their title bar, context menus and the image file chooser on real windows, by
 * measuring geometry and sending key events. Except in the title bar and context menu tests, a
 * ScaledWindow is shown first and its opener label is handed to presentSheet or chooseImageFile.
 * What opens is then a window of its own, parented to the host window but tied to the opener's
 * life. Waiting comes before checking: geometry is read after the window is exposed, and the focus
 * tests wait until it is active. QPointers follow the sheets, since a sheet can go away before its
 * test ends.
 */
#include "ui/mac_scaled.h"
#include "ui/sheet_bar.h"
#include "ui/sheets.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;

namespace {

// Content that asks for a size but, like a scrolling form, can do with less.
class Body : public QLabel {
public:
    explicit Body(QSize wanted) : QLabel(QStringLiteral("Conținut")), m_wanted(wanted) {}
    QSize sizeHint() const override { return m_wanted; }
    // A layout can shrink the body down to this, so one that wants 700 by 900 still fits a sheet
    // in a 420 by 760 window.
    QSize minimumSizeHint() const override { return {120, 120}; }

private:
    QSize m_wanted;
};

// The dialog has no parent yet, so it belongs to the caller until presentSheet places it under a
// window. The layout's margins come on top of the content, so the sheet's hint is larger than the
// size passed in.
QDialog* makeSheet(QSize content)
{
    auto* sheet = new QDialog;
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(new Body(content));
    return sheet;
}

// A desktop window whose content is scaled, as the application's is, with one button inside
// the content to open things from.
struct ScaledWindow {
    QWidget window;
    MacScaled* scaled = nullptr;
    // Owned by the content widget. Two tests delete it while the window lives on, and this pointer
    // is not cleared then, so it must not be used afterwards.
    QWidget* opener = nullptr;

    explicit ScaledWindow(QSize size)
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        opener = new QLabel(QStringLiteral("ecran"));
        layout->addWidget(opener);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        scaled = new MacScaled(content);
        outer->addWidget(scaled);
        window.resize(size);
        window.show();
        // A failed QVERIFY returns from the constructor, so it stands last, when the fields are
        // already set.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Finds the dialog among the application's top-level windows, because the tests get no pointer to
// it from chooseImageFile. Hidden dialogs are skipped, and null means that none is showing.
QFileDialog* openFileDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the rows for the
// test it is named after, which then runs once per row.
class TestSheets : public QObject {
    Q_OBJECT

private slots:
    void sheetIsARealWindowAtItsContentsSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("content");
        QTest::newRow("phone-sized window") << QSize(420, 760) << QSize(360, 480);
        QTest::newRow("large window") << QSize(1280, 1000) << QSize(520, 540);
        // This body cannot get its wish: the window leaves at most 380 by 692 after the allowance
        // made in the test, so here the sheet is held to the room and not to its hint.
        QTest::newRow("content larger than the window") << QSize(420, 760) << QSize(700, 900);
    }
    void sheetIsARealWindowAtItsContentsSize()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, content);
        ScaledWindow host(window);
        // Becomes null if the sheet is deleted elsewhere, which makes the delete at the end
        // harmless in that case.
        QPointer<QDialog> sheet = makeSheet(content);
        presentSheet(host.opener, sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));

        QVERIFY(sheet->isWindow());
        QCOMPARE(sheet->parentWidget(), &host.window);
        // Qt also embeds the child windows of a widget shown in a graphics scene. A null proxy
        // proves that the sheet stayed out of the scaled content's scene.
        QVERIFY(!sheet->graphicsProxyWidget());
        QVERIFY(sheet->isModal() || sheet->windowModality() != Qt::NonModal);

        // Clipped to the usable screen, so that on a display smaller than the window the sheet is
        // expected to fit what can be seen.
        const QRect area = host.window.geometry().intersected(host.window.screen()->availableGeometry());
        QVERIFY2(area.contains(sheet->frameGeometry()), "the sheet lies inside its window");
        const QSize hint = sheet->sizeHint();
        // The sheet may stay this much smaller than the area. A 420 by 760 window wholly on the
        // screen gives 380 by 692.
        const QSize room = area.size() - QSize(40, 68);
        // The smaller of wish and room is the least accepted. A hint over 700 wide in 380 of room
        // asks for 380, while a 360 wide body plus its margins asks for its hint if that fits.
        QVERIFY(sheet->width() >= std::min(hint.width(), room.width()));
        QVERIFY(sheet->height() >= std::min(hint.height(), room.height()));
        if (hint.width() <= room.width() && hint.height() <= room.height()) {
            QVERIFY(sheet->width() >= hint.width());
            QVERIFY(sheet->height() >= hint.height());
        }
        delete sheet;
    }

    // A scrolling form asks for what it holds, not for the scroll area's small fixed hint.
    void scrollingSheetGrowsToItsContent()
    {
        ScaledWindow host(QSize(1280, 1000));
        auto* sheet = new QDialog;
        auto* layout = new QVBoxLayout(sheet);
        auto* pages = new QStackedWidget(sheet);
        // The first page added is the current one, so the form on the second page is still hidden
        // when the sheet is sized, as on a screen that is loading.
        pages->addWidget(new QLabel(QStringLiteral("Se încarcă…")));
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(new Body(QSize(380, 700)));
        pages->addWidget(scroll);
        layout->addWidget(pages);
        QPointer<QDialog> guard(sheet);
        presentSheet(host.opener, sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // The margins come on top of the body's 700, so this is a lower bound and not the exact
        // height.
        QVERIFY2(sheet->height() >= 700, qPrintable(QString::number(sheet->height())));
        QVERIFY(sheet->width() >= 380);
        delete guard;
    }

    // Text that wraps in a narrow window needs more height than its one-line hint: the sheet
    // gets it, its fields are not squeezed below their own height.
    void wrappedTextGetsItsHeight()
    {
        ScaledWindow host(QSize(420, 760));
        auto* sheet = new QDialog;
        auto* layout = new QVBoxLayout(sheet);
        auto* heading = new QLabel(QStringLiteral("Folosește antrenamentul pentru altă zi, cu aceleași exerciții, "
                                                  "pentru același client, fără să schimbi originalul"));
        heading->setWordWrap(true);
        layout->addWidget(heading);
        auto* field = new QLineEdit(sheet);
        layout->addWidget(field);
        layout->addWidget(new Body(QSize(700, 40))); // wider than the window: the sheet is narrowed
        QPointer<QDialog> guard(sheet);
        presentSheet(host.opener, sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // Makes sure the sheet really was narrowed; at its full wish the heading would have more
        // width and the next check would prove less.
        QVERIFY(sheet->width() < 700);
        QVERIFY2(heading->height() >= heading->heightForWidth(heading->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(heading->height()).arg(heading->heightForWidth(heading->width()))));
        // A line edit has a fixed height by its size policy, so any other height means the layout
        // ran out of room.
        QCOMPARE(field->height(), field->sizeHint().height());
        delete guard;
    }

    // A sheet opens on its first field, not on the bar's "Anulează" (Enter closed the sheet);
    // one that placed the keyboard itself keeps its choice.
    void sheetOpensOnItsFirstField_data()
    {
        QTest::addColumn<bool>("placedByTheSheet");
        QTest::newRow("left to the sheets") << false;
        QTest::newRow("placed by the sheet") << true;
    }
    void sheetOpensOnItsFirstField()
    {
        QFETCH(bool, placedByTheSheet);
        ScaledWindow host(QSize(420, 760));
        auto* sheet = new QDialog;
        auto* layout = new QVBoxLayout(sheet);
        // Created first, so it heads the focus chain and would get the keyboard if nothing else
        // were chosen.
        auto* cancel = new QPushButton(QStringLiteral("Anulează"), sheet);
        layout->addWidget(cancel);
        layout->addWidget(new QLabel(QStringLiteral("Greutate"), sheet));
        auto* weight = new QLineEdit(sheet);
        layout->addWidget(weight);
        auto* notes = new QLineEdit(sheet);
        layout->addWidget(notes);
        // Before the window is shown, setFocus just records the field as the dialog's focus
        // widget. That record has to survive presentSheet.
        if (placedByTheSheet)
            notes->setFocus();
        QPointer<QDialog> guard(sheet);
        presentSheet(host.opener, sheet);
        // Exposed is not enough here: QApplication::focusWidget() stays null until one of the
        // application's windows is active.
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QTRY_COMPARE(QApplication::focusWidget(), placedByTheSheet ? notes : weight);
        delete guard;
    }

    // No button of a sheet becomes its default, also one built inside a row after it opened
    // and focused before the field: Enter in the field presses nothing.
    void enterInAFieldPressesNoButton()
    {
        ScaledWindow host(QSize(420, 760));
        auto* sheet = new QDialog;
        auto* layout = new QVBoxLayout(sheet);
        auto* field = new QLineEdit(sheet);
        layout->addWidget(field);
        QPointer<QDialog> guard(sheet);
        presentSheet(host.opener, sheet);
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        // Built without a parent and added after presentSheet has returned, so a single pass over
        // the sheet's buttons at opening would miss it.
        auto* row = new QWidget;
        auto* tick = new QPushButton(QStringLiteral("Bifează"), row);
        layout->addWidget(row);
        row->show();
        QSignalSpy pressed(tick, &QPushButton::clicked);
        // A focused auto-default button becomes the dialog's default, the one Enter clicks.
        // Focusing it before the field gives that a chance to happen.
        tick->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), tick);
        QVERIFY(!tick->autoDefault());
        field->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Return);
        // QDialog treats the keypad's Enter separately and expects the keypad modifier with it, so
        // both keys are tried.
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(pressed.size(), 0);
        QVERIFY(!tick->isDefault());
        delete guard;
    }

    // A bar with only "Anulează" keeps its title in the middle of the sheet while it fits there
    // on one line; in a narrow sheet the title takes the room on its right before it wraps.
    void barTitleStaysOnOneLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("centred");
        QTest::newRow("wide sheet") << 700 << true;
        QTest::newRow("sheet of a 420 px window, with its margins") << 360 << false;
    }
    void barTitleStaysOnOneLine()
    {
        QFETCH(int, width);
        QFETCH(bool, centred);
        QDialog sheet;
        auto* layout = new QVBoxLayout(&sheet);
        const SheetBar bar = makeSheetBar(sheet, QStringLiteral("Antrenament existent"));
        layout->addLayout(bar.line);
        // Takes the spare height, so the bar keeps its own height at the top.
        layout->addStretch(1);
        sheet.resize(width, 400);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Lets the event loop run briefly, so that layout work still pending after the first show
        // is done before measuring.
        QTest::qWait(20);
        QLabel* title = bar.title;
        const int needed = title->fontMetrics().horizontalAdvance(title->text());
        QVERIFY2(title->contentsRect().width() >= needed, qPrintable(QString::number(title->width())));
        // With a line spacing of 20 px, one line needs about 20 and two need 40, so a result below
        // 40 means the title did not wrap.
        QVERIFY(title->heightForWidth(title->width()) < 2 * title->fontMetrics().lineSpacing());
        // geometry() is relative to the parent. The comparison holds because the dialog's layout
        // makes the title a direct child of the sheet.
        QVERIFY(sheet.rect().contains(title->geometry()));
        if (centred)
            QVERIFY(std::abs(title->geometry().center().x() - sheet.rect().center().x()) <= 2);
    }

    // Context menus open at the pointer but never past the window's edges.
    void contextMenuStaysInsideTheWindow_data()
    {
        QTest::addColumn<QPoint>("pointer"); // in the window
        QTest::newRow("middle") << QPoint(100, 200);
        // Only 10 px remain to the right of this pointer, so the menu has to move left; the corner
        // row forces it upwards as well.
        QTest::newRow("right edge") << QPoint(410, 200);
        QTest::newRow("bottom right corner") << QPoint(415, 755);
    }
    void contextMenuStaysInsideTheWindow()
    {
        QFETCH(QPoint, pointer);
        QWidget window;
        window.resize(420, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* menu = new QMenu(&window);
        for (const char* text : {"Începe (Coach Mode)", "Folosește", "Modifică", "Șterge"})
            menu->addAction(QString::fromUtf8(text));
        popupMenuAt(menu, &window, window.mapToGlobal(pointer));
        QTRY_VERIFY(menu->isVisible());
        // A menu is a window, so its geometry is in screen coordinates and the bounds must be too.
        // They leave out the window's frame.
        const QRect bounds(window.mapToGlobal(QPoint(0, 0)), window.size());
        QVERIFY2(bounds.contains(menu->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(menu->x()).arg(menu->y()).arg(menu->width()).arg(menu->height())));
        menu->close();
    }

    void escapeDismissesTheSheet()
    {
        ScaledWindow host(QSize(420, 760));
        QPointer<QDialog> sheet = makeSheet(QSize(200, 200));
        QSignalSpy finished(sheet.data(), &QDialog::finished);
        presentSheet(host.opener, sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QTest::keyClick(sheet, Qt::Key_Escape);
        // keyClick delivers the key before it returns, so no wait is needed, and exactly one
        // signal is expected.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        delete sheet;
    }

    void sheetEndsWithItsOpener()
    {
        ScaledWindow host(QSize(420, 760));
        QPointer<QDialog> sheet = makeSheet(QSize(200, 200));
        presentSheet(host.opener, sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // The window, which is the sheet's parent, stays alive, so the sheet's end can come only
        // from the opener. The wait after it allows for a deletion that is deferred to the event
        // loop.
        delete host.opener;
        QTRY_VERIFY(!sheet);
    }

    void fileDialogIsUsableAndFiltered()
    {
        QTemporaryDir dir;
        // The file must really exist, because a dialog in ExistingFile mode does not accept a name
        // that is not on disk.
        const QString path = dir.filePath(QStringLiteral("poza.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();

        ScaledWindow host(QSize(420, 760));
        // A list and not a single string, so that a second call of the callback would show.
        QStringList chosen;
        chooseImageFile(host.opener, QStringLiteral("Alege din galerie"), QStringLiteral("Imagini (*.jpg *.png)"),
                        [&chosen](const QString& p) { chosen.append(p); });
        QFileDialog* dialog = openFileDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->isWindow());
        QVERIFY(!dialog->graphicsProxyWidget());
        QCOMPARE(dialog->parentWidget(), &host.window);
        // Unlike a sheet, this dialog may be larger than its 420 px wide window; the screen is its
        // limit.
        QVERIFY2(dialog->width() >= 600 && dialog->height() >= 400,
                 qPrintable(QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height())));
        QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Imagini (*.jpg *.png)")});
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);

        // As a person does: the folder, the name typed, Enter.
        dialog->setDirectory(dir.path());
        // This is the object name of the name field in Qt's own dialog. A native dialog has no
        // such child, so the test depends on Qt's being used.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("poza.jpg"));
        // The typed name has to resolve to the full path in the new folder before Enter is sent.
        QTRY_COMPARE(dialog->selectedFiles(), QStringList{path});
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(chosen, QStringList{path});
        // The next dialog opens where this one ended.
        QCOMPARE(lastImageFolder(), dir.path());
    }

    void fileDialogChoiceIsDroppedWithItsOpener()
    {
        ScaledWindow host(QSize(420, 760));
        int calls = 0;
        chooseImageFile(host.opener, QStringLiteral("Alege"), QStringLiteral("Imagini (*.jpg)"),
                        [&calls](const QString&) { ++calls; });
        QPointer<QFileDialog> dialog = openFileDialog();
        QVERIFY(dialog);
        delete host.opener;
        QTRY_VERIFY(!dialog);
        // Checked once the dialog is gone, when it can no longer report a choice.
        QCOMPARE(calls, 0);
    }
};

// Supplies main() with a QApplication. The moc include after it is needed because a Q_OBJECT class
// is defined in this .cpp.
QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
