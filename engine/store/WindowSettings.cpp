/*
 * Keeps the window's size and full-screen flag as three integers in a file of their own, going
 * through the same file backend as the store, and fits a size to the display separately from
 * loading.
 */
#include "engine/store/WindowSettings.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/runtime/Debug.h"
#include "engine/store/FilePrefsBackend.h"

namespace engine {

std::filesystem::path WindowSettings::FileBeside(const std::filesystem::path& prefsFile) {
    return prefsFile.parent_path() / "window.json";
}

std::optional<WindowSettings> WindowSettings::Load(const std::filesystem::path& file) {
    const std::map<std::string, int> values = FilePrefsBackend(file).Load();
    // No values at all returns quietly here; only a size that is present but unusable, or half
    // missing, is warned of below.
    if (values.empty()) return std::nullopt;
    const auto w = values.find("width"), h = values.find("height"), f = values.find("fullscreen");
    // The end checks come first, since the later tests dereference both iterators.
    if (w == values.end() || h == values.end() || w->second < kMinWidth || h->second < kMinHeight ||
        w->second > kMaxSide || h->second > kMaxSide) {
        Debug::LogWarning("[window] '" + file.string() + "' holds no usable window size; using the default");
        return std::nullopt;
    }
    WindowSettings s;
    s.width = w->second;
    s.height = h->second;
    // A missing flag means windowed; any nonzero value means full screen.
    s.fullscreen = f != values.end() && f->second != 0;
    return s;
}

bool WindowSettings::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    return FilePrefsBackend(file).Store({{"width", width}, {"height", height}, {"fullscreen", fullscreen ? 1 : 0}});
}

std::pair<int, int> WindowSettings::FitInside(int width, int height, int areaWidth, int areaHeight) {
    if (areaWidth <= 0 || areaHeight <= 0) return {width, height};
    // The minimum is applied last and wins: width 800 in an area 100 wide gives 160.
    return {std::max(kMinWidth, std::min(width, areaWidth)), std::max(kMinHeight, std::min(height, areaHeight))};
}

}  // namespace engine
