/*
 * Plays looping music on its own source and finds the source and clip of other sounds in routes_,
 * which the derived player fills. Starting a sound depends on its kind's switch in GameData;
 * stopping one does not. pauseSounds records what was playing and resumeSounds restarts from that
 * record, so they work as a pair.
 */
#include "ui/RoutedAudios.h"

#include "core/GameData.h"
#include "ui/AudioController.h"

void RoutedAudios::Awake() { AudioController::init(this); }

// An id without a route gives null, which playSound and stopSound treat as nothing to do; the
// first match wins if an id is listed twice.
const RoutedAudios::Route* RoutedAudios::RouteOf(AUDIO_NAME id) const {
    for (const Route& r : routes_)
        if (r.id == id) return &r;
    return nullptr;
}

void RoutedAudios::SetMusicVolume() {
    if (!GameData::isMusicing) return;  // switching music off already stopped it
    if (!IsPlayingOn(objectMusicMenu)) playSound(AUDIO_NAME::Music_Menu);
    else SetVolumeOn(objectMusicMenu, GameData::musicVolume);
}

void RoutedAudios::playSound(AUDIO_NAME soundType) {
    if (soundType == AUDIO_NAME::Music_Menu) {
        if (GameData::isMusicing) PlayOn(objectMusicMenu, audioMusic_Menu, true, GameData::musicVolume);
        return;
    }
    if (!GameData::isSounding) return;
    if (const Route* r = RouteOf(soundType)) PlayOn(*r->source, *r->clip, false, GameData::soundVolume);
}

void RoutedAudios::stopSound(AUDIO_NAME soundType) {
    if (soundType == AUDIO_NAME::Music_Menu) {
        StopOn(objectMusicMenu);
        return;
    }
    if (const Route* r = RouteOf(soundType); r && r->stops) StopOn(*r->source);
}

void RoutedAudios::stopAllSounds() {
    StopOn(objectMusicMenu);
    for (const Held& h : held_) StopOn(*h.source);
}

void RoutedAudios::pauseSounds() {
    isMusicMenuPlaying = IsPlayingOn(objectMusicMenu);
    if (isMusicMenuPlaying) PauseOn(objectMusicMenu);
    for (const Held& h : held_) {
        *h.wasPlaying = IsPlayingOn(*h.source);
        if (*h.wasPlaying) PauseOn(*h.source);
    }
}

void RoutedAudios::resumeSounds() {
    if (isMusicMenuPlaying && GameData::isMusicing) PlayAgainOn(objectMusicMenu);
    for (const Held& h : held_)
        if (*h.wasPlaying && GameData::isSounding) PlayAgainOn(*h.source);
}
