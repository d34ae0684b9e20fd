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
                                            std::string* why, bool fullscreen = false);
    /// F11: full screen on the desktop's size, or back to the window.
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// The size of the window when not full screen (the size to remember).
    int windowedWidth() const { return windowedW_; }
    int windowedHeight() const { return windowedH_; }
    /// Follows a change of the window's size: the screen and every screen layout take it.
    void Resized(int width, int height);
    /// Puts the null backend back and closes the window.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

private:
    GameWindow() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    int windowedW_ = 0;
    int windowedH_ = 0;
};

}  // namespace engine
