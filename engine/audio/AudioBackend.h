#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// What a voice is doing. A paused voice keeps its place; a stopped one is rewound.
enum class VoiceState { Stopped, Playing, Paused };

/// The sound contract: voices that each play one clip. Every call takes any voice id, including
/// 0 and ids already destroyed, and then does nothing (queries answer Stopped / 0).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A short name for the log ("null", "openal").
    virtual std::string name() const = 0;
    /// Whether it reads clips' samples (a device); a backend that only keeps time needs their lengths alone.
    virtual bool readsSamples() const { return true; }

    /// A new stopped voice without clip; 0 when no more can be made.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;

    /// Stops and rewinds the voice and gives it the clip (empty: the voice has nothing to play).
    virtual void SetClip(int voice, ClipRef clip) = 0;
    /// Volume 0..1 and pitch >= 0, already clamped by the caller; pitch 0 holds the voice silent
    /// where it stands while it still counts as playing.
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;

    /// From the start of the clip; nothing without a clip.
    virtual void Play(int voice) = 0;
    /// Continues a paused voice where it stopped; other states are left as they are.
    virtual void Resume(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Stop(int voice) = 0;

    /// A one-shot voice reads Stopped once its clip has played to the end.
    virtual VoiceState State(int voice) = 0;
    /// Seconds into the clip.
    virtual float Time(int voice) = 0;

    /// Once per frame, with the frame's real (unscaled) time in seconds.
    virtual void Update(float realDeltaTime) = 0;
};

}  // namespace engine
