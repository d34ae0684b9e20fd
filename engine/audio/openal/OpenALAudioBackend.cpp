// The only code that talks to OpenAL. Each voice is one AL source; each clip becomes one AL
// buffer the first time it is played, kept for the run (clips are few and live for the run).
#include "engine/audio/openal/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>

#include "engine/runtime/Debug.h"

namespace engine {

namespace {

// A voice's state records what was asked of it, while the AL source may differ: at pitch 0 a
// playing voice has a source that is paused or not yet started. Apply pushes the voice's state to
// the source, and State reads back the one change AL makes by itself, a clip reaching its end.
class OpenALAudioBackend final : public AudioBackend {
public:
    OpenALAudioBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    // Sources go before buffers because AL refuses to delete a buffer still attached to a source.
    // Both need the context current, so it is released and destroyed after them, and the device
    // closes last.
    ~OpenALAudioBackend() override {
        for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
        for (auto& [serial, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return "openal"; }

    int CreateVoice() override {
        // Clears any older error, so the check below speaks only for alGenSources.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedSources_) Debug::LogWarning("[audio] out of OpenAL sources; further sounds are silent");
            warnedSources_ = true;
            // Ids start at 1, so later calls with 0 find no voice and do nothing.
            return 0;
        }
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement: every sound at the listener
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        int id = nextId_++;
        Voice v;
        v.source = source;
        voices_[id] = std::move(v);
        return id;
    }

    void DestroyVoice(int voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        voices_.erase(it);
    }

    void SetClip(int voice, ClipRef clip) override {
        Voice* v = Get(voice);
        if (!v) return;
        // AL rejects a buffer change on a playing or paused source, so it is stopped first. The
        // old buffer is detached even when the new clip is empty or null.
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
        v->clip = std::move(clip);
        v->state = VoiceState::Stopped;
        if (v->clip && v->clip->samples() > 0) alSourcei(v->source, AL_BUFFER, static_cast<ALint>(Buffer(*v->clip)));
    }

    void SetVolume(int voice, float volume) override {
        if (Voice* v = Get(voice)) alSourcef(v->source, AL_GAIN, volume);
    }

    void SetPitch(int voice, float pitch) override {
        Voice* v = Get(voice);
        if (!v) return;
        v->pitch = pitch;
        // AL takes no pitch of 0: hold the AL source paused while the voice still plays.
        if (pitch > 0.0f) alSourcef(v->source, AL_PITCH, pitch);
        Apply(*v);
    }

    void SetLoop(int voice, bool loop) override {
        if (Voice* v = Get(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    void Play(int voice) override {
        Voice* v = Get(voice);
        if (!v || !v->clip || v->clip->samples() == 0) return;
        // Rewinding puts the source in AL_INITIAL. At pitch 0 it waits there, and Apply starts it
        // from the beginning once SetPitch raises the pitch.
        alSourceRewind(v->source);
        v->state = VoiceState::Playing;
        if (v->pitch > 0.0f) alSourcePlay(v->source);
    }

    void Resume(int voice) override {
        Voice* v = Get(voice);
        if (!v || v->state != VoiceState::Paused) return;
        v->state = VoiceState::Playing;
        Apply(*v);
    }

    void Pause(int voice) override {
        Voice* v = Get(voice);
        // Asks State() rather than the stored state, so a one-shot that ended since the last
        // update stays stopped instead of turning paused.
        if (!v || State(voice) != VoiceState::Playing) return;
        v->state = VoiceState::Paused;
        Apply(*v);
    }

    void Stop(int voice) override {
        Voice* v = Get(voice);
        if (!v) return;
        alSourceStop(v->source);
        alSourceRewind(v->source);
        v->state = VoiceState::Stopped;
    }

    VoiceState State(int voice) override {
        Voice* v = Get(voice);
        if (!v) return VoiceState::Stopped;
        // At pitch 0 the source is held on purpose, so its AL state says nothing about whether the
        // clip has ended and is not asked.
        if (v->state == VoiceState::Playing && v->pitch > 0.0f) {
            ALint s = AL_STOPPED;
            alGetSourcei(v->source, AL_SOURCE_STATE, &s);
            if (s == AL_STOPPED || s == AL_INITIAL) v->state = VoiceState::Stopped;
        }
        return v->state;
    }

    float Time(int voice) override {
        Voice* v = Get(voice);
        // State() also refreshes the stored state, so a clip that has just ended reads as 0.
        if (!v || State(voice) == VoiceState::Stopped) return 0.0f;
        ALfloat seconds = 0.0f;
        alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    void Update(float) override {
        for (auto& [id, v] : voices_) State(id);  // notice one-shots that ended
    }

private:
    struct Voice {
        ALuint source = 0;
        ClipRef clip;
        VoiceState state = VoiceState::Stopped;
        float pitch = 1.0f;
    };

    Voice* Get(int voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }

    // The AL source follows the voice: running only while playing at a pitch above 0.
    void Apply(Voice& v) {
        // Playing a paused source continues from its offset, and playing an initial one starts at
        // the beginning. A source in AL_STOPPED is left alone, so changing the pitch after a
        // one-shot has ended does not play it again.
        ALint s = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &s);
        bool run = v.state == VoiceState::Playing && v.pitch > 0.0f;
        if (run && s == AL_PAUSED) alSourcePlay(v.source);
        else if (run && s == AL_INITIAL) alSourcePlay(v.source);
        else if (!run && s == AL_PLAYING) alSourcePause(v.source);
    }

    // Called from SetClip, so a lazy clip makes its samples when a voice first takes it, not when
    // it is registered. The serial is the key because an address could be reused by a later clip.
    // Sizes are in bytes: 22050 samples of 16 bits give 44100.
    ALuint Buffer(const AudioClip& clip) {
        auto it = buffers_.find(clip.serial());
        if (it != buffers_.end()) return it->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& data = clip.data();
        alBufferData(buffer, AL_FORMAT_MONO16, data.data(), static_cast<ALsizei>(data.size() * sizeof(data[0])),
                     clip.frequency());
        buffers_[clip.serial()] = buffer;
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<int, Voice> voices_;
    std::unordered_map<std::uint64_t, ALuint> buffers_;
    int nextId_ = 1;
    bool warnedSources_ = false;
};

}  // namespace

// On success the context is current and the returned backend owns both it and the device. Each
// failure path releases what was opened before it, the context ahead of its device.
std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no output device opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "no context on the output device";
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Debug::Log(std::string("[audio] OpenAL on '") + (name ? name : "?") + "'");
    return std::make_unique<OpenALAudioBackend>(device, context);
}

}  // namespace engine
