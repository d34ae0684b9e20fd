/*
 * Lap timing, knockout periods and survival distance, worked out from the arguments alone; the
 * caller keeps the clocks and lists between calls.
 */
#include "race/ModeRules.h"

#include <algorithm>
#include <cmath>

namespace ModeRules {

void RecordLap(int previous, int currentLap, float now, float& lapStartTime, std::vector<float>& lapsTime,
               float& bestTime) {
    // A repeated or lower count changes nothing, so the same count may be reported every frame.
    if (currentLap <= previous) return;
    if (previous >= 0) {
        if (static_cast<int>(lapsTime.size()) <= previous) lapsTime.resize(previous + 1, 0.0f);
        const float lap = now - lapStartTime;
        lapsTime[previous] = lap;
        // bestTime must start above any real lap, or no lap can replace it.
        bestTime = std::min(bestTime, lap);
    }
    lapStartTime = now;
}

float KnockoutPeriod(const std::array<float, 8>& periods, int eliminations) {
    return periods[std::clamp(eliminations, 0, static_cast<int>(periods.size()) - 1)];
}

float AdvanceSurvivalDistance(float driven, float forwardSpeed, float dt, bool wrongWay) {
    // A NaN added once would stay in the total.
    if (!wrongWay && std::isfinite(forwardSpeed)) driven += dt * forwardSpeed;
    return std::max(driven, 0.0f);
}

}  // namespace ModeRules
