#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

class CarGameLogic;
class UserControlInput;

// The one race state of the current track scene, and the only way to change it. The state is
// static so that every script can poll it without a reference; it outlives the scene.
class GameScenceState : public engine::Behaviour {
public:
    enum class GameState {
        GAME_PAUSE_STATE = 0,               // left by ReturnCurrentState (resume)
        GAME_OPTIONS_STATE = 1,             // never entered
        GAME_START_ANIMATION_STATE = 2,     // left when the intro clip ends (to 5), or online to 6
        GAME_PERFORMANCE_TIPS_STATE = 3,    // left by the frame-rate dialog (back to 8, or to 0)
        GAME_LOOK_SCENCE_STATE = 4,         // never entered
        GAME_LOOK_ALL_CAR_STATE = 5,        // left after the last grid shot (to 6)
        GAME_READGO_ANIMATION_STATE = 6,    // left when the countdown ends (to 8) or on pause
        GAME_PLAYER_CRASH_STATE = 7,        // left by the reset routine's ReturnState (to 8)
        GAME_PLAY_STATE = 8,                // left on a crash, pause, slow frames or the finish
        GAME_FINISH_STATE = 9,              // left on a tap (to 10)
        GAME_SHOW_FINISH_RESULT_STATE = 10, // left only by leaving the scene
    };

    static inline engine::Ref<CarGameLogic> carGameLogicSciptsStatic;
    static inline engine::Ref<UserControlInput> UserControlInputScriptsStatic;
    // Scene data: the race controller and the player controls of this track scene.
    engine::Ref<CarGameLogic> carGameLogicScipts;
    engine::Ref<UserControlInput> UserControlInputScripts;
    static inline GameState currentState = GameState::GAME_START_ANIMATION_STATE;
    static inline GameState prevousState = GameState::GAME_START_ANIMATION_STATE;
    static inline engine::Ref<GameScenceState> GameScenceStateScript;

    static GameState GetCurrentState() { return currentState; }
    // The full change: the race controller leaves the old state and enters the new one, then the
    // controls hear of it; the receivers still see the old state as current.
    static void SetCurrentState(GameState state);
    // Back to the remembered state (end of a pause or a dialog); only the controls are told.
    static void ReturnCurrentState();
    // A silent change (the crash reset's return to play); nobody is told.
    static void ReturnState(GameState state);

    void Init();
    void InitState();

protected:
    void Awake() override;

private:
    // The race controller's reactions; see GameScenceStateRaceController.cpp.
    static void QuitRaceControllerState(GameState state);
    static void EnterRaceControllerState(GameState state);
};
