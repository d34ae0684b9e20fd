#pragma once
#include <array>

// The coins of a finished race: the bet payout, paying and storing everything at once, and the
// on-screen count-up that only animates what is already stored.
class RaceRewards {
public:
    // Labels of the bet line (entries of the results' label images).
    static constexpr int LABEL_BET_WON = 8;
    static constexpr int LABEL_BET_LOST = 9;
    static constexpr int LABEL_NO_BET = 10;
    static constexpr int COUNT_UP_STEP = 7;  // coins added to the shown number per frame, at least
    // A count takes no longer than this (seconds): a large sum climbs in bigger steps. With the
    // coin animations' fixed second before each count and the pause between them, the results
    // show their whole sum within 1.5 s, or 4 s when a bet was won too.
    static constexpr float COUNT_UP_SECONDS = 0.5f;

    static constexpr std::array<int, 4> betLossPerCent{2, 0, 0, 0};

    // Coins the bet pays back: betLossPerCent[grade] x stake. A grade without an entry (an online
    // place past the table) or a negative stake pays nothing.
    static int BetPayout(int grade, int stake);
    // The bet line's label: won when it paid, no bet when none was placed, else lost.
    static int BetLabel(int betResult, int stake);

    // Pays reward + bet + the coins picked up into GameManager::playerConis and stores it at once
    // (GameData::SaveConis). Settles the bet: GameManager::playerBetNum becomes 0, so neither a
    // restart nor the next race pays it again. Returns the new balance.
    static int PayRaceCoins(int reward, int betResult);

    // One frame of the count-up towards target = coins + shownReward: shows `current` and adds
    // `step` while below; once it reaches the target the target is shown, shownReward becomes the
    // target and the count is done. A count that starts at or past the target ends at once.
    struct CountUpFrame {
        int shown = 0;
        bool done = false;
    };
    static CountUpFrame CountUp(int coins, float& shownReward, int& current, int step = COUNT_UP_STEP);
    // The step of a frame `frameTime` seconds long that counts `coins` within COUNT_UP_SECONDS,
    // never below COUNT_UP_STEP.
    static int CountUpStep(int coins, float frameTime);
};
