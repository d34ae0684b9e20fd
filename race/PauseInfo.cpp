/*
 * Builds the pause menu's goals in two steps, numbers first and texts second. The first step picks
 * rewards and requirements by race type, and a quick race then replaces the requirements according
 * to its mode. The second step goes by mode alone and adds title, laps line and units. Nothing is
 * kept between calls, and a field left at its default tells the menu to leave that part alone.
 */
#include "race/PauseInfo.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "race/TimeText.h"

std::string PauseInfo::FloatText(float value) {
    // NaN and infinity would otherwise print as words.
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

namespace {

// Keeps the index inside the per-level tables: -1 reads row 0, LEVEL_COUNT reads the last row.
int DisplayLevel(int level) {
    if (level < 0) return 0;
    if (level >= Grading::LEVEL_COUNT) return Grading::LEVEL_COUNT - 1;
    return level;
}

}  // namespace

PauseInfo PauseInfo::Make(const Grading::Race& race, int raceLapCount) {
    using Mode = GameMode::Mode;
    PauseInfo info;
    const int level = DisplayLevel(race.level);
    if (race.modeType == GameManager::MODETYPE::QUICKRACE) {
        for (int k = 0; k < 3; ++k) {
            info.rewardstr[k] = static_cast<float>(Grading::quickReward[k]);
            info.requirestr[k] = GameManager::LevelThirdGradeRequire[level][k];
        }
        // The table row read above survives only in the online mode; the other modes listed
        // overwrite it.
        switch (race.mode) {
        case Mode::NORMAL_MATCH:
        case Mode::KONCKOUT_MATCH:
            info.requirestr = {1, 2, 3};
            break;
        case Mode::TIME_TRIAL:
            for (int k = 0; k < 3; ++k)
                info.requirestr[k] = Grading::QuickRaceRequire(race.trackNum, Grading::QUICK_BEST_LAP, race.level) *
                                     Grading::quickAddFactor[k];
            break;
        case Mode::SURVIVAL_MATCH:
            for (int k = 0; k < 3; ++k)
                info.requirestr[k] = Grading::QuickRaceRequire(race.trackNum, Grading::QUICK_DISTANCE, race.level) *
                                     Grading::quickReduceFactor[k];
            break;
        case Mode::ONLINE_MATCH:
            break;
        }
    } else {
        info.rewardstr = GameManager::LevelThirdGradereward[level];
        info.requirestr = GameManager::LevelThirdGradeRequire[level];
    }
    for (int k = 0; k < 3; ++k) info.rewardText[k] = "$" + FloatText(info.rewardstr[k]);

    switch (race.mode) {
    case Mode::NORMAL_MATCH:
        info.title = TITLE_NORMAL;
        info.lapsKnown = info.showLaps = true;
        info.laps = raceLapCount;
        for (int k = 0; k < 3; ++k) info.requireText[k] = "r:" + FloatText(info.requirestr[k]);
        break;
    case Mode::TIME_TRIAL:
        info.title = TITLE_TIME_TRIAL;
        info.lapsKnown = info.showLaps = true;
        info.laps = raceLapCount;
        for (int k = 0; k < 3; ++k) info.requireText[k] = TimeText::StyleMark(info.requirestr[k]);
        break;
    case Mode::KONCKOUT_MATCH:
        info.title = TITLE_KNOCKOUT;
        // With showLaps left false, the laps line is still touched, but as one that is not to be
        // shown.
        info.lapsKnown = true;
        for (int k = 0; k < 3; ++k) info.requireText[k] = "r:" + FloatText(info.requirestr[k]);
        break;
    case Mode::SURVIVAL_MATCH:
        info.title = TITLE_SURVIVAL;
        info.lapsKnown = true;
        for (int k = 0; k < 3; ++k) info.requireText[k] = FloatText(info.requirestr[k]) + "m";
        break;
    case Mode::ONLINE_MATCH:
        // Online keeps title -1 and empty requirement texts, though the reward texts above are
        // filled.
        break;
    }
    return info;
}
