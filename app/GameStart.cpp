#include "app/GameStart.h"

#include <memory>
#include <thread>

#include "app/CommandLine.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Quote.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"

namespace {

// A headless online race keeps to the wall clock (every peer's clock must run alike), at `rate`
// times its speed, and at most one frame per 1/60 s of that time.
class PacedClock final : public engine::Clock {
public:
    explicit PacedClock(double rate) : rate_(rate) {}
    double Now() override {
        return rate_ * std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void BeginFrame() override {
        const double due = last_ + 1.0 / 60.0;
        const double now = Now();
        if (now < due) std::this_thread::sleep_for(std::chrono::duration<double>((due - now) / rate_));
        last_ = Now();
    }

private:
    double rate_;
    double last_ = 0.0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A window keeps to the steady clock, a headless run to the manual one, unless it is online.
std::unique_ptr<engine::Clock> RunClock(const Options& opt, const RunPlan& plan) {
    if (opt.headless && (plan.onlineRace || opt.hostRooms || !opt.online.empty()))
        return std::make_unique<PacedClock>(opt.clockRate);
    if (opt.headless) return std::make_unique<engine::ManualClock>();
    return std::make_unique<engine::SteadyClock>();
}

}  // namespace

std::optional<int> StartGame(Options& opt, const RunPlan& plan, std::chrono::steady_clock::time_point& wallStart) {
    engine::Random::InitState(opt.seed ? *opt.seed
                                       : static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (opt.headless && opt.frames < 0) opt.frames = DefaultHeadlessFrames(plan);
    CarGameLogic::autopilot = opt.autopilot;
    // With a frame limit the limit's frame is the picture; without one, or when the game quits
    // before the limit, the frame drawn at quit.
    if (!opt.screenshot.empty() && !opt.headless) engine::RenderSystem::RequestScreenshot(opt.screenshot, true);

    RegisterContent();
    wallStart = std::chrono::steady_clock::now();
    engine::Application::Start(RunClock(opt, plan));
    // Only a sound device reads samples; without one (headless too) the clips' lengths suffice.
    PrepareAudioInBackground();
    if (!engine::SceneManager::LoadSceneNow(opt.scene))
        return RefuseCommandLine("--scene: no scene named " + engine::Quote(opt.scene));
    if (plan.race) StartRace(*plan.race);  // its loader request replaces the boot scene's menu request
    if (plan.onlineRace) {
        // As the online menu's quick start and the shop's continue hand it over.
        GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
        GameManager::onlineType = 0;
        GameManager::StartQuickName();
    }
    return std::nullopt;
}
