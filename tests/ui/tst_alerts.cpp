// Alerts show server texts as they are: no markup rendered, no address opened from a label.
#include "platform/external_links.h"
#include "ui/alerts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

using namespace ztl;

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
};

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
