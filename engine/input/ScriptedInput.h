#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

/// Plays an input script (see README-input-script.md): per frame, touches, keys, tilt, axis overrides.
class ScriptedInput : public InputBackend {
public:
    /// Reads and parses a script file; on failure returns null and sets *error (path and line number).
    static std::unique_ptr<ScriptedInput> FromFile(const std::string& path, std::string* error);
    /// Parses a script text; on failure returns null and sets *error (line number and reason).
    static std::unique_ptr<ScriptedInput> FromString(std::string_view text, std::string* error);

    /// Applies every command due by this frame and reports the held state.
    void Poll(int frame, RawInput& raw) override;

    /// One parsed command; public so the parser in the .cpp can build them.
    struct Command {
        enum class Kind {
            Touch, Lift, Cancel, KeyDown, KeyUp, Accel, Axis, AxisRelease, Wheel, Mouse, Quit,
            PadConnect, PadDisconnect, PadButton, PadStick, PadTrigger, Resize
        };
        int frame = 0;
        Kind kind = Kind::Touch;
        int finger = 0;
        Vector2 position{0.0f, 0.0f};
        KeyCode key = KeyCode::None;
        Vector3 acceleration{0.0f, 0.0f, 0.0f};
        std::string axis;
        float value = 0.0f;
        bool down = false;  // pad buttons
    };

private:
    explicit ScriptedInput(std::vector<Command> commands) : commands_(std::move(commands)) {}

    std::vector<Command> commands_;  // in frame order
    std::size_t next_ = 0;
    std::vector<std::pair<int, Vector2>> fingers_;  // down, in landing order
    RawInput held_;                                  // keys, tilt, overrides, pointer and quit as last set
};

}  // namespace engine
