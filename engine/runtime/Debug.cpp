/*
 * Writes log lines to stderr behind one level check, and thins out a repeated warning by counting
 * the calls that fall inside its period.
 */
#include "engine/runtime/Debug.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {
void Write(int level, const char* mark, std::string_view message) {
    if (level < Debug::minimumLevel) return;
    // A string_view need not end in a zero byte, so its length goes along as the precision.
    std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(message.size()), message.data());
}
}  // namespace

void Debug::Log(std::string_view message) { Write(0, "", message); }
void Debug::LogWarning(std::string_view message) { Write(1, "warning: ", message); }
void Debug::LogError(std::string_view message) { Write(2, "error: ", message); }

void ThrottledWarning::Log(std::string_view message) {
    const auto now = std::chrono::steady_clock::now();
    // any_ lets the first warning through even when the clock itself started less than a period
    // ago.
    if (any_ && now - last_ < period_) {
        ++held_;
        return;
    }
    any_ = true;
    last_ = now;
    if (held_ == 0) {
        Debug::LogWarning(message);
    } else {
        Debug::LogWarning(std::string(message) + " (and " + std::to_string(held_) + " more like it)");
        held_ = 0;
    }
}

}  // namespace engine
