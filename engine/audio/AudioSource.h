#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {

/// A sound source on a game object: plays one clip at a time through the sound backend.
/// Switching its object off stops it; switching it on plays it when playOnAwake is set.
class AudioSource : public Component {
public:
    const ClipRef& clip() const { return clip_; }
    /// Stops and rewinds the source, then takes the clip (even the one it already has).
    void SetClip(ClipRef clip);
    float volume() const { return volume_; }
    /// Kept to 0..1 (not a number reads as 0).
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    /// Kept to 0 and above; at 0 the source is silent and holds its place but still plays.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake = false;

    /// From the start of the clip; a paused source continues instead. Nothing without a clip or
    /// while the object is switched off.
    void Play();
    void Stop();
    void Pause();
    /// Continues a paused source; anything else is left as it is.
    void UnPause();
    /// False while paused or stopped, and once a one-shot clip has ended.
    bool isPlaying() const;
    /// Paused by Pause() and not yet continued or stopped.
    bool isPaused() const;
    /// Seconds into the clip (0 when stopped).
    float time() const;

protected:
    void OnActiveChanged(bool active) override;
    void OnRemove() override;

private:
    int Voice();      // this source's voice on the current backend, made on first use
    int VoiceIfAny() const;

    ClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool active_ = false;
    bool paused_ = false;  // so Play can continue rather than restart
    int voice_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
