/*
 * Logs the navigator's failed lookups and ties a callback to the end of an opened screen.
 */
#include "ui/navigator.h"

#include <QDialog>
#include <QtDebug>

namespace ztl {

void Navigator::warnMissing(const char* inputsType)
{
    qWarning("no screen is registered for %s", inputsType);
}

void whenClosed(QWidget* screen, QObject* context, std::function<void()> closed)
{
    if (!screen)
        return;
    // Either connection goes when context is destroyed, so closed cannot run after that.
    if (auto* sheet = qobject_cast<QDialog*>(screen))
        QObject::connect(sheet, &QDialog::finished, context, [closed = std::move(closed)] { closed(); });
    else
        QObject::connect(screen, &QObject::destroyed, context, [closed = std::move(closed)] { closed(); });
}

} // namespace ztl
