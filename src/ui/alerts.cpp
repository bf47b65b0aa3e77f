#include "ui/alerts.h"

#include "core/interface_language.h"
#include "platform_gui/external_links.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Server texts reach alerts (error messages, release notes): a label of the box shows them as
// they are and never opens an address itself.
void makePlain(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(label->textInteractionFlags()
                                   & ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
}

// Three choices side by side are wider than a narrow window: they stack instead, so that no
// button hangs outside the window it belongs to.
void fitButtonsToWindow(QMessageBox& box)
{
    QWidget* window = box.parentWidget();
    auto* bar = box.findChild<QDialogButtonBox*>();
    if (!window || !bar || box.sizeHint().width() <= window->width())
        return;
    bar->setOrientation(Qt::Vertical);
    box.adjustSize();
}

Alerts::Responder& responder()
{
    static Alerts::Responder r;
    return r;
}
} // namespace

void Alerts::setResponder(Responder r)
{
    responder() = std::move(r);
}

void Alerts::show(QWidget* screen, const QString& title, const QString& message, const QList<AlertButton>& buttons,
                  Done done, Message kind)
{
    if (responder()) {
        const int choice = responder()(title, message, buttons);
        QTimer::singleShot(0, screen ? static_cast<QObject*>(screen) : QCoreApplication::instance(), [choice, done] {
            if (done)
                done(choice);
        });
        return;
    }
    auto* box = new QMessageBox;
    adoptByDesktopWindow(screen, box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(title);
    box->setText(title);
    // The informative label comes with the first text, in automatic format: it is made plain
    // on a blank before the message goes in.
    if (!message.isEmpty())
        box->setInformativeText(u" "_s);
    for (QLabel* label : box->findChildren<QLabel*>())
        makePlain(label);
    box->setInformativeText(message);
    if (kind == Message::Selectable) {
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() != message)
                continue;
            label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            // Reached by Tab too, to be selected and copied without a mouse.
            label->setFocusPolicy(Qt::StrongFocus);
        }
    }
    QList<QAbstractButton*> made;
    for (const AlertButton& b : buttons) {
        const auto role = b.role == AlertButton::Role::Cancel        ? QMessageBox::RejectRole
                          : b.role == AlertButton::Role::Destructive ? QMessageBox::DestructiveRole
                                                                     : QMessageBox::AcceptRole;
        made.append(box->addButton(b.text, role));
    }
    // Enter must never destroy: where a destructive choice is offered, the cancel button is
    // the default (and Escape's).
    const auto isRole = [&buttons](AlertButton::Role role) {
        return [&buttons, role](const AlertButton& b) { return b.role == role; };
    };
    const auto cancel = std::ranges::find_if(buttons, isRole(AlertButton::Role::Cancel));
    if (cancel != buttons.end()) {
        auto* cancelButton = qobject_cast<QPushButton*>(made.at(cancel - buttons.begin()));
        box->setEscapeButton(cancelButton);
        if (std::ranges::any_of(buttons, isRole(AlertButton::Role::Destructive)))
            box->setDefaultButton(cancelButton);
    }
    // The answer belongs to the screen: dropped once it is gone, and the box goes with it.
    QObject* context = screen ? static_cast<QObject*>(screen) : box;
    QObject::connect(box, &QMessageBox::buttonClicked, context, [made, done](QAbstractButton* clicked) {
        if (done)
            done(int(made.indexOf(clicked)));
    });
    if (screen)
        QObject::connect(screen, &QObject::destroyed, box, &QWidget::close);
    fitButtonsToWindow(*box);
    giveKeyboardBackOnClose(box, screen);
    box->open();
}

void openExternalLink(QWidget* screen, const QUrl& url)
{
    if (!ExternalLinks::isOpenable(url))
        return;
    ExternalLinks::open(url, screen, [screen, url](bool opened) {
        if (opened)
            return;
        Alerts::show(screen, localized(u"Pagina nu a putut fi deschisă"_s),
                     localized(u"Deschide adresa într-un browser:"_s) + u'\n' + url.toString(), {alertOKButton()}, {},
                     Alerts::Message::Selectable);
    });
}

} // namespace ztl
