#pragma once

#include <QString>

#include <expected>

namespace ztl {

// Every way a web operation can fail, with the Romanian text a screen shows.
class APIError {
public:
    enum class Kind { Server, Network, BadURL, InsecureURL, Unauthorized, EmailNotVerified };

    static APIError server(QString message) { return APIError(Kind::Server, std::move(message)); }
    // `mayHaveArrived`: the request may have reached the web service before the failure (a
    // connection lost on the way), so a change it carried may have been made.
    static APIError network(QString description, bool mayHaveArrived = false)
    {
        APIError error(Kind::Network, std::move(description));
        error.m_mayHaveArrived = mayHaveArrived;
        return error;
    }
    // The web service did not answer in time: a network failure after which the request may
    // have been carried out.
    static APIError timedOut(QString description)
    {
        APIError error = network(std::move(description), true);
        error.m_timedOut = true;
        return error;
    }
    static APIError badURL() { return APIError(Kind::BadURL, {}); }
    // Plain http to a host other than this machine.
    static APIError insecureURL() { return APIError(Kind::InsecureURL, {}); }
    static APIError unauthorized() { return APIError(Kind::Unauthorized, {}); }
    static APIError emailNotVerified() { return APIError(Kind::EmailNotVerified, {}); }

    Kind kind() const { return m_kind; }
    // The server's message, or the transport's description; empty for the other kinds.
    const QString& payload() const { return m_payload; }
    bool isTimeout() const { return m_timedOut; }
    // A change whose answer never came may still have been made: the screen reads it back.
    bool mayHaveArrived() const { return m_mayHaveArrived; }
    // The text to show, looked up through the language bundle.
    QString errorDescription() const;

    bool operator==(const APIError&) const = default;

private:
    APIError(Kind kind, QString payload) : m_kind(kind), m_payload(std::move(payload)) {}
    Kind m_kind;
    QString m_payload;
    bool m_timedOut = false;
    bool m_mayHaveArrived = false;
};

template <typename T>
using Result = std::expected<T, APIError>;

// The texts the client itself puts into server errors.
namespace errorText {
inline constexpr char16_t invalidReply[] = u"Răspuns invalid.";
inline constexpr char16_t invalidServerReply[] = u"Răspuns invalid de la server.";
inline constexpr char16_t csrfInvalid[] = u"CSRF invalid. Reîncarcă pagina.";
inline constexpr char16_t timedOut[] = u"Serverul nu a răspuns la timp. Verifică conexiunea și încearcă din nou.";
QString serverStatus(int status); // "Eroare server (500)."
} // namespace errorText

} // namespace ztl
