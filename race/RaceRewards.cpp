/*
 * Settles a race's coins and animates them as two separate jobs. PayRaceCoins changes the balance
 * and stores it in one call; CountUp touches only the numbers its caller passes in, so the
 * animation cannot alter what was paid. CountUpStep gives a step size suited to the frame time.
 */
#include "race/RaceRewards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/runtime/Debug.h"

namespace {

// Coin sums are kept inside int; a corrupt stored balance must not wrap into debt.
int ClampedSum(long long sum) {
    if (sum > std::numeric_limits<int>::max()) {
        engine::Debug::LogWarning("[rewards] coin balance past the largest number; held there");
        return std::numeric_limits<int>::max();
    }
    if (sum < 0) return 0;
    return static_cast<int>(sum);
}

}  // namespace

int RaceRewards::BetPayout(int grade, int stake) {
    if (grade < 0 || grade >= static_cast<int>(betLossPerCent.size()) || stake <= 0) return 0;
    return ClampedSum(static_cast<long long>(betLossPerCent[grade]) * stake);
}

int RaceRewards::BetLabel(int betResult, int stake) {
    // The payout is tested before the stake, so a won bet keeps its label after PayRaceCoins has
    // zeroed the stake. Telling a lost bet from none needs the stake from before that call.
    if (betResult >= 1) return LABEL_BET_WON;
    if (stake < 1) return LABEL_NO_BET;
    return LABEL_BET_LOST;
}

int RaceRewards::PayRaceCoins(int reward, int betResult) {
    int pickUps = GameManager::pickUpCoins;
    if (pickUps < 0) {
        engine::Debug::LogWarning("[rewards] negative pickup coins " + std::to_string(pickUps) + " ignored");
        pickUps = 0;
    }
    // The cast comes first so that the whole sum is done in 64 bits and can be clamped afterwards.
    const long long sum = static_cast<long long>(reward) + betResult + GameManager::playerConis + pickUps;
    GameManager::playerConis = ClampedSum(sum);
    GameData::SaveConis(GameManager::playerConis);
    GameManager::playerBetNum = 0;
    return GameManager::playerConis;
}

RaceRewards::CountUpFrame RaceRewards::CountUp(int coins, float& shownReward, int& current, int step) {
    const float target = static_cast<float>(coins) + shownReward;
    CountUpFrame frame;
    if (static_cast<float>(current) < target) {
        frame.shown = current;
        current = ClampedSum(static_cast<long long>(current) + std::max(step, 1));
    }
    // Tested after the step, so the last step cannot overshoot on screen. With 10 coins,
    // shownReward 0 and step 7, the frames show 0 and then 10. Since shownReward now holds the
    // target, another call with the same coins would aim higher: stop at done.
    if (static_cast<float>(current) >= target) {
        frame.shown = static_cast<int>(target);
        shownReward = target;
        frame.done = true;
    }
    return frame;
}

int RaceRewards::CountUpStep(int coins, float frameTime) {
    // Written as a negation so that a NaN frame time also takes the minimum step.
    if (!(frameTime > 0.0f) || coins <= 0) return COUNT_UP_STEP;
    // Whole frames in the count's time (a frame of 1/60 s in float is a hair longer than that).
    const double frames = std::max(1.0, std::floor(static_cast<double>(COUNT_UP_SECONDS) / frameTime + 1e-3));
    // At 1/60 s there are 30 frames, so 1000 coins climb by 34 a frame.
    const double perFrame = std::ceil(static_cast<double>(coins) / frames);
    return std::max(COUNT_UP_STEP, static_cast<int>(perFrame));
}
