#pragma once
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

}  // namespace engine
