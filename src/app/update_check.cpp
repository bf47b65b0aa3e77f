/*
 * Asks the web service for a JSON manifest and, when it names a newer release, offers that release
 * in an alert that can open its download address. checkMacUpdate sends the request,
 * handleMacUpdateReply reduces the answer to an offer or nothing, and presentMacUpdateAlert shows
 * the offer. The decision also writes a per-version flag to the preferences, so the same manifest
 * judged twice gives an offer only the first time. While the request runs, its reply is held by a
 * shared holder that the reply's own handlers capture and empty.
 */
#include "app/update_check.h"

#include "api/api_client.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "platform/preference_keys.h"
#include "ui/alerts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// "2.x.7" becomes {2, 0, 7} but "2..7" becomes {2, 7}: an unreadable piece keeps its place, while
// an empty one shifts the later numbers left.
QList<qint64> versionNumbers(const QString& version)
{
    QList<qint64> numbers;
    const auto pieces = QStringView(version).split(u'.', Qt::SkipEmptyParts);
    for (const QStringView piece : pieces)
        numbers.append(parseIntegerText(piece).value_or(0));
    return numbers;
}

// The scheme as written: QUrl lower-cases it, and "HTTPS" must not pass.
bool hasExactHttpsScheme(const QString& text, const QUrl& url)
{
    return url.scheme() == u"https" && text.startsWith(u"https:");
}

Transport& defaultTransport()
{
    if (APIClient::hasShared())
        return APIClient::shared().transport();
    // Released from its owner on purpose: the fallback is made once, on the first call without a
    // shared client, and is not destroyed at exit.
    static Transport* own = createNetworkTransport().release();
    return *own;
}

// The topmost modal dialog over the parent's window, else that window.
QWidget* presenterFor(QWidget* parent)
{
    QWidget* top = parent->window();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // The walk up the parents ignores a modal dialog that belongs to some other window; the
        // alert then goes over the parent's own window.
        for (QWidget* w = modal; w; w = w->parentWidget()) {
            if (w == top)
                return modal;
        }
    }
    return top;
}

} // namespace

QString currentAppVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? u"0"_s : version;
}

bool isNewerVersion(const QString& offered, const QString& current)
{
    const QList<qint64> a = versionNumbers(offered);
    const QList<qint64> b = versionNumbers(current);
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The shorter version is padded with zeros, so "1.2" and "1.2.0" are equal and neither is
        // newer. Pieces compare as numbers, so "1.10" is newer than "1.9".
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

std::optional<MacUpdateOffer> handleMacUpdateReply(const std::optional<QByteArray>& data,
                                                   std::optional<int> httpStatus, const QString& apiHost,
                                                   const QString& currentVersion, Preferences& prefs)
{
    if (!data || !httpStatus || *httpStatus != 200)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*data);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject manifest = doc.object();
    const QJsonValue version = manifest.value("version"_L1);
    const QJsonValue urlValue = manifest.value("url"_L1);
    if (!version.isString() || !urlValue.isString())
        return std::nullopt;
    const QString urlText = urlValue.toString();
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || !hasExactHttpsScheme(urlText, url))
        return std::nullopt;
    // Only the manifest's host is lower-cased here, so `apiHost` must arrive in lower case, as
    // checkMacUpdate passes it.
    if (url.host().isEmpty() || url.host().toLower() != apiHost)
        return std::nullopt;
    if (!isNewerVersion(version.toString(), currentVersion))
        return std::nullopt;
    // Looked up after all the other tests, so a manifest refused for its address or version leaves
    // no flag behind.
    const auto prompted = prefs::macUpdatePrompted(version.toString());
    if (prefs.get(prompted))
        return std::nullopt;
    // Remembered before anything is shown: neither "Mai târziu" nor a missing window brings
    // this version back.
    prefs.set(prompted, true);
    const QJsonValue notes = manifest.value("notes"_L1);
    const QString message = notes.isString()
                                ? notes.toString()
                                : localized(u"Descarcă actualizarea și înlocuiește aplicația din Applications."_s);
    return MacUpdateOffer{version.toString(), message, url};
}

void presentMacUpdateAlert(QWidget* parent, const MacUpdateOffer& offer)
{
    if (!parent)
        return;
    const QString title = localized(u"Versiune nouă"_s) + u' ' + offer.version;
    const QList<AlertButton> buttons{{localized(u"Descarcă"_s), AlertButton::Role::Default},
                                     {localized(u"Mai târziu"_s), AlertButton::Role::Cancel}};
    QWidget* presenter = presenterFor(parent);
    // The button index follows the order of `buttons`: 0 is the download, and the cancel button
    // needs no action.
    Alerts::show(presenter, title, offer.message, buttons, [presenter, url = offer.url](int button) {
        if (button == 0)
            openExternalLink(presenter, url);
    });
}

void checkMacUpdate(const QString& baseURL, QWidget* parent, Transport* transport)
{
    const QUrl base(baseURL, QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return;
    const QString apiHost = base.host().toLower();
    const QUrl manifestURL(QString(baseURL + updateCheck::manifestPath), QUrl::StrictMode);
    if (!manifestURL.isValid())
        return;
    const QString current = currentAppVersion();

    TransportRequest request;
    request.url = manifestURL;
    request.alwaysNetwork = true;
    request.transferTimeoutMs = updateCheck::timeoutMs;
    // The reply keeps itself until it ends: nothing else owns the check.
    auto self = std::make_shared<std::unique_ptr<TransportReply>>();
    TransportReply::Handlers handlers;
    // The parent may be destroyed before the answer comes; the QPointer is then null and
    // presentMacUpdateAlert shows nothing, though the version is already remembered.
    handlers.finished = [self, apiHost, current, presenter = QPointer<QWidget>(parent)](TransportReply& reply) {
        const std::optional<int> httpStatus = reply.httpStatus();
        std::optional<QByteArray> data;
        if (httpStatus)
            data = reply.readAll();
        // This destroys the object behind `reply`, so the status and the body are taken out of it
        // first.
        self->reset();
        const auto offer = handleMacUpdateReply(data, httpStatus, apiHost, current, Preferences::shared());
        if (offer)
            presentMacUpdateAlert(presenter.data(), *offer);
    };
    handlers.lost = [self] { self->reset(); };
    *self = (transport ? *transport : defaultTransport()).send(request, std::move(handlers));
}

} // namespace ztl
