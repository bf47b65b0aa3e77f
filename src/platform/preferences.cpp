/*
 * Keeps preferences in memory behind a mutex and writes them to an INI file from a single worker
 * thread. A write changes the backend, marks the values unsaved, queues a save and then announces
 * the change; the save copies the values under the lock and encodes them without it. The ini
 * functions produce text that QSettings reads back at the next start. Since most values return
 * from the file as text, the convert specialisations turn them into the type asked for, or into
 * nothing.
 */
#include "platform/preferences.h"

#include "platform/private_files.h"

#include <QDataStream>
#include <QFileInfo>
#include <QSettings>

#include <atomic>
#include <cmath>

namespace ztl {

namespace {

// The INI text QSettings reads (and writes: files written by earlier versions read the same).
namespace ini {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Letters, digits, underscore, hyphen and dot stay as they are. A slash becomes a backslash, a
// space %20, and a character above 0xFF takes the long form: U+0103 becomes %U0103.
void escapeKey(const QString& key, QByteArray& out)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(c >> shift) & 0xF];
        }
    }
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

void escapeString(const QString& text, QByteArray& out)
{
    // Byte arrays and streamed values are Latin-1 text: their high bytes go as \x escapes.
    const bool utf8 = !(text.startsWith(u"@ByteArray(") || text.startsWith(u"@Variant("));
    // `out` already holds the key and the equals sign; the quotes at the end must enclose only
    // what is added from here.
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfHex = false; // the reader would take a hex digit into the escape before it
    QString run; // non-ASCII text, encoded at once so that surrogate pairs stay whole
    const auto flushRun = [&] {
        if (!run.isEmpty())
            out += run.toUtf8();
        run.clear();
    };
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (utf8 && c >= 0x80) {
            // A non-ASCII character cannot be read as a hex digit, so it ends the danger from the
            // escape before it.
            escapeNextIfHex = false;
            run += qc;
            continue;
        }
        flushRun();
        // Unquoted, these characters would be taken as a comment, a list separator or an
        // assignment.
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        // Character 1 followed by "b" would read back as \x1b, so the "b" is written as \x62. The
        // flag stays set, because this escape too would swallow a hex digit after it.
        if (escapeNextIfHex && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case u'\0': out += "\\0"; escapeNextIfHex = true; break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && !utf8)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfHex = true;
            } else {
                out += char(c);
            }
        }
    }
    flushRun();
    // Spaces at either end would be trimmed by the reader unless quoted. The size check keeps an
    // empty text from looking at characters that belong to the key.
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString valueText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return u"@ByteArray(" + QString::fromLatin1(bytes) + u')';
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = v.toString();
        if (text.contains(QChar::Null))
            return u"@String(" + text + u')';
        // A leading @ marks a typed value such as @ByteArray, so a plain text has it doubled:
        // "@home" is stored as "@@home".
        if (text.startsWith(u'@'))
            text.prepend(u'@');
        return text;
    }
    default: {
        QByteArray streamed;
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        // The stream version is part of the stored format; with another one the bytes of a value
        // such as a QDateTime could no longer be read back.
        stream.setVersion(QDataStream::Qt_4_0);
        stream << v;
        return u"@Variant(" + QString::fromLatin1(streamed) + u')';
    }
    }
}

void escapeValue(const QVariant& v, QByteArray& out)
{
    // A QVariantList of one item is streamed whole, so that it comes back as a list. A QStringList
    // of one item is written as bare text, and convert<QStringList> makes it a list again.
    const bool list = v.typeId() == QMetaType::QStringList
                      || (v.typeId() == QMetaType::QVariantList && v.toList().size() != 1);
    if (!list)
        return escapeString(valueText(v), out);
    const QVariantList items = v.toList();
    if (items.isEmpty()) {
        out += "@Invalid()"; // read back as an empty list
        return;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        // Items are escaped one by one, so a comma inside an item puts quotes around that item and
        // is not mistaken for the separator.
        escapeString(valueText(items[i]), out);
    }
}

QByteArray encode(const PreferencesBackend::Values& values)
{
    // A name's first part before a slash is its section; names without one are [General].
    QMap<QString, QList<std::pair<QString, const QVariant*>>> sections;
    // "a/b/c" goes to section a under the name "b/c", written as b\c. The pointers refer into
    // `values`, which does not change during the call.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        sections[section].append({slash < 0 ? it.key() : it.key().mid(slash + 1), &it.value()});
    }
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray header;
        escapeKey(it.key(), header);
        // A section really called "general", in any case, gets a percent sign so that the reader
        // does not mix it with the names that have no section.
        if (header.isEmpty())
            out += "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + header + ']';
        out += '\n';
        for (const auto& [key, value] : *it) {
            escapeKey(key, out);
            out += '=';
            escapeValue(*value, out);
            out += '\n';
        }
    }
    return out;
}

} // namespace ini

