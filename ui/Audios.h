#pragma once
#include "engine/object/Behaviour.h"
#include "ui/AUDIO_NAME.h"

// Base of the per-scene sound players; every operation is empty here.
class Audios : public engine::Behaviour {
public:
    virtual void SetMusicVolume() {}
    virtual void SetSoundVolume() {}
    virtual void playSound(AUDIO_NAME soundType) {}
    virtual void stopSound(AUDIO_NAME soundType) {}
    virtual void stopAllSounds() {}
    virtual void turnOffMusic() {}
    virtual void turnOnMusic() {}
    virtual void pauseSounds() {}
    virtual void resumeSounds() {}
    virtual void SetSoundsVolume(AUDIO_NAME soundType, float f) {}
    virtual void PlaySoundsVolume(AUDIO_NAME soundType, float f) {}
    virtual void SetSoundsVolumeAndPitch(AUDIO_NAME soundType, float f, float f1) {}
    virtual void PlaySoundsVolumeAndPitch(AUDIO_NAME soundType, float f, float f1) {}
};
