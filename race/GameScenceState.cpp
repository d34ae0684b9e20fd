#include "race/GameScenceState.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Assert.h"
#include "race/UserControlInput.h"

using State = GameScenceState::GameState;

void GameScenceState::Awake() {
    // A second instance (a scene built while the previous one's object is still alive) removes
    // itself but still refreshes the statics from its own scene data.
    if (GameScenceStateScript && GameScenceStateScript.get() != this) engine::Destroy(&gameObject());
    else GameScenceStateScript = this;
    Init();
}

void GameScenceState::Init() {
    currentState = State::GAME_START_ANIMATION_STATE;
    carGameLogicSciptsStatic = carGameLogicScipts;
    UserControlInputScriptsStatic = UserControlInputScripts;
}

void GameScenceState::InitState() {
    currentState = State::GAME_START_ANIMATION_STATE;
    prevousState = State::GAME_START_ANIMATION_STATE;
}

void GameScenceState::SetCurrentState(GameState state) {
    // Nothing in the race leads into these two.
    TORVANE_ASSERT(state != State::GAME_OPTIONS_STATE && state != State::GAME_LOOK_SCENCE_STATE);
    // A second pause request must not pause the sounds again or open a second menu.
    if (state == State::GAME_PAUSE_STATE && currentState == State::GAME_PAUSE_STATE) return;
    const GameState old = currentState;
    QuitRaceControllerState(old);
    EnterRaceControllerState(state);
    if (UserControlInput* controls = UserControlInputScriptsStatic.get()) controls->EnterGameState(state);
    // The frame-rate dialog is a detour: resuming after it goes back to what came before it.
    if (old != State::GAME_PERFORMANCE_TIPS_STATE) prevousState = old;
    currentState = state;
}

void GameScenceState::ReturnCurrentState() {
    if (UserControlInput* controls = UserControlInputScriptsStatic.get()) controls->ReturnGameState(prevousState);
    currentState = prevousState;
}

void GameScenceState::ReturnState(GameState state) {
    prevousState = currentState;
    currentState = state;
}
