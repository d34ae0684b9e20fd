#pragma once
#include <memory>
#include <string>

#include "engine/input/InputBackend.h"

namespace engine {

/// The SDL2 window with its OpenGL 3.3 context. While it is open the GL backend draws the frame,
/// the window presents after each frame and SDL is the input source.
class GameWindow {
public:
    /// Opens a window of the screen's size, installs the GL backend and the SDL input (with
    /// `script` as the device source when given). nullptr, with the reason in `why`, when no window
    /// can be had (no display, no GL 3.3).
    static std::unique_ptr<GameWindow> Open(const std::string& title, std::unique_ptr<InputBackend> script,
                                            std::string* why);
    /// Puts the null backend back and closes the window.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

private:
    GameWindow() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
