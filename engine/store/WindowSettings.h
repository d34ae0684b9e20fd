#pragma once
#include <filesystem>
#include <optional>
#include <utility>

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
    /// The size a window opens at inside a usable area of the display (a remembered or asked-for
    /// size may come from a larger screen): each side at most the area's, and at least the minimum.
    /// An unknown area (a side of 0 or less) leaves the size as it is.
    static std::pair<int, int> FitInside(int width, int height, int areaWidth, int areaHeight);
};

}  // namespace engine
