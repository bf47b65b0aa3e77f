#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace ztl {

class Preferences;
class Transport;

// The desktop release on offer, as the manifest states it.
struct MacUpdateOffer {
    QString version; // exactly as the manifest spells it
    QString message;
    QUrl url;
    bool operator==(const MacUpdateOffer&) const = default;
};

namespace updateCheck {
// Appended to the web service base address as it is.
inline constexpr QLatin1StringView manifestPath{"/downloads/mac/latest.json"};
inline constexpr int timeoutMs = 15000;
} // namespace updateCheck

// The application's version (QCoreApplication::applicationVersion), "0" when it has none.
QString currentAppVersion();

// Dotted numbers compared piece by piece; empty pieces dropped, a piece that is not a whole
// 64-bit decimal integer counts as 0, a missing piece as 0.
bool isNewerVersion(const QString& offered, const QString& current);

// The decision on the manifest reply: an offer only for status 200, a JSON object with the
// texts `version` and `url`, the address https (exact spelling) on `apiHost` (lower case), a
// version newer than `currentVersion` and not offered before. An offer is remembered under
// "macUpdatePrompted-<version>" before it is returned, so it is made once per version.
std::optional<MacUpdateOffer> handleMacUpdateReply(const std::optional<QByteArray>& data,
                                                   std::optional<int> httpStatus, const QString& apiHost,
                                                   const QString& currentVersion, Preferences& prefs);

// "Versiune nouă <version>" with the message, "Descarcă" (opens the address in the desktop's
// browser) and "Mai târziu". Shown over the topmost dialog of `parent`'s window; nothing is
// shown without a parent.
void presentMacUpdateAlert(QWidget* parent, const MacUpdateOffer& offer);

// Fetches "<baseURL>/downloads/mac/latest.json" once, outside the request path (no session
// rules, no resend, nothing cached used, 15 s limit), and offers a newer release once per
// version over `parent`. Returns at once; every failure is silent. The manifest goes through
// `transport`, by default the shared APIClient's. Main thread.
void checkMacUpdate(const QString& baseURL, QWidget* parent, Transport* transport = nullptr);

} // namespace ztl
