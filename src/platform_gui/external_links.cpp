#include "platform_gui/external_links.h"

#include "core/secure_address.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> o;
    return o;
}
} // namespace

bool ExternalLinks::isOpenable(const QUrl& url)
{
    return isSecureAddress(url);
}

void ExternalLinks::open(const QUrl& url, QObject* context, std::function<void(bool opened)> done)
{
    auto answer = [context = QPointer<QObject>(context), hadContext = context != nullptr,
                   done = std::move(done)](bool opened) {
        if (done && (context || !hadContext))
            done(opened);
    };
    if (!isOpenable(url))
        return answer(false);
    if (opener())
        return answer(opener()(url));
    const QString xdgOpen = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (xdgOpen.isEmpty())
        return answer(QDesktopServices::openUrl(url));
    // Owned by the application rather than the screen: a screen closed meanwhile does not end
    // the opener (nor the browser it may wait for), it only goes unanswered.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(xdgOpen);
    process->setArguments({QString::fromLatin1(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        answer(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash or a read error ends in finished() as well
        process->deleteLater();
        answer(false);
    });
    // QProcess ends its child as it is destroyed, and without a desktop xdg-open runs the browser
    // itself and waits for it: at the application's end the opener is let go instead, so the
    // browser the person opened stays.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process,
                     [process] { process->setParent(nullptr); });
    process->start();
}

void ExternalLinks::setOpener(std::function<bool(const QUrl&)> o)
{
    opener() = std::move(o);
}

} // namespace ztl
