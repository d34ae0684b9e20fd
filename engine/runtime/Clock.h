#pragma once
#include <chrono>

namespace engine {

/// Where real time comes from: the steady clock in the window, a manual one headless and in tests.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since some fixed start.
    virtual double Now() = 0;
    /// Called at the start of every frame.
    virtual void BeginFrame() {}
};

class SteadyClock final : public Clock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// Advances by a fixed step at the start of every frame, so runs are deterministic.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double frameStep = 1.0 / 60.0) : step(frameStep) {}
    double Now() override { return now; }
    void BeginFrame() override { now += step; }
    void Advance(double seconds) { now += seconds; }
    double step;
    double now = 0.0;
};

}  // namespace engine
