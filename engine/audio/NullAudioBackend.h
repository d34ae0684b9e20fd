#pragma once
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Plays nothing but keeps each voice's place in its clip: real frame time times pitch, so a
/// one-shot ends after its length, a loop wraps, pitch 0 holds, and a game pause (time scale
/// 0.00001) does not freeze sounds the game leaves running, as on a real device.
class NullAudioBackend final : public AudioBackend {
public:
    std::string name() const override { return "null"; }
    bool readsSamples() const override { return false; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetClip(int voice, ClipRef clip) override;
    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;
    void SetLoop(int voice, bool loop) override;
    void Play(int voice) override;
    void Resume(int voice) override;
    void Pause(int voice) override;
    void Stop(int voice) override;
    VoiceState State(int voice) override;
    float Time(int voice) override;
    void Update(float realDeltaTime) override;

private:
    struct Voice {
        ClipRef clip;
        VoiceState state = VoiceState::Stopped;
        double position = 0.0;
        float pitch = 1.0f;
        bool loop = false;
        bool fresh = false;  // started or resumed since the last update
        double startedAt = 0.0;  // unscaled clock then
    };
    Voice* Get(int voice);
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 1;
};

}  // namespace engine
