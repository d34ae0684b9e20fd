#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "ui/Audios.h"

// The sound player of the menu and the shop: looping music on a source of its own, and one-shot
// sounds that each play on a source with a clip, as the player's route table says. A pause holds
// the music and the sources the player names; a switch turned off meanwhile keeps its kind silent.
class RoutedAudios : public Audios {
public:
    // Scene data both players carry: objects that each carry one sound source, and the clips.
    SourceObject objectButtonPress;
    SourceObject objectMusicMenu;
    engine::ClipRef audioMusic_Menu;
    engine::ClipRef audioButtonPress;

    // Whether the music played at the last pause.
    bool isMusicMenuPlaying = false;
    bool isButtonPressPlaying = false;  // not used

    void SetMusicVolume() override;
    void SetSoundVolume() override {}
    void playSound(AUDIO_NAME soundType) override;
    void stopSound(AUDIO_NAME soundType) override;
    void stopAllSounds() override;
    void turnOffMusic() override { pauseSounds(); }
    void turnOnMusic() override { resumeSounds(); }
    void pauseSounds() override;
    void resumeSounds() override;

protected:
    // One sound id: the source it plays on, its clip, and whether stopSound of the id stops that
    // source (a button sound is not stopped through the other ids that share its source).
    struct Route {
        AUDIO_NAME id;
        const SourceObject* source;
        const engine::ClipRef* clip;
        bool stops = false;
    };
    // A one-shot source that a pause holds and stopAllSounds stops besides the music, with the
    // record of whether it played at the last pause.
    struct Held {
        const SourceObject* source;
        bool* wasPlaying;
    };
    // Filled by the player's constructor; they point into the player itself.
    std::vector<Route> routes_;
    std::vector<Held> held_;

    void Awake() override;

private:
    const Route* RouteOf(AUDIO_NAME id) const;
};
