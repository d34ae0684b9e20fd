#pragma once
#include "engine/object/Object.h"
#include "ui/AUDIO_NAME.h"
#include "ui/Audios.h"

// Static sound facade: forwards to the player the current scene registered. The scene owns the
// player; once it is gone (or before any registered, in the boot and loader scenes) every call
// is dropped.
class AudioController {
public:
    static inline engine::Ref<Audios> audios;

    static void init(Audios* _audios);
    static void playSound(AUDIO_NAME soundType);
    // f scales the sound-effect volume; f1 is a pitch.
    static void playSoundVolume(AUDIO_NAME soundType, float f);
    static void playSoundVolumeAndPitch(AUDIO_NAME soundType, float f, float f1);
    static void SetSoundsVolume(AUDIO_NAME soundType, float f);
    static void SetSoundsVolumeAndPitch(AUDIO_NAME soundType, float f, float f1);
    static void stopSound(AUDIO_NAME soundType);
    static void stopAllSounds();
    static void turnOffMusic();
    static void turnOnMusic();
    static void pauseSounds();
    static void resumeSounds();
    static void SetSoundVolume();
    static void SetMusicVolume();
};
