/*
 * Keeps one sound backend and advances it from the frame's end hook. Install sets the hook and
 * picks the backend; each replacement goes through UseBackend, which raises the generation so that
 * holders of voices can notice.
 */
#include "engine/audio/Audio.h"

#include <functional>

#include "engine/audio/NullAudioBackend.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#ifdef ENGINE_WINDOW
#include "engine/audio/openal/OpenALAudioBackend.h"
#endif

namespace engine {

namespace {
struct AudioState {
    // Starts as the null backend and is never left empty, so backend() can dereference it
    // unchecked.
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::uint32_t generation = 1;
    int lastUpdateFrame = -1;
    bool deviceFailed = false;
};
// Never destroyed: components removed during static destruction may still release voices.
AudioState& S() {
    static AudioState* s = new AudioState;
    return *s;
}

// Runs the hook that was there before, then the sound update; its type marks it as ours.
struct EndOfFrameWithAudio {
    std::function<void()> previous;
    void operator()() const {
        if (previous) previous();
        Audio::Update();
    }
};

void HookEndOfFrame() {
    auto& hook = Application::hooks().endOfFrame;
    // Repeated installs do not stack while our wrapper is outermost. If another hook has wrapped
    // it, a second wrapper is added, and the frame check in Update drops the extra call.
    if (hook && hook.target<EndOfFrameWithAudio>()) return;
    hook = EndOfFrameWithAudio{hook};
}
}  // namespace

void Audio::Install() {
    HookEndOfFrame();
    // Forgets the last frame, so a run whose count comes back to that number still gets its
    // update.
    S().lastUpdateFrame = -1;
    bool wantDevice = false;
#ifdef ENGINE_WINDOW
    wantDevice = !Application::headless;
#endif
    // After one failed open this stays "null", so later installs do not try the device again.
    const std::string want = wantDevice && !S().deviceFailed ? "openal" : "null";
    // A backend of the wanted name is kept along with its voices and generation.
    if (S().backend->name() == want) return;
#ifdef ENGINE_WINDOW
    if (want == "openal") {
        std::string error;
        if (auto device = CreateOpenALAudioBackend(&error)) {
            UseBackend(std::move(device));
            return;
        }
        S().deviceFailed = true;
        Debug::LogWarning("[audio] no sound device (" + error + "); running silent");
    }
#endif
    UseBackend(std::make_unique<NullAudioBackend>());
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    ++S().generation;
}

AudioBackend& Audio::backend() { return *S().backend; }
std::uint32_t Audio::generation() { return S().generation; }

void Audio::Update() {
    if (S().lastUpdateFrame == Time::frameCount()) return;
    S().lastUpdateFrame = Time::frameCount();
    S().backend->Update(Time::unscaledDeltaTime());
}

}  // namespace engine
