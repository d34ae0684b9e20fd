#pragma once
#include <chrono>
#include <string_view>

namespace engine {

/// The game's log: one line per call on stderr, warnings and errors marked.
class Debug {
public:
    /// Writes an ordinary line.
    static void Log(std::string_view message);
    /// Writes a line marked as a warning.
    static void LogWarning(std::string_view message);
    /// Writes a line marked as an error.
    static void LogError(std::string_view message);
    /// Lines below this level are dropped (0 all, 1 warnings and errors, 2 errors, 3 none).
    static inline int minimumLevel = 0;
};

/// A warning that outside input can repeat at will (a peer spamming bad messages): written at most
/// once per period of real time; the next one written says how many were held back meanwhile.
class ThrottledWarning {
public:
    explicit ThrottledWarning(std::chrono::milliseconds period = std::chrono::seconds(1)) : period_(period) {}
    /// Writes the warning unless one went out less than a period ago.
    void Log(std::string_view message);
    /// Warnings held back since the last one written.
    int held() const { return held_; }

private:
    std::chrono::milliseconds period_;
    std::chrono::steady_clock::time_point last_{};
    bool any_ = false;
    int held_ = 0;
};

}  // namespace engine
