#pragma once
#include "engine/audio/AudioClip.h"
#include "ui/Audios.h"

// The menu scene's sound player, carried by the stored template "AudioController".
class MainAudios : public Audios {
public:
    // Scene data: objects that each carry one sound source, and the clips.
    SourceObject objectButtonPress;
    SourceObject objectMusicMenu;
    SourceObject objectSliderIn;
    SourceObject objectSlider;
    engine::ClipRef audioMusic_Menu;
    engine::ClipRef audioButtonPress;
    engine::ClipRef audioSlideIn;
    engine::ClipRef audioSlideVertical;
    engine::ClipRef audioSliderHorizontal;
    engine::ClipRef audioButtonShopAndOptions;
    engine::ClipRef audioBUttonRacingType;

    // Whether the music played at the last pause.
    bool isMusicMenuPlaying = false;
    bool isButtonPressPlaying = false;  // not used

    void SetMusicVolume() override;
    void SetSoundVolume() override;
    void playSound(AUDIO_NAME soundType) override;
    void stopSound(AUDIO_NAME soundType) override;
    void stopAllSounds() override;
    void turnOffMusic() override;
    void turnOnMusic() override;
    void pauseSounds() override;
    void resumeSounds() override;

protected:
    void Awake() override;
};
