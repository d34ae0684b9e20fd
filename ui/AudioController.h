#pragma once
#include "engine/object/Object.h"
#include "ui/AUDIO_NAME.h"
#include "ui/Audios.h"

// Static sound facade: forwards to the player the current scene registered; without a live player
// (boot and loader scenes) every call is dropped.
class AudioController {
public:
    static inline engine::Ref<Audios> audios;

    static void init(Audios* _audios) { audios = engine::Ref<Audios>(_audios); }
    static void playSound(AUDIO_NAME soundType) {
        if (audios) audios->playSound(soundType);
    }
    static void stopSound(AUDIO_NAME soundType) {
        if (audios) audios->stopSound(soundType);
    }
    static void stopAllSounds() {
        if (audios) audios->stopAllSounds();
    }
};
