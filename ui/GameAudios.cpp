#include "ui/GameAudios.h"

#include "core/GameData.h"
#include "engine/audio/AudioSource.h"
#include "ui/AudioController.h"

void GameAudios::Awake() { AudioController::init(this); }

void GameAudios::SetMusicVolume() {
    if (!GameData::isMusicing) return;  // switching music off already stopped it
    // Music paused with the race keeps its place and stays paused: only its level changes.
    if (IsPlayingOn(objectScenceMusic) || IsPausedOn(objectScenceMusic)) SetVolumeOn(objectScenceMusic, GameData::musicVolume);
    // Switched on under the pause menu, it starts with the race again.
    else if (isPause) isScenceMusicPlaying = true;
    else playSound(AUDIO_NAME::Music_Menu);
}

void GameAudios::SetSoundVolume() {
    // An engine loop recorded at the pause comes back with the resume.
    if (isCarEnginePlaying) return;
    // A race that began with sound off gets its loops now; the car sets their level every frame.
    PlaySoundsVolumeAndPitch(AUDIO_NAME::Car_Engine, 0.0f, 0.0f);
    // Factor 0 lets the loop run silently until a level is set. With sound switched off, both
    // calls return without starting anything.
    PlaySoundsVolume(AUDIO_NAME::Car_Drif, 0.0f);
}

void GameAudios::playSound(AUDIO_NAME soundType) {
    // Music is handled before the sound switch is tested because it obeys its own switch: with
    // sound off and music on, Music_Menu must still start.
    if (soundType == AUDIO_NAME::Music_Menu) {
        if (GameData::isMusicing) PlayOn(objectScenceMusic, audioMusicScence, true, GameData::musicVolume);
        return;
    }
    if (!GameData::isSounding) return;
    const float v = GameData::soundVolume;
    // Only the engine and drift clips loop here. Friction has no case and is started through
    // PlaySoundsVolume, which also loops the brake clip that plays once from here.
    switch (soundType) {
        case AUDIO_NAME::ButtonPress: PlayOn(objectButtonPress, audioButtonPress, false, v); break;
        case AUDIO_NAME::Car_Engine: PlayOn(objectCarEngine, audioCarEngine, true, v); break;
        case AUDIO_NAME::Car_Drif: PlayOn(objectCarDrif, audioCarDrif, true, v); break;
        case AUDIO_NAME::Car_ColideCar: PlayOn(objectCarColide, audioCarColideCar, false, v); break;
        case AUDIO_NAME::Car_ColideWall: PlayOn(objectCarColide, audioCarColideWall, false, v); break;
        case AUDIO_NAME::Ready3: PlayOn(objectCountDown, audioCountDown3, false, v); break;
        case AUDIO_NAME::Ready2: PlayOn(objectCountDown, audioCountDown2, false, v); break;
        case AUDIO_NAME::Ready1: PlayOn(objectCountDown, audioCountDown1, false, v); break;
        case AUDIO_NAME::Go: PlayOn(objectCountDown, audioGo, false, v); break;
        // The nitro pickup shares the coins source; the boost has the nitro source.
        case AUDIO_NAME::Nitrol: PlayOn(objectCoins, audioNitrol, false, v); break;
        case AUDIO_NAME::Coins: PlayOn(objectCoins, audioCoins, false, v); break;
        case AUDIO_NAME::Boost: PlayOn(objectNitrol, audioBoost, false, v); break;
        case AUDIO_NAME::Brake: PlayOn(objectBrake, audioBrake, false, v); break;
        default: break;
    }
}

void GameAudios::stopSound(AUDIO_NAME soundType) {
    switch (soundType) {
        case AUDIO_NAME::Music_Menu:
            // Music the pause holds keeps its place: switched off, it stays silent at the resume;
            // switched on again, it goes on from where it was.
            if (!(isPause && IsPausedOn(objectScenceMusic))) StopOn(objectScenceMusic);
            break;
        case AUDIO_NAME::ButtonPress: StopOn(objectButtonPress); break;
        case AUDIO_NAME::Car_Engine: StopOn(objectCarEngine); break;
        case AUDIO_NAME::Car_Drif: StopOn(objectCarDrif); break;
        case AUDIO_NAME::Car_ColideCar:
        case AUDIO_NAME::Car_ColideWall: StopOn(objectCarColide); break;
        case AUDIO_NAME::Ready3:
        case AUDIO_NAME::Ready2:
        case AUDIO_NAME::Ready1:
        case AUDIO_NAME::Go:
        case AUDIO_NAME::Friction: StopOn(objectCountDown); break;
        case AUDIO_NAME::Nitrol:
        case AUDIO_NAME::Coins: StopOn(objectCoins); break;
        case AUDIO_NAME::Boost: StopOn(objectNitrol); break;
        case AUDIO_NAME::Brake: StopOn(objectBrake); break;
        default: break;
    }
}

// Covers all nine sources, including the brake, which pauseSounds leaves alone.
void GameAudios::stopAllSounds() {
    StopOn(objectButtonPress);
    StopOn(objectCarEngine);
    StopOn(objectCarDrif);
    StopOn(objectCarColide);
    StopOn(objectCountDown);
    StopOn(objectNitrol);
    StopOn(objectCoins);
    StopOn(objectBrake);
    StopOn(objectScenceMusic);
}

