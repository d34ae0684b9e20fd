#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// Same aliases as the math module's; repeating an alias of the same type is allowed.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;

/// Where a touch is in its life on this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen as the game sees it this frame.
struct Touch {
    int fingerId = -1;
    Vector2 position{0.0f, 0.0f};       ///< Pixels from the bottom-left corner.
    Vector2 deltaPosition{0.0f, 0.0f};  ///< Pixels moved since the previous frame (0 on Began).
    float deltaTime = 0.0f;             ///< Seconds since the previous reading (0 on Began).
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Canceled;
};

/// Keys the game and the tools read; Count is not a key.
enum class KeyCode {
    None,
    Escape, Space, Return, Backspace, Tab,
    LeftShift, RightShift, LeftControl,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0,
    Count
};

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

/// The key's name as written in input scripts ("UpArrow", "Space", "A", "Alpha1").
std::string_view KeyCodeName(KeyCode key);
/// The key of that exact name; empty for an unknown name, "None" and "Count".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
