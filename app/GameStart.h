#pragma once
// Starting the game: the run's seed, clock and content, the first scene and the race asked for.
#include <chrono>
#include <optional>

#include "app/RunOptions.h"

/// Seeds the random generator, registers the content, starts the loop on the run's clock and loads
/// the first scene, setting up the race the options ask for; `wallStart` is when the loop started.
/// nullopt, or the exit code 2 for a scene that does not exist.
std::optional<int> StartGame(Options& opt, const RunPlan& plan, std::chrono::steady_clock::time_point& wallStart);