void GameAudios::pauseSounds() {
    if (isPause) return;  // the first pause's record stands
    // Music held paused while switched off is still the race's music.
    isScenceMusicPlaying = IsPlayingOn(objectScenceMusic) || IsPausedOn(objectScenceMusic);
    isButtonPressPlaying = IsPlayingOn(objectButtonPress);
    isCarEnginePlaying = IsPlayingOn(objectCarEngine);
    isCarDrifPlaying = IsPlayingOn(objectCarDrif);
    isCarColidePlaying = IsPlayingOn(objectCarColide);
    isCountDownPlaying = IsPlayingOn(objectCountDown);
    isNitrolPlaying = IsPlayingOn(objectNitrol);
    isCoinsPlaying = IsPlayingOn(objectCoins);
    if (isScenceMusicPlaying) PauseOn(objectScenceMusic);
    if (isButtonPressPlaying) PauseOn(objectButtonPress);
    if (isCarEnginePlaying) PauseOn(objectCarEngine);
    if (isCarDrifPlaying) PauseOn(objectCarDrif);
    if (isCarColidePlaying) PauseOn(objectCarColide);
    if (isCountDownPlaying) PauseOn(objectCountDown);
    if (isNitrolPlaying) PauseOn(objectNitrol);
    if (isCoinsPlaying) PauseOn(objectCoins);
    isPause = true;  // the brake loop plays on through the pause
}

void GameAudios::resumeSounds() {
    // Music or sound switched off in the pause menu stays off: only the switched-on kinds come back.
    const bool music = GameData::isMusicing;
    const bool sound = GameData::isSounding;
    if (isScenceMusicPlaying && music) {
        if (IsPlayingOn(objectScenceMusic) || IsPausedOn(objectScenceMusic)) PlayAgainOn(objectScenceMusic);
        else playSound(AUDIO_NAME::Music_Menu);  // switched on during the pause
    }
    if (isButtonPressPlaying && sound) PlayAgainOn(objectButtonPress);
    if (isCarEnginePlaying && sound) PlayAgainOn(objectCarEngine);
    if (isCarDrifPlaying && sound) PlayAgainOn(objectCarDrif);
    if (isCarColidePlaying && sound) PlayAgainOn(objectCarColide);
    if (isCountDownPlaying && sound) PlayAgainOn(objectCountDown);
    if (isNitrolPlaying && sound) PlayAgainOn(objectNitrol);
    if (isCoinsPlaying && sound) PlayAgainOn(objectCoins);
    isPause = false;
}

// The engine is left out because its level is set together with its pitch elsewhere. An id without
// a case gives null, which makes SetSoundsVolume do nothing. The pointer refers to a member, so it
// must not outlive this object.
const Audios::SourceObject* GameAudios::VolumeSource(AUDIO_NAME soundType) const {
    switch (soundType) {
        case AUDIO_NAME::Car_Drif: return &objectCarDrif;
        case AUDIO_NAME::Car_ColideCar:
        case AUDIO_NAME::Car_ColideWall: return &objectCarColide;
        case AUDIO_NAME::Brake: return &objectBrake;
        case AUDIO_NAME::Friction: return &objectCountDown;
        default: return nullptr;
    }
}

// Changes the level without starting the source: with soundVolume 0.8 and f 0.5 the source gets
// 0.4.
void GameAudios::SetSoundsVolume(AUDIO_NAME soundType, float f) {
    if (!GameData::isSounding) return;
    if (const SourceObject* source = VolumeSource(soundType)) SetVolumeOn(*source, GameData::soundVolume * f);
}

// Starts the clip at a scaled level. Collisions play once, while drift, brake and friction loop
// and need a stopSound to end them.
void GameAudios::PlaySoundsVolume(AUDIO_NAME soundType, float f) {
    if (!GameData::isSounding) return;
    const float v = GameData::soundVolume * f;
    switch (soundType) {
        case AUDIO_NAME::Car_Drif: PlayOn(objectCarDrif, audioCarDrif, true, v); break;
        case AUDIO_NAME::Car_ColideCar: PlayOn(objectCarColide, audioCarColideCar, false, v); break;
        case AUDIO_NAME::Car_ColideWall: PlayOn(objectCarColide, audioCarColideWall, false, v); break;
        case AUDIO_NAME::Brake: PlayOn(objectBrake, audioBrake, true, v); break;
        case AUDIO_NAME::Friction: PlayOn(objectCountDown, audioFriction, true, v); break;
        default: break;
    }
}

void GameAudios::SetSoundsVolumeAndPitch(AUDIO_NAME soundType, float f, float f1) {
    // The engine follows the car even with the sound switch off.
    if (soundType != AUDIO_NAME::Car_Engine) return;
    // Without a source the call does nothing. The factor f is scaled by the sound volume, but f1
    // reaches the source as it is.
    if (auto* s = Source(objectCarEngine)) {
        s->SetVolume(GameData::soundVolume * f);
        s->SetPitch(f1);
    }
}

void GameAudios::PlaySoundsVolumeAndPitch(AUDIO_NAME soundType, float f, float f1) {
    if (soundType != AUDIO_NAME::Car_Engine || !GameData::isSounding) return;
    // Works on the source directly because the pitch has to be set too. Clip, loop, volume and
    // pitch come before Play, so the loop begins with the requested values and not with those left
    // from an earlier use.
    if (auto* s = Source(objectCarEngine)) {
        s->SetClip(audioCarEngine);
        s->SetLoop(true);
        s->SetVolume(GameData::soundVolume * f);
        s->SetPitch(f1);
        s->Play();
    }
}
