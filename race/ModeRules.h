#pragma once
#include <array>
#include <vector>

// The finish rules of the race modes as plain arithmetic; CarGameLogic applies them to the cars.
namespace ModeRules {

// A car has run its laps.
inline bool HasFinished(int currentLap, int raceLapCount) { return currentLap >= raceLapCount; }

// Waypoint bonus of a car that finishes at rank `rank`: an earlier finisher keeps its lead over
// everyone still racing and over later finishers.
inline int FinishBonusPoint(int currentPoint, int numPlayers, int rank) { return currentPoint + numPlayers - rank; }

// Online: the race ends for a peer whose car still races once at most one car has not finished
// (with four, when the third crosses; with two, when the first does). A peer whose car crossed
// ends its race once it knows where every other car stood at that moment.
inline bool OnlineRaceEnds(int finished, int numPlayers) { return finished >= numPlayers - 1; }

// Online: seconds a peer whose car crossed waits for the others' finishes before its results.
inline constexpr float ONLINE_FINISH_WAIT = 3.0f;

// Online: whether another car's standing at the local car's crossing (host time `crossed`) is
// known: its finish is in, its player left, or its newest record, stamped at or after that
// moment, still shows it short of the line.
inline bool OnlineStandingKnown(bool finished, bool left, bool hasRecord, double recordTime, int recordLap,
                                double crossed, int raceLapCount) {
    return finished || left || (hasRecord && recordTime >= crossed && recordLap < raceLapCount);
}

// Time trial: on a new lap count, closes lap `previous` (if any) and restarts the lap clock.
// The first report of a run (previous -1) only starts the clock. The lap list grows as needed.
void RecordLap(int previous, int currentLap, float now, float& lapStartTime, std::vector<float>& lapsTime,
               float& bestTime);

// Knockout period after `eliminations` eliminations (the last entry repeats past the table).
float KnockoutPeriod(const std::array<float, 8>& periods, int eliminations);

// The knockout clock ran out this frame.
inline bool KnockoutPeriodOver(float remainTime) { return remainTime <= 0; }
// The survival clock ran out this frame.
inline bool SurvivalTimeOver(float remainTime) { return remainTime < 0; }

enum class KnockoutOutcome {
    EliminateLast,  // the last car drops out; the race goes on (or the player is left alone and wins)
    PlayerOut,      // the player is last (or alone): the race ends on the player's rank
};
// `lastCarId` is the car in the last ranked slot; car 0 is the player.
inline KnockoutOutcome DecideKnockout(int lastCarId, int numPlayers) {
    return lastCarId != 0 && numPlayers - 1 != 0 ? KnockoutOutcome::EliminateLast : KnockoutOutcome::PlayerOut;
}

// The gates' speeds as first set (50 m/s, +15 a topic, growing by 25 and then 90% of that per
// gate) ask more than any of our cars holds over a lap: the starting car averages about 48 m/s,
// the fastest about 86 m/s against the last topic's opening 95. Scaled to our cars, so that each
// topic's distances are within reach of the car a player has by then. The scale is the largest
// (in steps of 0.025) at which the starting car without upgrades, held to a player's speed caps,
// still passes the first survival level (level 3) at a first try on more than nine in ten menu
// timings (93% of 96): the first levels must be passable without the shop. At 0.55 it fails one
// in two; the later survival levels are easier for the cars a player has by then.
inline constexpr float SURVIVAL_SPEED_SCALE = 0.525f;

// Survival speed (distance units per second) when play begins.
inline float SurvivalStartSpeed(bool quickRace, int currentPass, int currentSelectLevel) {
    return SURVIVAL_SPEED_SCALE * (quickRace ? currentSelectLevel * 3.0f + 50.0f : currentPass * 15.0f + 50.0f);
}
// Growth of the survival speed at the first gate.
inline float SurvivalStartAccSpeed() { return SURVIVAL_SPEED_SCALE * 25.0f; }

// Distance driven in survival after a frame: the forward speed counts unless the car drives
// the wrong way, and the total never drops below 0.
float AdvanceSurvivalDistance(float driven, float forwardSpeed, float dt, bool wrongWay);

}  // namespace ModeRules
