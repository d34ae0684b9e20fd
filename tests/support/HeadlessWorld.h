#pragma once
#include <memory>

#include "engine/android/Bridge.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"

namespace testsupport {

/// A fresh engine on the manual clock with the in-memory store, no host and no input; the real
/// frame loop runs with Step().
class HeadlessWorld {
public:
    explicit HeadlessWorld(double frameStep = 1.0 / 60.0) {
        engine::Prefs::UseMemory();
        engine::Input::Reset();
        engine::android::Bridge::Reset();
        auto clock = std::make_unique<engine::ManualClock>(frameStep);
        clock_ = clock.get();
        engine::Application::Start(std::move(clock));
    }
    ~HeadlessWorld() {
        engine::Application::Shutdown();
        engine::Time::SetTimeScale(1.0f);
    }
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    /// Runs whole frames of the real loop.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Application::RunFrame();
    }
    /// Runs frames until at least `seconds` of real (clock) time have passed.
    void StepSeconds(double seconds) {
        int frames = static_cast<int>(seconds / clock_->step + 0.5);
        Step(frames < 1 ? 1 : frames);
    }
    engine::ManualClock& clock() { return *clock_; }

private:
    engine::ManualClock* clock_;
};

}  // namespace testsupport
