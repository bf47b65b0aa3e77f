/*
 * Holds back a dialog's rejection while its form has changes. An event filter on the dialog
 * catches Escape and the close event, swallows them and puts the question; reject() is called once
 * the person chooses to discard. `hasChanges` is asked at each such event, so it must stay
 * callable for the dialog's life.
 */
#include "ui/discard_guard.h"

#include "core/interface_language.h"
#include "ui/alerts.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace ztl {
namespace {

class DiscardGuard : public QObject {
public:
    DiscardGuard(QDialog& dialog, std::function<bool()> hasChanges)
        : QObject(&dialog), m_dialog(dialog), m_hasChanges(std::move(hasChanges))
    {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_dialog || m_confirmed)
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && m_hasChanges()) {
            event->accept();
            confirm();
            return true;
        }
        if (event->type() == QEvent::Close && m_hasChanges()) {
            // Ignored as well as filtered: the sender of a close event reads its accepted flag, so
            // returning true alone would let the window go.
            event->ignore();
            confirm();
            return true;
        }
        return false;
    }

private:
    void confirm()
    {
        // "Continuă editarea" is the cancel button, so it is the default and Escape keeps the form.
        Alerts::show(&m_dialog, localized(u"Renunți la modificări?"_s), {},
                     {{localized(u"Renunță"_s), AlertButton::Role::Destructive},
                      {localized(u"Continuă editarea"_s), AlertButton::Role::Cancel}},
                     [this](int button) {
                         if (button != 0)
                             return;
                         // Set before reject(), so that a close event on the way out passes
                         // instead of asking again.
                         m_confirmed = true;
                         m_dialog.reject();
                     });
    }

    QDialog& m_dialog;
    std::function<bool()> m_hasChanges;
    bool m_confirmed = false;
};

} // namespace

void guardDiscard(QDialog& dialog, std::function<bool()> hasChanges)
{
    new DiscardGuard(dialog, std::move(hasChanges));
}

} // namespace ztl
