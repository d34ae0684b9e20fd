#include "race/GameScenceState.h"

// The race controller's leave and enter reactions. The race controller is not part of this
// build yet; until it is, a state change reaches the controls only.
void GameScenceState::QuitRaceControllerState(GameState) {}
void GameScenceState::EnterRaceControllerState(GameState) {}
