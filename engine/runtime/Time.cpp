/*
 * Holds the frame's time values in one static state, which the main loop advances and the rest of
 * the engine reads. BeginFrame measures the real time since the previous frame, clamps it, and
 * derives the scaled and unscaled values from it. Between BeginFixedStep and EndFixedStep, time,
 * preciseTime and deltaTime answer with the step's values instead. Until Reset supplies a clock,
 * frames are counted but time stands still.
 */
#include "engine/runtime/Time.h"

#include <algorithm>

#include "engine/runtime/Clock.h"

namespace engine {

namespace {
struct TimeState {
    Clock* clock = nullptr;
    double startReal = 0.0;
    double lastReal = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDelta = 0.0f;
    float smoothDelta = 1.0f / 60.0f;
    float fixedDelta = 0.02f;
    float maximumDelta = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int frameCount = 0;
    bool inFixed = false;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::time() { return static_cast<float>(S().inFixed ? S().fixedTime : S().time); }
double Time::preciseTime() { return S().inFixed ? S().fixedTime : S().time; }
float Time::deltaTime() { return S().inFixed ? S().fixedDelta : S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::smoothDeltaTime() { return std::max(S().smoothDelta, 1e-9f); }
float Time::fixedDeltaTime() { return S().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) { S().fixedDelta = std::max(seconds, 0.0001f); }
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
float Time::maximumDeltaTime() { return S().maximumDelta; }
float Time::timeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(scale, 0.0f); }
int Time::frameCount() { return S().frameCount; }
bool Time::inFixedTimeStep() { return S().inFixed; }

float Time::realtimeSinceStartup() {
    auto& s = S();
    return s.clock ? static_cast<float>(s.clock->Now() - s.startReal) : 0.0f;
}

// The fixed step length is carried over; all the rest, time scale included, returns to its
// default.
void Time::Reset(Clock* clock) {
    float fixed = S().fixedDelta;
    S() = TimeState{};
    auto& s = S();
    s.fixedDelta = fixed;
    s.clock = clock;
    if (clock) s.startReal = s.lastReal = clock->Now();
}

void Time::BeginFrame() {
    auto& s = S();
    if (s.clock) s.clock->BeginFrame();
    double now = s.clock ? s.clock->Now() : s.lastReal;
    // A 2 s stall counts as 1/3 s, and a clock that steps back counts as 0. lastReal still takes
    // the unclamped reading, so the cut-off part is dropped and not made up in the next frame.
    double real = std::clamp(now - s.lastReal, 0.0, static_cast<double>(s.maximumDelta));
    s.lastReal = now;
    s.unscaledDelta = static_cast<float>(real);
    s.unscaledTime += real;
    s.deltaTime = static_cast<float>(real * s.timeScale);
    s.time += real * s.timeScale;
    // Moves a fifth of the way to the new delta: from 0.0167, a frame of 0.05 gives about 0.0233.
    s.smoothDelta += (s.deltaTime - s.smoothDelta) * 0.2f;
    ++s.frameCount;
}

void Time::BeginFixedStep(double stepTime) {
    S().fixedTime = stepTime;
    S().inFixed = true;
}

void Time::EndFixedStep() { S().inFixed = false; }

}  // namespace engine
