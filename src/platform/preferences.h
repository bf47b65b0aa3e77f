#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <memory>
#include <optional>

namespace ztl {

// One stored preference: its name and the value read when nothing is stored.
template <typename T>
struct PrefKey {
    QString name;
    T defaultValue{};
};

// Preferences whose name is a fixed prefix followed by a variable part (a user id, a version).
template <typename T>
struct PrefKeyFamily {
    QString prefix;
    T defaultValue{};
    PrefKey<T> operator()(const QString& suffix) const { return {prefix + suffix, defaultValue}; }
    PrefKey<T> operator()(qint64 suffix) const { return {prefix + QString::number(suffix), defaultValue}; }
};

// Where preference values live. Implementations need not be thread-safe: Preferences locks.
class PreferencesBackend {
public:
    using Values = QMap<QString, QVariant>;

    virtual ~PreferencesBackend() = default;
    virtual std::optional<QVariant> read(const QString& name) const = 0;
    virtual void write(const QString& name, const QVariant& value) = 0;
    virtual void remove(const QString& name) = 0;

    // Backends kept in a file: every value, taken under the preferences' lock (a cheap copy),
    // then written whole by save() on the preferences' worker without the lock. Nothing for
    // backends with nothing to save.
    virtual std::optional<Values> snapshot() const { return std::nullopt; }
    // The error text when the file could not be written. Must not touch the backend's values.
    virtual std::optional<QString> save(const Values&) const { return std::nullopt; }
};

// The application's stored preferences, read and written through the typed keys of
// preference_keys.h. Safe to use from any thread. Values live in memory; a file-kept backend is
// written whole on this object's worker thread after each change (changes made while a write is
// under way go into the next one), never on the caller's thread.
class Preferences : public QObject {
    Q_OBJECT
public:
    explicit Preferences(std::unique_ptr<PreferencesBackend> backend, QObject* parent = nullptr);
    ~Preferences() override;

    // An INI file in the user's configuration directory (the organisation is the bundle id).
    static std::unique_ptr<Preferences> standard();
    // The path of standard()'s file.
    static QString standardPath();
    // An INI file at the given path (a settings directory of its own, as `make run` uses).
    static std::unique_ptr<Preferences> atFile(const QString& path);
    // Nothing stored anywhere: for tests.
    static std::unique_ptr<Preferences> inMemory();

    // The process-wide instance. Until one is installed, a standard() instance is created on
    // first use. The installed object must outlive every user; pass nullptr to uninstall.
    static Preferences& shared();
    static void setShared(Preferences* prefs);

    template <typename T>
    T get(const PrefKey<T>& key) const
    {
        return find(key).value_or(key.defaultValue);
    }

    // The stored value, or nothing when the key is absent or holds an unreadable value.
    template <typename T>
    std::optional<T> find(const PrefKey<T>& key) const
    {
        const auto raw = readRaw(key.name);
        if (!raw)
            return std::nullopt;
        return convert<T>(*raw);
    }

    template <typename T>
    bool contains(const PrefKey<T>& key) const
    {
        return readRaw(key.name).has_value();
    }

    template <typename T>
    void set(const PrefKey<T>& key, const T& value)
    {
        writeRaw(key.name, QVariant::fromValue(value));
    }

    template <typename T>
    void remove(const PrefKey<T>& key)
    {
        removeRaw(key.name);
    }

    // Waits until every change made before the call has been written (by the worker).
    void sync();
    // Asks the worker for a write without waiting (every change already does; after a failed
    // write, this retries it without a change).
    void syncInBackground();

    // Whether the last write of the file failed (and nothing has been written since).
    bool saveFailing() const { return m_saveFailing.load(); }

signals:
    // Emitted on the thread that wrote, after the value is stored.
    void changed(const QString& name);
    // On this object's thread: a write of the file failed (disk full, folder not writable). The
    // values stay in memory; the next change (or sync) writes them all again.
    void saveFailed(const QString& error);
    // On this object's thread: the first write that succeeded after failed ones.
    void saveRecovered();

private:
    std::optional<QVariant> readRaw(const QString& name) const;
    void writeRaw(const QString& name, const QVariant& value);
    void removeRaw(const QString& name);

    template <typename T>
    static std::optional<T> convert(const QVariant& v);

    void scheduleSave();
    void save();

    mutable QMutex m_mutex;
    std::unique_ptr<PreferencesBackend> m_backend;
    const bool m_kept; // the backend gives a snapshot: it has a file to write
    bool m_unsaved = false; // under m_mutex
    QThreadPool m_saver;
    std::atomic<bool> m_saveQueued{false};
    std::atomic<bool> m_saveFailing{false};
};

// INI files give every value back as text; these read both the typed and the text form.
template <>
std::optional<QString> Preferences::convert<QString>(const QVariant& v);
template <>
std::optional<bool> Preferences::convert<bool>(const QVariant& v);
template <>
std::optional<qint64> Preferences::convert<qint64>(const QVariant& v);
template <>
std::optional<double> Preferences::convert<double>(const QVariant& v);
template <>
std::optional<QByteArray> Preferences::convert<QByteArray>(const QVariant& v);
template <>
std::optional<QStringList> Preferences::convert<QStringList>(const QVariant& v);
// A stored value that is not a date counts as absent.
template <>
std::optional<QDateTime> Preferences::convert<QDateTime>(const QVariant& v);
// The value as stored, whatever its type.
template <>
std::optional<QVariant> Preferences::convert<QVariant>(const QVariant& v);

} // namespace ztl
