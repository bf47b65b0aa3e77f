#pragma once

#include <QString>
#include <QtPlugin>

// The sound player through QtMultimedia lives in a module of its own (zentrel_sound), loaded
// the first time a sound plays: linking QtMultimedia brings its audio libraries into every
// start. Only this header is shared; it names no QtMultimedia type.
namespace ztl {

class SoundModule {
public:
    virtual ~SoundModule() = default;
    // Starts playing the WAV file at full volume; the last sound stays alive until the next
    // one. False when there is no audio output or the file cannot be played.
    virtual bool play(const QString& wavPath) = 0;
};

// The module, loaded on the first call; nothing when it cannot be loaded.
SoundModule* soundModule();

} // namespace ztl

#define ZtlSoundModule_iid "ro.zentrel.trainer.SoundModule/1"
Q_DECLARE_INTERFACE(ztl::SoundModule, ZtlSoundModule_iid)
