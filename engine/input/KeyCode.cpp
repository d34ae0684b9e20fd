/*
 * Converts between KeyCode values and their script names through one table indexed by the enum's
 * numeric value, so a new key needs its name at the matching position.
 */
#include "engine/input/InputTypes.h"

#include <array>

namespace engine {

namespace {
// In the order of KeyCode.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "Escape", "Space", "Return", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftControl",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0",
};
// The array's length comes from kKeyCodeCount, so one name too few would leave the last entry
// empty and fail here.
static_assert(kNames.back() == "Mouse0", "key names out of step with KeyCode");
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Starts at 1 so that the text "None" finds no key.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
