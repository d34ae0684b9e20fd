#pragma once
#include <array>
#include <string>

#include "race/Grading.h"

// What the pause menu shows of the race's goals: per grade the reward and the requirement, the
// mode's title and the laps line. The requirements are the ones shown to the player (the display
// tables of GameManager for a career race), not the grading tables.
struct PauseInfo {
    // Title textures are ordered normal, knockout, time trial, survival.
    static constexpr int TITLE_NORMAL = 0;
    static constexpr int TITLE_KNOCKOUT = 1;
    static constexpr int TITLE_TIME_TRIAL = 2;
    static constexpr int TITLE_SURVIVAL = 3;

    std::array<float, 3> rewardstr{0, 0, 0};
    std::array<float, 3> requirestr{0, 0, 0};
    std::array<std::string, 3> rewardText;   // "$" + reward
    std::array<std::string, 3> requireText;  // empty online: the menu leaves them as they are
    int title = -1;                          // -1: leave the title as it is
    bool showLaps = false;
    bool lapsKnown = false;                  // whether the laps line is touched at all
    int laps = 0;

    static PauseInfo Make(const Grading::Race& race, int raceLapCount);
    // Floats as the menu writes them: up to 7 significant digits, no trailing zeros ("73.5", "4750").
    static std::string FloatText(float value);
};
