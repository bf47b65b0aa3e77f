#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <expected>
#include <utility>

namespace ztl::dev {

// One account of the stand-in service. Passwords are kept in clear: this is fake trial data.
struct Account {
    qint64 id = 0;
    QString email;
    QString password;
    QString role; // "ADMIN", "SUPERADMIN", "CLIENT" or "SOLO"
    bool emailVerified = true;
    bool isDemo = false;
    bool canPersonal = false;
    bool publicTrainer = false; // listed by trainers_public
    QJsonObject profile;        // sent as `profile`, loose types kept as written

    QList<std::pair<QString, QString>> pushTokens; // (platform, token), newest last
    int verificationEmailsSent = 0;
};

// The in-memory state the service starts from. Loaded from a folder of JSON files (or the
// embedded "sample" set); handlers change it freely while the server runs.
struct SampleData {
    QList<Account> accounts;
    QHash<QString, QJsonObject> strings; // language ("ro", "en") -> table of texts
    QJsonObject legal;                   // the legal_versions reply; "{base}" is the server address
    QJsonObject release;                 // the desktop release manifest; "{host}" is the server host
    // Every JSON file of the set by base name ("accounts", "strings", ...), so that handlers added
    // later can read their own files without touching the loader.
    QHash<QString, QJsonDocument> files;

    // "sample" selects the set compiled into the library; anything else is a folder.
    static std::expected<SampleData, QString> load(const QString& source);

    // Pointers stay valid until `accounts` changes size.
    Account* accountById(qint64 id);
    Account* accountByEmail(const QString& email); // case-insensitive
    qint64 nextAccountId() const;
};

} // namespace ztl::dev
