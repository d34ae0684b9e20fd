#pragma once
#include "engine/audio/AudioClip.h"
#include "ui/Audios.h"

// The shop scene's sound player.
class ShopAudios : public Audios {
public:
    // Scene data: objects that each carry one sound source, and the clips.
    SourceObject objectButtonPress;
    SourceObject objectMusicMenu;
    SourceObject objectCarShow;
    SourceObject objectCarChange;
    SourceObject objectOther;
    engine::ClipRef audioMusic_Menu;
    engine::ClipRef audioButtonPress;
    engine::ClipRef audioCarShowUp;
    engine::ClipRef audioCarShowDown;
    engine::ClipRef audioCarChange;
    engine::ClipRef audioCardUpload;
    engine::ClipRef audioCardEquip;
    engine::ClipRef audioButton_Bet;
    engine::ClipRef audioShop_Page;

    // Whether each source played at the last pause.
    bool isMusicMenuPlaying = false;
    bool isButtonPressPlaying = false;  // not used
    bool isCarShowPlaying = false;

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
