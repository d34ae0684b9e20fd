// The window sent to the background pauses a race: the SDL window events on the real race.
#include <gtest/gtest.h>

#ifdef TORVANE_WINDOW
#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInput.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/SdlEvents.h"

using State = GameScenceState::GameState;

using testsupport::PushWindowEvent;

TEST(BackgroundPauseTest, LosingTheFocusOrMinimisingPausesTheRaceOnce) {
    struct Case {
        const char* name;
        std::vector<Uint8> away, back;
    };
    const Case cases[] = {
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_RESTORED}},
        {"minimised, which also takes the focus", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED},
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        {
            racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH));
            ASSERT_TRUE(race.ToPlay());
            engine::Input::SetBackend(std::make_unique<engine::SdlInputBackend>());
            race.world().Step(30);
            ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
            for (Uint8 e : c.away) PushWindowEvent(e);
            race.world().Step(2);
            EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
            // Coming back leaves the pause menu up: the player resumes.
            for (Uint8 e : c.back) PushWindowEvent(e);
            race.world().Step(2);
            EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
            race.logic()->ResumeButtonUIOnClick();
            race.world().Step(2);
            EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE) << "one resume returns to play";
        }
        engine::Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}
#endif
