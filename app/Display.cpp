/*
 * Settles whether a run has a window or goes headless, and sets the screen up to match.
 * OpenDisplay picks the size, then tries the window through OpenWindow, which may switch
 * opt.headless on; the steps after it read that flag, so their order matters. CloseDisplay stores
 * the window's size and mode in the file that a later OpenDisplay loads.
 */
#include "app/Display.h"

#include <cstdio>
#include <string>

#include "core/GameIdentity.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/store/Prefs.h"
#include "engine/store/WindowSettings.h"

namespace {

// A window's picture needs a window: without one the run goes on headless, unless it was asked for
// a screenshot. nullopt, or the exit code 1.
std::optional<int> OpenWindow(Options& opt, RunPlan& plan, Display& display) {
#ifdef TORVANE_WINDOW
    // Headless by request: no window is tried, and the screenshot case needs no test because
    // PlanRun has already refused that pair.
    if (opt.headless) return std::nullopt;
    std::string why;
    display.window = engine::GameWindow::Open("torvane", std::move(plan.script), &why, plan.fullscreen);
    if (!display.window && !opt.screenshot.empty()) {
        std::fprintf(stderr, "torvane: --screenshot needs a window, and none opens here (%s)\n", why.c_str());
        return 1;
    }
    if (!display.window) {
        engine::Debug::Log("[app] cannot open a window (" + why + "): running headless");
        opt.headless = true;
    }
#else
    (void)plan;
    (void)display;
    if (!opt.screenshot.empty()) {
        std::fprintf(stderr, "torvane: --screenshot needs a window, and this build has none\n");
        return 1;
    }
    if (!opt.headless) {
        engine::Debug::Log("[app] this build has no window: running headless");
        opt.headless = true;
    }
#endif
    return std::nullopt;
}

}  // namespace

std::optional<int> OpenDisplay(Options& opt, RunPlan& plan, const std::filesystem::path& prefsFile, Display& display) {
    // A window run without --size opens as the last window run left it.
    display.windowFile = engine::WindowSettings::FileBeside(prefsFile);
    // Only a window run without --size takes the remembered values. If nothing can be loaded, the
    // size that PlanRun read from opt.size stays.
    if (!opt.headless && !opt.sizeGiven) {
        if (auto remembered = engine::WindowSettings::Load(display.windowFile)) {
            plan.width = remembered->width;
            plan.height = remembered->height;
            plan.fullscreen = remembered->fullscreen;
        }
    }
    // The size is set before the window opens; the call to GameWindow::Open passes the fullscreen
    // mode but no size.
    engine::Screen::SetSize(plan.width, plan.height);
    engine::SetReferenceScreen(kReferenceScreenWidth, kReferenceScreenHeight);
    if (const std::optional<int> failed = OpenWindow(opt, plan, display)) return failed;
    // opt.headless is read afresh, since OpenWindow sets it when no window could be opened.
    if (opt.headless) {
        engine::RenderSystem::Install(nullptr);
        if (plan.script) engine::Input::SetBackend(std::move(plan.script));
    }
    engine::Application::headless = opt.headless;
    return std::nullopt;
}

void CloseDisplay(Display& display) {
#ifdef TORVANE_WINDOW
    if (display.window && !engine::Prefs::heldElsewhere()) {
        // The size and mode are read from the window itself, so this has to come before the reset
        // below.
        engine::WindowSettings remembered{display.window->windowedWidth(), display.window->windowedHeight(),
                                          display.window->fullscreen()};
        remembered.Save(display.windowFile);
    }
    display.window.reset();
#else
    (void)display;
#endif
}
