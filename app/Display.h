#pragma once
// Window or headless: the screen a run draws on, if any.
#include <filesystem>
#include <memory>
#include <optional>

#include "app/RunOptions.h"
#ifdef TORVANE_WINDOW
#include "engine/render/sdl/GameWindow.h"
#endif

struct Display {
    std::filesystem::path windowFile;  // the window's size and mode between runs, beside the store
#ifdef TORVANE_WINDOW
    std::unique_ptr<engine::GameWindow> window;
#endif
};

/// Sets the screen's size (a window run without --size as the last one left it) and the screen
/// the game's layouts are written for, then opens the window, or runs headless: when asked, or
/// when no window opens here (a run that wants a screenshot fails instead). Leaves `opt.headless`
/// saying which. nullopt, or the exit code 1.
std::optional<int> OpenDisplay(Options& opt, RunPlan& plan, const std::filesystem::path& prefsFile, Display& display);

/// Closes the window, keeping its size and mode for the next window run unless another game holds
/// the store.
void CloseDisplay(Display& display);
