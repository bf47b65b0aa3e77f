#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace ztl {

// The end cue's sound: four 880 Hz beeps synthesised in code, no sound resource.
namespace restBeep {
inline constexpr int sampleRate = 44100;
inline constexpr int sampleCount = 48069;
inline constexpr int beepSamples = 5733;
inline constexpr int headerBytes = 44;
inline constexpr int dataBytes = 96138;
inline const QString fileName = QStringLiteral("zentrel-rest-beep.wav");

// The samples, mono signed 16-bit.
QList<qint16> samples();
// The whole WAV file: the 44 header bytes, then the samples little-endian.
QByteArray wavBytes();
} // namespace restBeep

// Plays the beep; any failure means no beep, silently.
class BeepPlayer {
public:
    virtual ~BeepPlayer() = default;
    virtual void playBeep() = 0;
};

// The beep file lives in a private per-user directory (0700, file 0600), written atomically,
// since a fixed name in a shared temporary directory could be planted by another user. The
// file is written once per process while it exists; a failed write is tried again at the next
// beep.
class RestBeep final : public BeepPlayer {
public:
    using Play = std::function<bool(const QString& path)>;

    // `directory` empty: the application's cache folder. `play` empty: the sound module.
    explicit RestBeep(QString directory = {}, Play play = {});

    // The file's path, written when needed; the write error otherwise (nothing cached then).
    std::expected<QString, QString> fileURL();
    void playBeep() override;

    QString directory() const { return m_directory; }

private:
    QString m_directory;
    Play m_play;
    std::optional<QString> m_cachedPath;
};

} // namespace ztl
