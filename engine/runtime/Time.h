#pragma once

namespace engine {

class Clock;

/// The frame's clocks. Scaled time stops (almost) when the game pauses with time scale 0.00001.
class Time {
public:
    /// Scaled game time since start; inside a physics step, the step's own time.
    static float time();
    /// Scaled frame time (the real step clamped to maximumDeltaTime first); inside a physics
    /// step, fixedDeltaTime.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    /// deltaTime smoothed over recent frames; never 0.
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float maximumDeltaTime();
    static float timeScale();
    /// Negative values count as 0.
    static void SetTimeScale(float scale);
    /// Real seconds since start-up, read live from the clock.
    static float realtimeSinceStartup();
    static int frameCount();
    static bool inFixedTimeStep();

    // The main loop's side.
    static void Reset(Clock* clock);
    static void BeginFrame();
    static void BeginFixedStep(double stepTime);
    static void EndFixedStep();
    static double preciseTime();
};

}  // namespace engine
