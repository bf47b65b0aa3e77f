// Alerts: server texts shown as they are (no markup rendered, no address opened from a label);
// real message boxes of the desktop window whose answers belong to the screen that asked.
#include "platform_gui/external_links.h"
#include "ui/alerts.h"
#include "ui/mac_scaled.h"
#include "ui/theme.h"

#include <QApplication>
#include <algorithm>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;

Q_DECLARE_METATYPE(QList<ztl::AlertButton>)

namespace {

// Catches whatever a label would hand to the desktop's opener.
class OpenerWitness : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

QMessageBox* shownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// A desktop opener of the test's own, `script` its shell body, first on PATH while it lives.
struct FakeOpener {
    explicit FakeOpener(const QString& script)
    {
        QFile fake(bin.filePath(QStringLiteral("xdg-open")));
        ready = bin.isValid() && fake.open(QIODevice::WriteOnly);
        ready = ready && fake.write("#!/bin/sh\n" + script.toUtf8() + '\n') > 0;
        fake.close();
        ready = ready && fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    }
    ~FakeOpener() { qputenv("PATH", path); }
    QString file(const char* name) const { return bin.filePath(QString::fromLatin1(name)); }

    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    bool ready = false;
};

} // namespace

class TestAlerts : public QObject {
    Q_OBJECT

private slots:
    void serverTextsStayPlain_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString link = QStringLiteral("<a href=\"file:///etc/passwd\">x</a><img src=\"file:///usr/share/pixmaps/debian-logo.png\">");
        QTest::newRow("link and image in the message") << "Eroare" << link;
        QTest::newRow("link in the title") << link << "Nu s-a putut șterge.";
        QTest::newRow("release notes with an address")
            << "Versiune nouă 2.0" << "<p>Noutăți: <a href=\"https://zentrel.example/notes\">detalii</a></p>";
    }
    void serverTextsStayPlain()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        OpenerWitness witness;
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &witness, "open");
        ExternalLinks::setOpener([&](const QUrl& url) {
            witness.opened.append(url);
            return true;
        });

        QWidget parent;
        parent.resize(400, 300);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        Alerts::show(&parent, title, message, {{"OK", AlertButton::Role::Default}});
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = shownBox()) != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(box));

        // Every label of the box shows its text literally and opens nothing.
        const auto labels = box->findChildren<QLabel*>();
        QStringList shown;
        for (QLabel* label : labels) {
            if (label->text().isEmpty())
                continue;
            shown.append(label->text());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->openExternalLinks());
            QVERIFY(!(label->textInteractionFlags() & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard)));
            // Clicks along the first line, where a rendered link would sit.
            const QRect area = label->contentsRect();
            for (int x = area.left() + 1; x < area.left() + std::min(area.width(), 200); x += 3) {
                for (int y = area.top() + 2; y < area.top() + std::min(area.height(), 24); y += 6)
                    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, y));
            }
        }
        QVERIFY2(shown.contains(title), qPrintable(shown.join(" | ")));
        QVERIFY2(shown.contains(message), qPrintable(shown.join(" | ")));
        QCOMPARE(box->informativeText(), message);
        QTest::qWait(50);
        QCOMPARE(witness.opened, QList<QUrl>());

        box->close();
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        ExternalLinks::setOpener({});
    }

    // A screen inside the scaled content asks; the box opens as a window-modal child of the
    // desktop window, outside the scene. The answer reaches the screen while it lives; once
    // it is gone the box is closed and a click on it runs nothing.
    void answerBelongsToTheScreen_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("screenGone");
        QTest::addColumn<int>("answer"); // -1: none
        QTest::newRow("destructive") << "Șterge" << false << 0;
        QTest::newRow("cancel") << "Anulează" << false << 1;
        QTest::newRow("screen gone") << "Șterge" << true << -1;
    }
    void answerBelongsToTheScreen()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, screenGone);
        QFETCH(int, answer);
        auto* content = new QWidget;
        auto* screen = new QWidget(content);
        (new QVBoxLayout(content))->addWidget(screen);
        MacScaled window(content);
        window.resize(400, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<int> answers;
        Alerts::show(screen, "Ștergi?", "Mesaj",
                     {{"Șterge", AlertButton::Role::Destructive}, {"Anulează", AlertButton::Role::Cancel}},
                     [screen, &answers](int button) {
                         screen->setProperty("answer", button); // what a screen's answer does: use the screen
                         answers.append(button);
                     });
        const QPointer<QMessageBox> box = window.findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QVERIFY(!box->graphicsProxyWidget());
        QPointer<QAbstractButton> button;
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == pressed)
                button = b;
        }
        QVERIFY(button);

        if (screenGone) {
            delete screen;
            QVERIFY(!box->isVisible());
        }
        if (button)
            button->click();
        QCOMPARE(answers, answer < 0 ? QList<int>() : QList<int>{answer});
        QTRY_VERIFY(!box);
    }

    // Enter answers with the default button: never the destructive one.
    void enterNeverDestroys_data()
    {
        QTest::addColumn<QList<AlertButton>>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("delete confirmation")
            << QList<AlertButton>{{"Șterge", AlertButton::Role::Destructive}, {"Anulează", AlertButton::Role::Cancel}} << 1;
        QTest::newRow("cancel first")
            << QList<AlertButton>{{"Anulează", AlertButton::Role::Cancel}, {"Deconectare", AlertButton::Role::Destructive}} << 0;
        QTest::newRow("information") << QList<AlertButton>{{"OK", AlertButton::Role::Default}} << 0;
    }
    void enterNeverDestroys()
    {
        QFETCH(QList<AlertButton>, buttons);
        QFETCH(int, answer);
        QWidget screen;
        screen.resize(400, 300);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QList<int> answers;
        Alerts::show(&screen, "Ștergi exercițiul?", "Nu se poate anula.", buttons,
                     [&answers](int button) { answers.append(button); });
        QPointer<QMessageBox> box = screen.findChild<QMessageBox*>();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(answers, QList<int>{answer});
    }

    // A narrow window keeps every button of its alert inside it; a wide one keeps them in a row.
    void buttonsFitTheWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("420 px") << 420 << true;
        QTest::newRow("full screen") << 1200 << false;
    }
    void buttonsFitTheWindow()
    {
        // The application's own faces and paddings make the row wider than the window.
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        QFETCH(int, windowWidth);
        QFETCH(bool, stacked);
        QWidget screen;
        screen.resize(windowWidth, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        Alerts::show(&screen, "Exportul este gata", "zentrel-date-export-2026-12-19.json",
                     {{"Deschide dosarul", AlertButton::Role::Default},
                      {"Salvează o copie…", AlertButton::Role::Default},
                      {"Anulează", AlertButton::Role::Cancel}},
                     {});
        QPointer<QMessageBox> box = screen.findChild<QMessageBox*>();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY2(box->width() <= windowWidth, qPrintable(QString::number(box->width())));
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 3);
        const bool sameRow = std::ranges::all_of(buttons, [&](QPushButton* b) { return b->y() == buttons.first()->y(); });
        QCOMPARE(!sameRow, stacked);
        box->close();
    }

    // A link the desktop opens says nothing; one nothing could open (no browser to start) is
    // told, with its address in the alert, plain and selectable by mouse and keyboard, to copy;
    // an address that is never opened is not told either.
    void unopenedLinkIsTold_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("handed"); // to the desktop
        QTest::addColumn<bool>("told");
        QTest::newRow("opened") << "https://zentrel.example/terms.php" << true << true << false;
        QTest::newRow("no browser") << "https://zentrel.example/privacy.php?v=2" << false << true << true;
        QTest::newRow("refused address") << "http://elsewhere.example/terms.php" << false << false << false;
    }
    void unopenedLinkIsTold()
    {
        QFETCH(QString, address);
        QFETCH(bool, browser);
        QFETCH(bool, handed);
        QFETCH(bool, told);
        QList<QUrl> opened;
        ExternalLinks::setOpener([&](const QUrl& url) {
            opened.append(url);
            return browser;
        });
        QWidget screen;
        screen.resize(420, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        openExternalLink(&screen, QUrl(address));
        ExternalLinks::setOpener({});
        QCOMPARE(opened, handed ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
        QPointer<QMessageBox> box = screen.findChild<QMessageBox*>();
        QCOMPARE(box != nullptr, told);
        if (!told)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->text(), QStringLiteral("Pagina nu a putut fi deschisă"));
        QLabel* shown = nullptr;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().contains(address))
                shown = label;
        }
        QVERIFY(shown);
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        const Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
        QCOMPARE(shown->textInteractionFlags() & selectable, selectable);
        QVERIFY(!(shown->textInteractionFlags() & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard)));
        QVERIFY(shown->focusPolicy() & Qt::TabFocus);
        // Selected whole, as a person does before copying it.
        shown->setSelection(0, int(shown->text().size()));
        QVERIFY(shown->selectedText().contains(address));
        box->close();
    }

    // With the desktop's opener present, its exit status decides: "no method available" (3) and
    // "action failed" (4) are told with the address, a success is not. The address reaches it
    // as one argument, as it is, with no shell between.
    void openerExitStatusDecides_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("told");
        QTest::newRow("no method available") << 3 << true;
        QTest::newRow("action failed") << 4 << true;
        QTest::newRow("opened") << 0 << false;
    }
    void openerExitStatusDecides()
    {
        QFETCH(int, status);
        QFETCH(bool, told);
        const FakeOpener opener(QStringLiteral("printf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/heard\"\nexit %1").arg(status));
        QVERIFY(opener.ready);
        const QString heard = opener.file("heard");

        QWidget screen;
        screen.resize(420, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const QString address = QStringLiteral("https://zentrel.example/terms.php?v=2&x=$(touch%20x);y");
        openExternalLink(&screen, QUrl(address));
        // Answered once the opener has ended and been let go.
        QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess*>().isEmpty(), 10000);
        QFile said(heard);
        QVERIFY(said.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(said.readAll()), QStringLiteral("1\n") + QUrl(address).toEncoded() + u'\n');
        QPointer<QMessageBox> box = screen.findChild<QMessageBox*>();
        QCOMPARE(box != nullptr, told);
        if (!told)
            return;
        QCOMPARE(box->text(), QStringLiteral("Pagina nu a putut fi deschisă"));
        QVERIFY(box->informativeText().contains(QUrl(address).toString()));
        box->close();
    }

    // An opener still running as the application ends (xdg-open waiting on the browser it
    // started, without a desktop) is let go, not ended with it.
    void openerOutlivesTheApplication()
    {
        const FakeOpener opener(QStringLiteral("sleep 1\n: > \"$(dirname \"$0\")/done\""));
        QVERIFY(opener.ready);
        const QString done = opener.file("done");

        QWidget screen;
        openExternalLink(&screen, QUrl(QStringLiteral("https://zentrel.example/terms.php")));
        QTRY_VERIFY(!qApp->findChildren<QProcess*>().isEmpty());
        // As the application's end does: aboutToQuit, then its children destroyed.
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
        qDeleteAll(qApp->findChildren<QProcess*>());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 5000);
    }
};

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
