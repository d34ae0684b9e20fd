/*
 * Settings live in the source itself and are passed on to a backend voice only when one exists, so
 * a source can be set up before it has ever played. Play gets the voice through Voice(), which
 * copies the stored clip, volume, pitch and loop into a new one. The generation saved beside the
 * voice id ties that id to one backend: once Audio::generation() differs, the id counts as no
 * voice and the next Play makes another.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"

namespace engine {

int AudioSource::Voice() {
    AudioBackend& b = Audio::backend();
    // An id of 0 means no voice, so after a failed CreateVoice the next Play tries again.
    if (voice_ == 0 || generation_ != Audio::generation()) {
        voice_ = b.CreateVoice();
        generation_ = Audio::generation();
        paused_ = false;
        b.SetClip(voice_, clip_);
        b.SetVolume(voice_, volume_);
        b.SetPitch(voice_, pitch_);
        b.SetLoop(voice_, loop_);
    }
    return voice_;
}

int AudioSource::VoiceIfAny() const { return generation_ == Audio::generation() ? voice_ : 0; }

void AudioSource::SetClip(ClipRef clip) {
    clip_ = std::move(clip);
    paused_ = false;
    if (int v = VoiceIfAny()) Audio::backend().SetClip(v, clip_);
}

void AudioSource::SetVolume(float volume) {
    // NaN is caught first because std::clamp would hand it through; 1.5 becomes 1.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (int v = VoiceIfAny()) Audio::backend().SetVolume(v, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 0.0f : std::max(pitch, 0.0f);
    if (int v = VoiceIfAny()) Audio::backend().SetPitch(v, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (int v = VoiceIfAny()) Audio::backend().SetLoop(v, loop_);
}

void AudioSource::Play() {
    if (!clip_ || !gameObject().activeInHierarchy()) return;
    int v = Voice();
    AudioBackend& b = Audio::backend();
    // Voice() clears paused_ when it makes a voice, so a pause made on an earlier backend leads to
    // a start from the beginning.
    if (paused_ && b.State(v) == VoiceState::Paused) b.Resume(v);
    else b.Play(v);
    paused_ = false;
}

void AudioSource::Stop() {
    paused_ = false;
    if (int v = VoiceIfAny()) Audio::backend().Stop(v);
}

void AudioSource::Pause() {
    int v = VoiceIfAny();
    if (!v || Audio::backend().State(v) != VoiceState::Playing) return;
    Audio::backend().Pause(v);
    paused_ = true;
}

void AudioSource::UnPause() {
    int v = VoiceIfAny();
    if (!v || !paused_) return;
    Audio::backend().Resume(v);
    paused_ = false;
}

bool AudioSource::isPaused() const {
    int v = VoiceIfAny();
    return v && paused_ && Audio::backend().State(v) == VoiceState::Paused;
}

bool AudioSource::isPlaying() const {
    int v = VoiceIfAny();
    return v && Audio::backend().State(v) == VoiceState::Playing;
}

float AudioSource::time() const {
    int v = VoiceIfAny();
    return v ? Audio::backend().Time(v) : 0.0f;
}

void AudioSource::OnActiveChanged(bool active) {
    // active_ starts false, so a first call with false does nothing and a repeated call with true
    // does not restart the clip.
    if (active == active_) return;
    active_ = active;
    if (!active) Stop();
    else if (playOnAwake) Play();
}

void AudioSource::OnRemove() {
    if (int v = VoiceIfAny()) Audio::backend().DestroyVoice(v);
    voice_ = 0;
}

}  // namespace engine
