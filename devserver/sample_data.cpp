/*
 * Turns a folder of JSON files into the server's in-memory state and answers account lookups on
 * it. Loading parses each file into a table keyed by base name, then builds the accounts, texts,
 * legal data and release data from that table. The first error ends the load with a message, so a
 * caller gets either a complete set or none. The lookups scan the account list in order, and
 * loading uses them itself to refuse duplicates.
 */
#include "sample_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// Checks the required fields before filling anything in; a value that is not an object arrives
// here as an empty one and fails on its id.
std::expected<Account, QString> readAccount(const QJsonObject& o)
{
    const QJsonValue id = o.value(u"id"_s);
    // A fraction has no exact integer form, so 2.5 becomes 0 from toInteger and the comparison
    // fails; the string "7" is not a number and fails first.
    if (!id.isDouble() || id.toDouble() != double(id.toInteger()) || id.toInteger() <= 0)
        return std::unexpected(u"an account needs a positive integer \"id\""_s);
    for (const QString& key : {u"email"_s, u"password"_s, u"role"_s}) {
        if (!o.value(key).isString() || o.value(key).toString().isEmpty())
            return std::unexpected(u"account "_s + QString::number(id.toInteger()) + u" needs \""_s
                                   + key + u"\""_s);
    }
    Account a;
    a.id = id.toInteger();
    a.email = o.value(u"email"_s).toString();
    a.password = o.value(u"password"_s).toString();
    a.role = o.value(u"role"_s).toString();
    // The defaults apply when a key is absent or not a boolean, so an account counts as verified
    // unless it says false.
    a.emailVerified = o.value(u"email_verified"_s).toBool(true);
    a.isDemo = o.value(u"is_demo"_s).toBool(false);
    a.canPersonal = o.value(u"can_personal"_s).toBool(false);
    a.publicTrainer = o.value(u"public_trainer"_s).toBool(false);
    a.profile = o.value(u"profile"_s).toObject();
    return a;
}

} // namespace

std::expected<SampleData, QString> SampleData::load(const QString& source)
{
    // qt_add_resources in devserver/CMakeLists.txt puts the sample set here.
    const QString folder = source == u"sample" ? u":/devserver/sample"_s : source;
    const QDir dir(folder);
    if (!dir.exists())
        return std::unexpected(u"no such data folder: "_s + folder);

    SampleData data;
    // Sorting by name makes the first reported error the same on each run; subfolders are not
    // searched.
    const QStringList names = dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return std::unexpected(name + u": "_s + file.errorString());
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError)
            return std::unexpected(name + u": "_s + error.errorString());
        // Only the last suffix is dropped, so "a.b.json" is stored under "a.b".
        data.files.insert(QFileInfo(name).completeBaseName(), doc);
    }

    const auto accounts = data.files.find(u"accounts"_s);
    if (accounts == data.files.end())
        return std::unexpected(u"accounts.json is missing in "_s + folder);
    // An absent or non-array list reads as empty and gives a set without accounts, not an error.
    for (const QJsonValue& value : accounts->object().value(u"accounts"_s).toArray()) {
        auto account = readAccount(value.toObject());
        if (!account)
            return std::unexpected(u"accounts.json: "_s + account.error());
        // This must run before the append, or the account would find itself. The address check
        // ignores case, so "Ana@x" clashes with "ana@x".
        if (data.accountById(account->id) || data.accountByEmail(account->email))
            return std::unexpected(u"accounts.json: duplicate account "_s + account->email);
        data.accounts.append(std::move(*account));
    }

    // Unlike the accounts, these three files are optional: a missing one yields an empty object.
    const QJsonObject strings = data.files.value(u"strings"_s).object();
    for (auto it = strings.begin(); it != strings.end(); ++it)
        data.strings.insert(it.key(), it.value().toObject());
    data.legal = data.files.value(u"legal"_s).object();
    data.release = data.files.value(u"release"_s).object();
    return data;
}

Account* SampleData::accountById(qint64 id)
{
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [id](const Account& a) { return a.id == id; });
    return it == accounts.end() ? nullptr : &*it;
}

Account* SampleData::accountByEmail(const QString& email)
{
    const auto it = std::find_if(accounts.begin(), accounts.end(), [&email](const Account& a) {
        return a.email.compare(email, Qt::CaseInsensitive) == 0;
    });
    return it == accounts.end() ? nullptr : &*it;
}

qint64 SampleData::nextAccountId() const
{
    // Starting from 0 gives 1 for an empty list; ids 1, 2 and 7 give 8, leaving the gap unused.
    qint64 highest = 0;
    for (const Account& a : accounts)
        highest = std::max(highest, a.id);
    return highest + 1;
}

} // namespace ztl::dev
