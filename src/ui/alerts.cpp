#include "ui/alerts.h"

#include "core/interface_language.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace ztl {

// Alerts open in the desktop window as real modal windows.
QWidget* desktopWindow(QWidget* widget)
{
    QWidget* top = widget ? widget->window() : nullptr;
    while (top) {
        QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
        if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty())
            break;
        top = proxy->scene()->views().first()->window();
    }
    return top;
}

namespace {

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

void Alerts::show(QWidget* parent, const QString& title, const QString& message, const QList<AlertButton>& buttons,
                  Done done)
{
    if (responder()) {
        QPointer<QWidget> guard(parent);
        const int choice = responder()(title, message, buttons);
        QTimer::singleShot(0, [guard, parent, choice, done] {
            if (done && (guard || !parent))
                done(choice);
        });
        return;
    }
    auto* box = new QMessageBox(desktopWindow(parent));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    QList<QAbstractButton*> made;
    for (const AlertButton& b : buttons) {
        const auto role = b.role == AlertButton::Role::Cancel        ? QMessageBox::RejectRole
                          : b.role == AlertButton::Role::Destructive ? QMessageBox::DestructiveRole
                                                                     : QMessageBox::AcceptRole;
        made.append(box->addButton(b.text, role));
    }
    QObject::connect(box, &QMessageBox::buttonClicked, box, [made, done](QAbstractButton* clicked) {
        if (done)
            done(int(made.indexOf(clicked)));
    });
    box->open();
}

} // namespace ztl
