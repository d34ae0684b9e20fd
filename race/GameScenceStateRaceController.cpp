/*
 * Passes the leaving and entering of a state on to the scene's race controller, and does nothing
 * when none is set.
 */
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"

// The race controller's leave and enter reactions.
void GameScenceState::QuitRaceControllerState(GameState state) {
    if (CarGameLogic* logic = carGameLogicSciptsStatic.get()) logic->QuitGameState(state);
}

void GameScenceState::EnterRaceControllerState(GameState state) {
    if (CarGameLogic* logic = carGameLogicSciptsStatic.get()) logic->EnterGameState(state);
}
