/*
 * Sends the three public log calls through Write, which filters by level and prints to stderr.
 */
#include "engine/runtime/Debug.h"

#include <cstdio>

namespace engine {

namespace {
void Write(int level, const char* mark, std::string_view message) {
    if (level < Debug::minimumLevel) return;
    // A string_view need not end in a null, so its length is given as the precision.
    std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(message.size()), message.data());
}
}  // namespace

void Debug::Log(std::string_view message) { Write(0, "", message); }
void Debug::LogWarning(std::string_view message) { Write(1, "warning: ", message); }
void Debug::LogError(std::string_view message) { Write(2, "error: ", message); }

}  // namespace engine
