#include "app/FrameLoop.h"

#include <algorithm>
#include <cstdio>

#include "bridge/OnlineManager.h"
#include "core/SceneNames.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"
#include "race/RaceReport.h"

namespace {

// The race scene reached its results (its coins are paid then).
bool OnlineResultShown() {
    constexpr int kResultState = static_cast<int>(GameScenceState::GameState::GAME_SHOW_FINISH_RESULT_STATE);
    return RaceReport::HasRace() && RaceReport::Report().value("state", 0) == kResultState;
}

bool InMenu() { return engine::SceneManager::activeSceneName() == Scenes::kMainMenu; }

}  // namespace

bool OnlineEndRules::StopsAfterFrame() {
    // An online race that lost its room is back in the menu: nothing more will come.
    if (onlineRace_ && RaceReport::HasRace()) raced_ = true;
    if (!headless_ || !onlineRace_) return false;
    if (raced_ && InMenu()) {
        // Without its result the race did not happen as far as the caller is concerned.
        if (!OnlineResultShown()) {
            std::fprintf(stderr, "torvane: the online race ended without its result\n");
            lost_ = true;
        }
        return true;
    }
    // One whose match was off before any race (no service, the host left, a time-out) neither.
    if (!raced_ && OnlineManager::roomLost && InMenu()) {
        std::fprintf(stderr, "torvane: the online match ended before its race\n");
        lost_ = true;
        return true;
    }
    return false;
}

void OnlineEndRules::AtEnd() {
    if (!headless_ || !onlineRace_ || lost_ || OnlineResultShown()) return;
    std::fprintf(stderr, "torvane: the online race has no result (%s)\n",
                 raced_ ? "it did not finish within the frame limit" : "no race came about within the frame limit");
    lost_ = true;
}

LoopResult RunFrames(const Options& opt, const RunPlan& plan, std::chrono::steady_clock::time_point mainStart) {
    using Clock = std::chrono::steady_clock;
    LoopResult result;
    FrameTimes& times = result.times;
    int& frames = result.frames;
    OnlineEndRules online(plan.onlineRace, opt.headless);
    if (!opt.report.empty()) times.seconds.reserve(opt.frames > 0 ? static_cast<size_t>(std::min(opt.frames, 1 << 20)) : 4096);
    while (!engine::Application::quitRequested() && (opt.frames < 0 || frames < opt.frames)) {
        if (!opt.screenshot.empty() && !opt.headless && frames + 1 == opt.frames)
            engine::RenderSystem::RequestScreenshot(opt.screenshot);
        const bool inMenu = times.menuFrameSeconds == 0.0 && InMenu();
        const auto frameStart = Clock::now();
        engine::Application::RunFrame();
        const auto frameEnd = Clock::now();
        if (frames == 0) times.firstFrameSeconds = std::chrono::duration<double>(frameEnd - mainStart).count();
        if (inMenu) times.menuFrameSeconds = std::chrono::duration<double>(frameEnd - mainStart).count();
        if (!opt.report.empty()) times.seconds.push_back(std::chrono::duration<float>(frameEnd - frameStart).count());
        ++frames;
        const bool scriptedShot = opt.autopilot && !opt.screenshot.empty() && opt.frames < 0;
        // A picture waits for the coin count, so it shows the sum the player is left with.
        const bool ended = RaceReport::RunFinished(engine::Time::time()) && (opt.headless || RaceReport::ResultCounted());
        if ((opt.headless || scriptedShot) && (plan.race || plan.onlineRace) && ended) {
            if (!opt.headless) {
                engine::RenderSystem::RequestScreenshot(opt.screenshot);
                engine::Application::RunFrame();
                ++frames;
            }
            break;
        }
        if (online.StopsAfterFrame()) break;
    }
    online.AtEnd();
    result.lostMatch = online.lostMatch();
    return result;
}
