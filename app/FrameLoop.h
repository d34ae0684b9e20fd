#pragma once
// The frame loop of a run, and the rules by which a headless online race ends.
#include <chrono>

#include "app/RunOptions.h"
#include "app/RunReport.h"

/// How a headless online race ends: back in the menu after its race, or when the match was off
/// before any race; and a run without the race's result did not deliver what it was asked for.
class OnlineEndRules {
public:
    OnlineEndRules(bool onlineRace, bool headless) : onlineRace_(onlineRace), headless_(headless) {}
    /// After every frame: true when the run stops here.
    bool StopsAfterFrame();
    /// After the loop, whatever stopped it (no opponent came, a stalled host, the frame limit).
    void AtEnd();
    /// An online race was asked for and has no result.
    bool lostMatch() const { return lost_; }

private:
    bool onlineRace_, headless_;
    bool raced_ = false, lost_ = false;
};

struct LoopResult {
    int frames = 0;
    FrameTimes times;
    bool lostMatch = false;
};

/// Runs frames until the game quits or the frame limit, or a headless race's end (with a window, a
/// race the autopilot drives for a picture ends on its result too, once its coins are counted, with that picture).
LoopResult RunFrames(const Options& opt, const RunPlan& plan, std::chrono::steady_clock::time_point mainStart);
