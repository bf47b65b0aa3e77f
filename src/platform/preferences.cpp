#include "platform/preferences.h"

#include "platform/private_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

#include <atomic>
#include <cmath>

namespace ztl {

namespace {

class SettingsBackend final : public PreferencesBackend {
public:
    explicit SettingsBackend(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}
    std::optional<QVariant> read(const QString& name) const override
    {
        if (!m_settings->contains(name))
            return std::nullopt;
        return m_settings->value(name);
    }
    void write(const QString& name, const QVariant& value) override { m_settings->setValue(name, value); }
    void remove(const QString& name) override { m_settings->remove(name); }
    void sync() override { m_settings->sync(); }

private:
    std::unique_ptr<QSettings> m_settings;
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

std::atomic<Preferences*> g_shared{nullptr};

// The file is created 0600 before QSettings first writes it (its rewrites keep the mode) and its
// folder 0700. A folder given by hand may be shared: it is only made private when we create it.
std::unique_ptr<Preferences> privateSettings(std::unique_ptr<QSettings> settings, bool ownFolder)
{
    const QString path = settings->fileName();
    if (makePrivateDirectory(QFileInfo(path).absolutePath(), ownFolder))
        makePrivateFile(path);
    return std::make_unique<Preferences>(std::make_unique<SettingsBackend>(std::move(settings)));
}

} // namespace

Preferences::Preferences(std::unique_ptr<PreferencesBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend))
{
}

Preferences::~Preferences()
{
    if (m_flusher)
        m_flusher->waitForDone();
    Preferences* self = this;
    g_shared.compare_exchange_strong(self, nullptr);
}

std::unique_ptr<Preferences> Preferences::standard()
{
    return privateSettings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                       QStringLiteral(ZTL_BUNDLE_ID), QStringLiteral("preferences")),
                           true);
}

std::unique_ptr<Preferences> Preferences::atFile(const QString& path)
{
    return privateSettings(std::make_unique<QSettings>(path, QSettings::IniFormat), false);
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
    g_shared.compare_exchange_strong(expected, fallback);
    return *g_shared.load();
}

void Preferences::setShared(Preferences* prefs)
{
    g_shared.store(prefs);
}

void Preferences::sync()
{
    QMutexLocker lock(&m_mutex);
    m_backend->sync();
}

void Preferences::syncInBackground()
{
    // A flush still queued will include this write.
    if (m_flushQueued.exchange(true))
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_flusher) {
            m_flusher = std::make_unique<QThreadPool>();
            m_flusher->setMaxThreadCount(1);
        }
    }
    m_flusher->start([this] {
        m_flushQueued = false;
        sync();
    });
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
    }
    emit changed(name);
}

void Preferences::removeRaw(const QString& name)
{
    {
        QMutexLocker lock(&m_mutex);
        m_backend->remove(name);
    }
    emit changed(name);
}

template <>
std::optional<QString> Preferences::convert<QString>(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.canConvert<QString>() && v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return v.toString();
    return std::nullopt;
}

template <>
std::optional<bool> Preferences::convert<bool>(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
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
    const qlonglong n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

template <>
std::optional<double> Preferences::convert<double>(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok); // text goes through the C locale
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

template <>
std::optional<QByteArray> Preferences::convert<QByteArray>(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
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

} // namespace ztl