// An INI file read once at start; the values then live here and the file is rewritten whole.
// No QSettings is ever written to: it would save the file by itself on the thread it lives on.
class IniFileBackend final : public PreferencesBackend {
public:
    explicit IniFileBackend(QString path) : m_path(std::move(path))
    {
        // A local object that is only read from; it is gone before the first save.
        const QSettings file(m_path, QSettings::IniFormat);
        for (const QString& key : file.allKeys())
            m_values.insert(key, file.value(key));
    }
    std::optional<QVariant> read(const QString& name) const override
    {
        const auto it = m_values.constFind(name);
        if (it == m_values.cend())
            return std::nullopt;
        return *it;
    }
    void write(const QString& name, const QVariant& value) override { m_values.insert(name, value); }
    void remove(const QString& name) override { m_values.remove(name); }
    std::optional<Values> snapshot() const override { return m_values; }
    // Works only on the copy it is given and on the constant path, so the worker can call it
    // without the lock while m_values goes on changing.
    std::optional<QString> save(const Values& values) const override
    {
        return writePrivateFile(m_path, ini::encode(values));
    }

private:
    const QString m_path;
    Values m_values;
};

class MemoryBackend final : public PreferencesBackend {
public:
    std::optional<QVariant> read(const QString& name) const override
    {
        const auto it = m_values.constFind(name);
        if (it == m_values.cend())
            return std::nullopt;
        return *it;
    }
    void write(const QString& name, const QVariant& value) override { m_values.insert(name, value); }
    void remove(const QString& name) override { m_values.remove(name); }

private:
    QHash<QString, QVariant> m_values;
};

// Does not own the object it points to; the destructor of Preferences clears it.
std::atomic<Preferences*> g_shared{nullptr};

// The folder is made 0700 when it is ours; an existing file of the user's is narrowed to 0600 at
// once (every write makes it 0600 anyway). A folder given by hand may be shared: it is only made
// private when we create it.
std::unique_ptr<Preferences> privateFile(const QString& path, bool ownFolder)
{
    // An existing file is narrowed only when the folder call succeeds; the store is built in
    // either case.
    if (makePrivateDirectory(QFileInfo(path).absolutePath(), ownFolder))
        makePrivateFile(path);
    return std::make_unique<Preferences>(std::make_unique<IniFileBackend>(path));
}

} // namespace

