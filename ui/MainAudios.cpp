/*
 * Plays the menu's music and its button and slide sounds, with separate GameData switches for the
 * two kinds. Pausing and resuming concern the music alone: the pause notes whether it was playing
 * and the resume goes by that note. Turning the music off and on uses the same pair, so the track
 * is paused and not stopped.
 */
#include "ui/MainAudios.h"

#include "core/GameData.h"
#include "engine/audio/AudioSource.h"
#include "ui/AudioController.h"

void MainAudios::Awake() { AudioController::init(this); }

void MainAudios::SetMusicVolume() {
    if (!GameData::isMusicing) return;  // switching music off already stopped it
    if (!IsPlayingOn(objectMusicMenu)) playSound(AUDIO_NAME::Music_Menu);
    else SetVolumeOn(objectMusicMenu, GameData::musicVolume);
}

// Nothing needs adjusting: apart from the music no clip loops here, and each one takes
// GameData::soundVolume when it starts.
void MainAudios::SetSoundVolume() {}

void MainAudios::playSound(AUDIO_NAME soundType) {
    if (soundType == AUDIO_NAME::Music_Menu) {
        if (GameData::isMusicing) PlayOn(objectMusicMenu, audioMusic_Menu, true, GameData::musicVolume);
        return;
    }
    if (!GameData::isSounding) return;
    const float v = GameData::soundVolume;
    switch (soundType) {
        case AUDIO_NAME::ButtonPress: PlayOn(objectButtonPress, audioButtonPress, false, v); break;
        case AUDIO_NAME::Button_ShopAndOption: PlayOn(objectButtonPress, audioButtonShopAndOptions, false, v); break;
        case AUDIO_NAME::Button_RacingType: PlayOn(objectButtonPress, audioBUttonRacingType, false, v); break;
        case AUDIO_NAME::Slide_In: PlayOn(objectSliderIn, audioSlideIn, false, v); break;
        case AUDIO_NAME::Slide_Horizontal: PlayOn(objectSlider, audioSliderHorizontal, false, v); break;
        case AUDIO_NAME::Slide_Vertical: PlayOn(objectSlider, audioSlideVertical, false, v); break;
        default: break;
    }
}

void MainAudios::stopSound(AUDIO_NAME soundType) {
    switch (soundType) {
        case AUDIO_NAME::Music_Menu: StopOn(objectMusicMenu); break;
        case AUDIO_NAME::ButtonPress: StopOn(objectButtonPress); break;
        case AUDIO_NAME::Slide_Horizontal:
        // Both slide directions share one source, so stopping either id also stops the other.
        case AUDIO_NAME::Slide_Vertical: StopOn(objectSlider); break;
        default: break;
    }
}

// Stops just the music; the other sources are given clips that play once and end by themselves.
void MainAudios::stopAllSounds() { StopOn(objectMusicMenu); }

void MainAudios::turnOffMusic() { pauseSounds(); }
void MainAudios::turnOnMusic() { resumeSounds(); }

void MainAudios::pauseSounds() {
    isMusicMenuPlaying = IsPlayingOn(objectMusicMenu);
    if (isMusicMenuPlaying) PauseOn(objectMusicMenu);
}

void MainAudios::resumeSounds() {
    // Music switched off meanwhile stays off.
    if (isMusicMenuPlaying && GameData::isMusicing) PlayAgainOn(objectMusicMenu);
}
