/*
 * Helpers for scene players that keep one sound source per object. Each goes through Source, which
 * looks the component up again on every call, so a missing object or source turns the operation
 * into a no-op.
 */
#include "ui/Audios.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"

engine::AudioSource* Audios::Source(const SourceObject& object) {
    engine::GameObject* g = object.get();
    return g ? g->GetComponent<engine::AudioSource>() : nullptr;
}

void Audios::PlayOn(const SourceObject& object, const engine::ClipRef& clip, bool loop, float volume) {
    engine::AudioSource* s = Source(object);
    if (!s) return;
    // Clip, loop flag and volume are set before Play so that the sound starts with them.
    s->SetClip(clip);
    s->SetLoop(loop);
    s->SetVolume(volume);
    s->Play();
}

void Audios::StopOn(const SourceObject& object) {
    if (auto* s = Source(object)) s->Stop();
}

void Audios::PauseOn(const SourceObject& object) {
    if (auto* s = Source(object)) s->Pause();
}

void Audios::PlayAgainOn(const SourceObject& object) {
    // A source already playing (started again during a pause) keeps its place.
    if (auto* s = Source(object); s && !s->isPlaying()) s->Play();
}

bool Audios::IsPausedOn(const SourceObject& object) {
    auto* s = Source(object);
    // A missing source answers false here and in IsPlayingOn, so "not paused" does not imply
    // playing.
    return s && s->isPaused();
}

bool Audios::IsPlayingOn(const SourceObject& object) {
    auto* s = Source(object);
    return s && s->isPlaying();
}

void Audios::SetVolumeOn(const SourceObject& object, float volume) {
    if (auto* s = Source(object)) s->SetVolume(volume);
}