// Whether the backend can give a snapshot is asked once, here: a backend without one never has a
// save scheduled. The member is used because the parameter has already been moved from.
Preferences::Preferences(std::unique_ptr<PreferencesBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_kept(m_backend->snapshot().has_value())
{
    // One thread makes the saves run one after another, so an older copy cannot overwrite a newer
    // one.
    m_saver.setMaxThreadCount(1);
}

Preferences::~Preferences()
{
    // What is still unsaved is written, on the worker as always.
    sync();
    Preferences* self = this;
    // Clears the shared pointer only if it still names this object; another instance set since
    // then stays.
    g_shared.compare_exchange_strong(self, nullptr);
}

QString Preferences::standardPath()
{
    // The QSettings object is made only to work out the path for the user's scope.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral(ZTL_BUNDLE_ID), QStringLiteral("preferences"))
        .fileName();
}

std::unique_ptr<Preferences> Preferences::standard()
{
    return privateFile(standardPath(), true);
}

std::unique_ptr<Preferences> Preferences::atFile(const QString& path)
{
    return privateFile(path, false);
}

std::unique_ptr<Preferences> Preferences::inMemory()
{
    return std::make_unique<Preferences>(std::make_unique<MemoryBackend>());
}

Preferences& Preferences::shared()
{
    if (Preferences* p = g_shared.load())
        return *p;
    // Created once and kept for the life of the process.
    static Preferences* fallback = standard().release();
    Preferences* expected = nullptr;
    // If setShared has stored an instance in the meantime, the exchange fails and that instance is
    // the one returned.
    g_shared.compare_exchange_strong(expected, fallback);
    return *g_shared.load();
}

void Preferences::setShared(Preferences* prefs)
{
    g_shared.store(prefs);
}

// Blocks until the worker is idle. With nothing unsaved the queued save returns at once; after a
// failed save it tries again.
void Preferences::sync()
{
    if (!m_kept)
        return;
    scheduleSave();
    m_saver.waitForDone();
}

void Preferences::syncInBackground()
{
    scheduleSave();
}

void Preferences::scheduleSave()
{
    if (!m_kept)
        return;
    // A save still queued takes this change with it.
    if (m_saveQueued.exchange(true))
        return;
    m_saver.start([this] {
        // Cleared before the copy is taken, so a write that comes during the save queues another
        // one. Cleared afterwards, that write could stay in memory only.
        m_saveQueued = false;
        save();
    });
}

// On the worker: the whole file from a copy of the values, the lock held only for the copy.
void Preferences::save()
{
    std::optional<PreferencesBackend::Values> values;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_unsaved)
            return;
        values = m_backend->snapshot();
        // Reset under the same lock as the copy: a write made after it sets the flag again and is
        // not taken for saved.
        m_unsaved = false;
    }
    const auto error = m_backend->save(*values);
    if (error) {
        {
            QMutexLocker lock(&m_mutex);
            m_unsaved = true; // whatever comes next writes these too
        }
        m_saveFailing = true;
        // This runs on the worker; the queued call emits the signal on the thread the object lives
        // on.
        QMetaObject::invokeMethod(this, [this, text = *error] { emit saveFailed(text); }, Qt::QueuedConnection);
    } else if (m_saveFailing.exchange(false)) {
        // The exchange makes this a single signal, sent at the first success after one or more
        // failures.
        QMetaObject::invokeMethod(this, [this] { emit saveRecovered(); }, Qt::QueuedConnection);
    }
}

std::optional<QVariant> Preferences::readRaw(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    return m_backend->read(name);
}

void Preferences::writeRaw(const QString& name, const QVariant& value)
{
    {
        QMutexLocker lock(&m_mutex);
        m_backend->write(name, value);
        m_unsaved = true;
    }
    // The lock is released by now, so a slot connected to `changed` can read or write preferences
    // without blocking itself. It sees the new value even if the file is not written yet.
    scheduleSave();
    emit changed(name);
}

void Preferences::removeRaw(const QString& name)
{
    {
        QMutexLocker lock(&m_mutex);
        m_backend->remove(name);
        m_unsaved = true;
    }
    scheduleSave();
    // Sent also when the name had no stored value.
    emit changed(name);
}

template <>
std::optional<QString> Preferences::convert<QString>(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    // Numbers and booleans are accepted as text; lists are refused, since they have no single
    // text.
    if (v.canConvert<QString>() && v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return v.toString();
    return std::nullopt;
}

template <>
std::optional<bool> Preferences::convert<bool>(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // A value read from the file arrives as text. Only these four spellings count, so "yes" gives
    // nothing, while a number such as 2 is true below.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == u"true" || s == u"1")
            return true;
        if (s == u"false" || s == u"0")
            return false;
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? std::optional<bool>(n != 0) : std::nullopt;
}

template <>
std::optional<qint64> Preferences::convert<qint64>(const QVariant& v)
{
    bool ok = false;
    // Text from the file is parsed here: "12" gives 12, and "abc" clears `ok` and gives nothing.
    const qlonglong n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

template <>
std::optional<double> Preferences::convert<double>(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok); // text goes through the C locale
    // Text such as "nan" or "inf" can parse as a number, so infinite and undefined values are
    // turned away separately.
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

template <>
std::optional<QByteArray> Preferences::convert<QByteArray>(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    // Text stored without the @ByteArray mark is taken as its UTF-8 bytes.
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return std::nullopt;
}

template <>
std::optional<QStringList> Preferences::convert<QStringList>(const QVariant& v)
{
    if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList)
        return v.toStringList();
    if (v.typeId() == QMetaType::QString) // an INI file gives a one-element list back as text
        return QStringList{v.toString()};
    return std::nullopt;
}

template <>
std::optional<QVariant> Preferences::convert<QVariant>(const QVariant& v)
{
    return v;
}

} // namespace ztl

namespace ztl {

template <>
std::optional<QDateTime> Preferences::convert<QDateTime>(const QVariant& v)
{
    // Text is not parsed as a date. A stored QDateTime keeps its type in the file because
    // valueText streams it as a @Variant.
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
        return v.toDateTime();
    return std::nullopt;
}

} // namespace ztl
