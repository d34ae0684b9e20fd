/*
 * Playback is simulated by a clock: Update adds elapsed time times pitch to the position of each
 * playing voice and decides when its clip ends or wraps. Play and Resume mark a voice fresh and
 * stamp the clock, so the next Update counts only the time since then. Time therefore moves on
 * only in Update, and an unknown voice id reads as stopped at 0.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"

namespace engine {

NullAudioBackend::Voice* NullAudioBackend::Get(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

int NullAudioBackend::CreateVoice() {
    int id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::DestroyVoice(int voice) { voices_.erase(voice); }

void NullAudioBackend::SetClip(int voice, ClipRef clip) {
    if (Voice* v = Get(voice)) {
        v->clip = std::move(clip);
        v->state = VoiceState::Stopped;
        v->position = 0.0;
    }
}

void NullAudioBackend::SetVolume(int, float) {}

void NullAudioBackend::SetPitch(int voice, float pitch) {
    if (Voice* v = Get(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetLoop(int voice, bool loop) {
    if (Voice* v = Get(voice)) v->loop = loop;
}

void NullAudioBackend::Play(int voice) {
    Voice* v = Get(voice);
    if (!v || !v->clip) return;
    v->position = 0.0;
    // An empty clip goes straight to stopped, so it never reads as playing.
    v->state = v->clip->samples() > 0 ? VoiceState::Playing : VoiceState::Stopped;
    v->fresh = true;
    // Name lookup before :: skips functions, so this is the engine's Time and not this class's
    // Time method.
    v->startedAt = Time::unscaledTime();
}

void NullAudioBackend::Resume(int voice) {
    Voice* v = Get(voice);
    if (v && v->state == VoiceState::Paused) {
        v->state = VoiceState::Playing;
        v->fresh = true;
        v->startedAt = Time::unscaledTime();
    }
}

void NullAudioBackend::Pause(int voice) {
    Voice* v = Get(voice);
    if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::Stop(int voice) {
    if (Voice* v = Get(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0.0;
    }
}

VoiceState NullAudioBackend::State(int voice) {
    Voice* v = Get(voice);
    return v ? v->state : VoiceState::Stopped;
}

float NullAudioBackend::Time(int voice) {
    Voice* v = Get(voice);
    return v ? static_cast<float>(v->position) : 0.0f;
}

void NullAudioBackend::Update(float realDeltaTime) {
    for (auto& [id, v] : voices_) {
        if (v.state != VoiceState::Playing || !v.clip) continue;
        // A voice started inside this frame counts from the frame's clock, not from its start.
        double elapsed = realDeltaTime;
        // In a frame of 0.1 s, a voice started at clock 5.00 and updated at 5.02 moves on by 0.02
        // s. The clamp keeps the result between 0 and the frame time.
        if (v.fresh) elapsed = std::clamp(static_cast<double>(Time::unscaledTime()) - v.startedAt, 0.0, elapsed);
        v.fresh = false;
        v.position += elapsed * v.pitch;
        double length = v.clip->length();
        // Frame times are floats: a clip within a microsecond of its end has ended.
        if (v.position + 1e-6 < length) continue;
        if (v.loop && length > 0.0) {
            // In a 2 s clip, position 5.5 continues at 1.5, so an update longer than several
            // rounds of the loop still lands in the right place.
            v.position = std::fmod(v.position, length);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0.0;
        }
    }
}

}  // namespace engine
