// The sound module: QtMultimedia's QSoundEffect behind SoundModule. Built as a plugin of its
// own and loaded on demand (see sound_module.h).
#include "services/sound_module.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace ztl {

class MultimediaSoundModule final : public QObject, public SoundModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZtlSoundModule_iid)
    Q_INTERFACES(ztl::SoundModule)
public:
    bool play(const QString& wavPath) override
    {
        if (QMediaDevices::audioOutputs().isEmpty())
            return false;
        // The previous sound is released only now, so a beep is never cut off by its owner.
        m_effect = std::make_unique<QSoundEffect>();
        m_effect->setSource(QUrl::fromLocalFile(wavPath));
        m_effect->setVolume(1.0f);
        m_effect->play();
        return true;
    }

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace ztl

#include "sound_module_plugin.moc"
