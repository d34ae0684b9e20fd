#pragma once

// Race mode of the current or prepared race.
class GameMode {
public:
    enum class Mode {
        NORMAL_MATCH = 0,   // race over laps
        TIME_TRIAL = 1,     // best lap counts, alone on the track
        KONCKOUT_MATCH = 2, // the last car drops out at intervals
        SURVIVAL_MATCH = 3, // reach checkpoints that add time; distance counts
        ONLINE_MATCH = 4,
    };

    static inline Mode currentGameMode = Mode::NORMAL_MATCH;

    static void SetGameMode(Mode mode) { currentGameMode = mode; }
    static Mode GetGameMode() { return currentGameMode; }
};
