/*
 * Opens an SDL window with an OpenGL 3.3 core context and connects it to the engine's render,
 * input and screen-size state. Open builds things in dependency order: video subsystem, fitted
 * screen size, window, context, GL backend, present hook, input backend. After that control comes
 * back through callbacks: the present hook swaps and paces, while input events and requests end in
 * Resized or ToggleFullscreen. Those callbacks hold raw pointers, so the destructor unhooks them
 * before it destroys the context and window.
 */
#include "engine/render/sdl/GameWindow.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/FramePacer.h"
#include "engine/store/WindowSettings.h"

namespace engine {

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& title, std::unique_ptr<InputBackend> script,
                                             std::string* why, bool fullscreen) {
    auto fail = [&](std::string reason) -> std::unique_ptr<GameWindow> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    // Without a display SDL may still find an off-screen driver; a run without a display is a
    // headless run unless a driver was asked for by name.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return fail("no display");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
    // SDL reads these attributes when the window and context are created, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A size remembered from a larger screen, or asked for, opens no larger than this display's
    // usable area (the window opens centred on the first display).
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) == 0) {
        const auto [fitW, fitH] = WindowSettings::FitInside(Screen::width(), Screen::height(), area.w, area.h);
        if (fitW != Screen::width() || fitH != Screen::height()) {
            Debug::Log("[window] " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
                       " does not fit the display's usable " + std::to_string(area.w) + "x" + std::to_string(area.h) +
                       ": opening at " + std::to_string(fitW) + "x" + std::to_string(fitH));
            // SetSize rather than Resize: nothing is rescaled and the layout generation stays put,
            // since this is the opening size and not a live change.
            Screen::SetSize(fitW, fitH);
        }
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::width(),
                                       Screen::height(), SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!win) {
        std::string e = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(e);
    }
    w->window_ = win;
    w->windowedW_ = Screen::width();
    w->windowedH_ = Screen::height();
    SDL_SetWindowMinimumSize(win, 160, 120);
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    // Returning early from here on destroys w, whose destructor closes the window. With context_
    // still null it leaves the installed backend, input and hooks alone.
    if (!ctx) return fail(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    w->context_ = ctx;
    SDL_GL_SetSwapInterval(1);
    auto backend = std::make_unique<GLRenderBackend>();
    // On failure the backend, declared after w, is destroyed first, so it goes while its context
    // still exists.
    if (!backend->ok()) return fail("the GL programs did not build");
    RenderSystem::Install(std::move(backend));
    SDL_DisplayMode mode{};
    // A refresh rate of 0 tells the pacer that the display's mode could not be read.
    const int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(win), &mode) == 0 ? mode.refresh_rate : 0;
    // Shared ownership keeps the lambda below copyable and lets the pacer live as long as the
    // hook.
    auto pacer = std::make_shared<FramePacer>(refresh);
    RenderSystem::afterDraw = [win, pacer] {
        SDL_GL_SwapWindow(win);
        // Without a display that holds the swap, a free-running loop would burn a core.
        using Clock = std::chrono::steady_clock;
        // Read after the swap, so time spent waiting for vertical sync is already included.
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        const double sleep = pacer->SleepAfterPresent(now);
        if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    };
    auto input = std::make_unique<SdlInputBackend>(std::move(script));
    // The object is on the heap, so this pointer stays valid when w is returned to the caller.
    GameWindow* self = w.get();
    input->onResized = [self](int width, int height) { self->Resized(width, height); };
    Input::onFullscreenKey = [self] { self->ToggleFullscreen(); };
    Input::onResizeRequest = [self](int width, int height) {
        if (self->fullscreen_) return;
        SDL_SetWindowSize(static_cast<SDL_Window*>(self->window_), width, height);
        // Applied at once; if a resize event later reports the same size, Screen::Resize finds no
        // change and does nothing.
        self->Resized(width, height);
    };
    Input::SetBackend(std::move(input));
    // Comes last so that the windowed size is already recorded. If the switch fails, the window
    // simply stays windowed.
    if (fullscreen) w->ToggleFullscreen();
    return w;
}

void GameWindow::ToggleFullscreen() {
    auto* win = static_cast<SDL_Window*>(window_);
    if (!win) return;
    const bool on = !fullscreen_;
    if (SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("[window] cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Must be set before Resized, which uses it to decide whether to remember the size. Going from
    // a 1280x720 window to a 1920x1080 desktop changes the screen size but keeps 1280x720 as the
    // windowed size.
    fullscreen_ = on;
    // The size-changed event may come late or not at all on some drivers: take the size now.
    int width = 0, height = 0;
    SDL_GetWindowSize(win, &width, &height);
    Resized(width, height);
}

void GameWindow::Resized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (!fullscreen_) {
        windowedW_ = width;
        windowedH_ = height;
    }
    Screen::Resize(width, height);
}

GameWindow::~GameWindow() {
    if (context_) {
        // The backend's GL objects go while the context still stands.
        RenderSystem::Install(nullptr);
        // The hooks capture the window or this object, so they are cleared before either is gone.
        RenderSystem::afterDraw = nullptr;
        Input::SetBackend(nullptr);
        Input::onFullscreenKey = nullptr;
        Input::onResizeRequest = nullptr;
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace engine
