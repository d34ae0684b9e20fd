#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The OpenAL Soft backend on the default output device; empty (with the reason in `error`)
/// when no device or context can be opened.
std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(std::string* error = nullptr);

}  // namespace engine
