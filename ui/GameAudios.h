#pragma once
#include "engine/audio/AudioClip.h"
#include "ui/Audios.h"

// The sound player of every track scene.
class GameAudios : public Audios {
public:
    // Scene data: objects that each carry one sound source, and the clips.
    SourceObject objectButtonPress;
    SourceObject objectScenceMusic;
    SourceObject objectCarEngine;
    SourceObject objectCarDrif;
    SourceObject objectCarColide;
    SourceObject objectCountDown;
    SourceObject objectNitrol;
    SourceObject objectCoins;
    SourceObject objectBrake;
    engine::ClipRef audioMusicScence;
    engine::ClipRef audioButtonPress;
    engine::ClipRef audioCarEngine;
    engine::ClipRef audioCarDrif;
    engine::ClipRef audioCarColideCar;
    engine::ClipRef audioCarColideWall;
    engine::ClipRef audioCountDown3;
    engine::ClipRef audioCountDown2;
    engine::ClipRef audioCountDown1;
    engine::ClipRef audioGo;
    engine::ClipRef audioNitrol;
    engine::ClipRef audioCoins;
    engine::ClipRef audioBrake;
    engine::ClipRef audioFriction;
    engine::ClipRef audioBoost;

    // Set between pauseSounds and resumeSounds.
    bool isPause = false;
    // Whether each source played at the last pause.
    bool isScenceMusicPlaying = false;
    bool isButtonPressPlaying = false;
    bool isCarEnginePlaying = false;
    bool isCarDrifPlaying = false;
    bool isCarColidePlaying = false;
    bool isCountDownPlaying = false;
    bool isNitrolPlaying = false;
    bool isCoinsPlaying = false;

    void SetMusicVolume() override;
    void SetSoundVolume() override;
    void playSound(AUDIO_NAME soundType) override;
    void stopSound(AUDIO_NAME soundType) override;
    void stopAllSounds() override;
    void pauseSounds() override;
    void resumeSounds() override;
    void SetSoundsVolume(AUDIO_NAME soundType, float f) override;
    void PlaySoundsVolume(AUDIO_NAME soundType, float f) override;
    void SetSoundsVolumeAndPitch(AUDIO_NAME soundType, float f, float f1) override;
    void PlaySoundsVolumeAndPitch(AUDIO_NAME soundType, float f, float f1) override;

protected:
    void Awake() override;

private:
    // The source of an id in the volume operations (drift, collision, brake, friction), or null.
    const SourceObject* VolumeSource(AUDIO_NAME soundType) const;
};
