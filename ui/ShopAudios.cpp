/*
 * Starts, stops, pauses and resumes the shop scene's music and effects by pairing each sound id
 * with a source object and a clip for the helpers of the base class. The switches and volumes in
 * GameData are read at the time of the call. pauseSounds records which of the menu music and the
 * car show were playing, and resumeSounds goes by those flags, so a resume belongs after a pause.
 */
#include "ui/ShopAudios.h"

#include "core/GameData.h"
#include "engine/audio/AudioSource.h"
#include "ui/AudioController.h"

void ShopAudios::Awake() { AudioController::init(this); }

void ShopAudios::SetMusicVolume() {
    if (!GameData::isMusicing) return;  // switching music off already stopped it
    // Music that is not playing is started with the current volume; music already playing takes
    // the new volume without a restart.
    if (!IsPlayingOn(objectMusicMenu)) playSound(AUDIO_NAME::Music_Menu);
    else SetVolumeOn(objectMusicMenu, GameData::musicVolume);
}

void ShopAudios::SetSoundVolume() {}

void ShopAudios::playSound(AUDIO_NAME soundType) {
    // Music has its own switch, so it is settled before the effects switch is tested: with effects
    // off and music on, the menu music still starts.
    if (soundType == AUDIO_NAME::Music_Menu) {
        if (GameData::isMusicing) PlayOn(objectMusicMenu, audioMusic_Menu, true, GameData::musicVolume);
        return;
    }
    if (!GameData::isSounding) return;
    const float v = GameData::soundVolume;
    switch (soundType) {
        case AUDIO_NAME::ButtonPress: PlayOn(objectButtonPress, audioButtonPress, false, v); break;
        case AUDIO_NAME::CarShow_Up: PlayOn(objectCarShow, audioCarShowUp, false, v); break;
        case AUDIO_NAME::CarShow_Down: PlayOn(objectCarShow, audioCarShowDown, false, v); break;
        case AUDIO_NAME::Card_Equip: PlayOn(objectOther, audioCardEquip, false, v); break;
        case AUDIO_NAME::Card_Unload: PlayOn(objectOther, audioCardUpload, false, v); break;
        case AUDIO_NAME::Shop_Page: PlayOn(objectOther, audioShop_Page, false, v); break;
        case AUDIO_NAME::Button_Bet: PlayOn(objectOther, audioButton_Bet, false, v); break;
        // The car arrows sound on the car-change source of their own.
        case AUDIO_NAME::Button_ChangeCars: PlayOn(objectCarChange, audioCarChange, false, v); break;
        default: break;
    }
}

void ShopAudios::stopSound(AUDIO_NAME soundType) {
    switch (soundType) {
        case AUDIO_NAME::Music_Menu: StopOn(objectMusicMenu); break;
        case AUDIO_NAME::ButtonPress: StopOn(objectButtonPress); break;  // the car show plays on
        default: break;
    }
}

void ShopAudios::stopAllSounds() {
    StopOn(objectMusicMenu);
    StopOn(objectCarShow);
}

void ShopAudios::turnOffMusic() { pauseSounds(); }
void ShopAudios::turnOnMusic() { resumeSounds(); }

void ShopAudios::pauseSounds() {
    // The flag is stored even when false, so a source that is silent at this pause is not resumed
    // because of an earlier one.
    isMusicMenuPlaying = IsPlayingOn(objectMusicMenu);
    if (isMusicMenuPlaying) PauseOn(objectMusicMenu);
    isCarShowPlaying = IsPlayingOn(objectCarShow);
    if (isCarShowPlaying) PauseOn(objectCarShow);
}

void ShopAudios::resumeSounds() {
    // A switch turned off meanwhile keeps its kind silent.
    if (isMusicMenuPlaying && GameData::isMusicing) PlayAgainOn(objectMusicMenu);
    if (isCarShowPlaying && GameData::isSounding) PlayAgainOn(objectCarShow);
}
