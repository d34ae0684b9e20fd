#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "ui/AUDIO_NAME.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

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

protected:
    using SourceObject = engine::Ref<engine::GameObject>;
    // The sound source on a player's object; null when the object or its source is missing.
    static engine::AudioSource* Source(const SourceObject& object);
    // Clip, loop flag and volume, then a start from the beginning: whatever the source was playing
    // is cut off.
    static void PlayOn(const SourceObject& object, const engine::ClipRef& clip, bool loop, float volume);
    static void StopOn(const SourceObject& object);
    static void PauseOn(const SourceObject& object);
    // Play again: a paused source continues, a stopped one starts over, a playing one goes on.
    static void PlayAgainOn(const SourceObject& object);
    static bool IsPlayingOn(const SourceObject& object);
    static bool IsPausedOn(const SourceObject& object);
    static void SetVolumeOn(const SourceObject& object, float volume);
};
