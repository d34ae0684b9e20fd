#pragma once
#include <filesystem>
#include <optional>

namespace engine {

/// The desktop window's size and full-screen flag between runs, kept in "window.json" beside the
/// store's file (not in the game's store: it is the machine's, not the player's progress).
struct WindowSettings {
    static constexpr int kMinWidth = 160, kMinHeight = 120, kMaxSide = 16384;
    int width = 800;
    int height = 480;
    bool fullscreen = false;

    static std::filesystem::path FileBeside(const std::filesystem::path& prefsFile);
    /// The remembered settings; nullopt for a missing file, and (with a logged warning) for a
    /// corrupt one or a size out of range.
    static std::optional<WindowSettings> Load(const std::filesystem::path& file);
    /// Written atomically; false (logged) when it cannot be written.
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace engine
