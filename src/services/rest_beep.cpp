/*
 * Synthesises the beeps as samples, wraps them in a WAV header and keeps the result as a file that
 * a player can open by path. RestBeep::playBeep asks fileURL for the path at every beep; fileURL
 * builds the file through wavBytes only when no written path is remembered or the file has gone.
 * The literal lengths here and the constants in the header must agree.
 */
#include "services/rest_beep.h"

#include "services/sound_module.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ztl {

namespace restBeep {

QList<qint16> samples()
{
    QList<qint16> out(sampleCount, 0);
    for (int b = 0; b < 4; ++b) {
        // Beeps start about 14112 samples apart; the last starts near 42336 and its 5733 samples
        // reach sampleCount, 48069.
        const int start = int((b * 0.32) * 44100.0);
        for (int i = 0; i < beepSamples; ++i) {
            const double t = double(i) / 44100.0;
            const double rise = t / 0.008;
            const double fall = (0.13 - t) / 0.02;
            // The smaller ramp wins: 8 ms up, 20 ms down, with the level capped at 0.85. At t =
            // 0.004 the rise is 0.5, so the level is 0.425; without ramps the abrupt edges would
            // click.
            const double env = fall < rise ? fall : rise;
            const double level = env < 1 ? 0.85 * std::max(env, 0.0) : 0.85;
            const double v = std::sin(t * 5529.203070318036) * level * 32767.0;
            const int index = start + i;
            if (index > sampleCount - 1)
                continue;
            out[index] = qint16(std::trunc(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    return out;
}

QByteArray wavBytes()
{
    QByteArray bytes(headerBytes + dataBytes, '\0');
    char* p = bytes.data();
    auto put32 = [](char* at, quint32 v) { qToLittleEndian(v, at); };
    auto put16 = [](char* at, quint16 v) { qToLittleEndian(v, at); };
    std::memcpy(p, "RIFF", 4);
    // File size less the first 8 bytes: 44 + 96138 - 8. Like the data size below, it must follow
    // sampleCount by hand.
    put32(p + 4, 96174);
    std::memcpy(p + 8, "WAVE", 4);
    std::memcpy(p + 12, "fmt ", 4);
    put32(p + 16, 16);
    put16(p + 20, 1);
    put16(p + 22, 1);
    put32(p + 24, 44100);
    put32(p + 28, 88200);
    put16(p + 32, 2);
    put16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    put32(p + 40, 96138);
    const QList<qint16> s = samples();
    for (int i = 0; i < sampleCount; ++i)
        qToLittleEndian(s[i], p + headerBytes + 2 * i);
    return bytes;
}

} // namespace restBeep

RestBeep::RestBeep(QString directory, Play play) : m_directory(std::move(directory)), m_play(std::move(play))
{
    if (m_directory.isEmpty())
        m_directory = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/sounds");
    if (!m_play) {
        m_play = [](const QString& path) {
            SoundModule* module = soundModule();
            return module && module->play(path);
        };
    }
}

std::expected<QString, QString> RestBeep::fileURL()
{
    if (m_cachedPath && QFile::exists(*m_cachedPath))
        return *m_cachedPath;
    const QByteArray bytes = restBeep::wavBytes();
    if (!QDir().mkpath(m_directory))
        return std::unexpected(QStringLiteral("cannot create ") + m_directory);
    constexpr auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Also when the folder existed with looser rights.
    if (!QFile::setPermissions(m_directory, owner | QFileDevice::ExeOwner))
        return std::unexpected(QStringLiteral("cannot protect ") + m_directory);
    const QString path = QDir(m_directory).filePath(restBeep::fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(file.errorString());
    file.setPermissions(owner);
    // A short write skips commit, so the temporary file is dropped and any earlier beep file stays
    // as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(file.errorString());
    m_cachedPath = path;
    return path;
}

void RestBeep::playBeep()
{
    const auto path = fileURL();
    if (!path)
        return;
    m_play(*path);
}

} // namespace ztl
