#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The sound system: one backend for the run, advanced once per frame at the frame's end.
class Audio {
public:
    /// Called from Application::Start: hooks the per-frame update into the frame's end and picks
    /// the backend: OpenAL for a window run (when a device opens), the null backend otherwise.
    /// A device that does not open is logged once and the run goes on silent.
    static void Install();
    /// Replaces the backend (tests); every source gets a new voice on its next use.
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    /// Bumped whenever the backend is replaced; voices of an older generation are gone.
    static std::uint32_t generation();
    /// Advances the backend by the frame's real time; runs at most once per frame.
    static void Update();
};

}  // namespace engine
