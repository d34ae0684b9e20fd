#pragma once
#include "engine/json/Json.h"

class CarGameLogic;

// The "race" object of the run report: what the last race scene did, kept beyond its scene.
namespace RaceReport {

// A race scene started: forgets the previous race and notes the coins held now.
void Begin();
// A car reported lap `lap` at game time `now` (keeps every car's lap clock and best lap).
void NoteLap(int carId, int lap, float now);
// A car finished its race (or was retired as the winner) or was knocked out.
void NoteFinished(int carId, float now);
void NoteEliminated(int carId, float now);
// The results appeared at game time `now`.
void ResultShown(float now);
// Takes the race controller's current numbers.
void Update(const CarGameLogic& logic);

bool HasRace();
// {"mode", "track", "reversed", "laps", "state", "cars": [...], "reward", "bet", "pickUpCoins",
// "coinsBefore", "coins", "grade", "levelUnlock", "topicUnlock"}; numbers and booleans only.
engine::Json Report();
// A headless race run may end: the results have been shown for at least one second.
bool RunFinished(float now);
// The results are up and their coin count has ended (the picture a player is left with).
bool ResultCounted();

}  // namespace RaceReport
