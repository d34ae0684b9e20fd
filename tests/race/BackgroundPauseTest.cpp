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
    // Both lists are pushed in the order written, which matters for the third row: its events swap
    // order between leaving and coming back.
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
        // SDL's event subsystem is started and shut down within one pass of the loop, so a row
        // cannot find events left over from the row before.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        {
            // The inner block destroys the race before the input backend is reset and the event
            // subsystem is shut down below.
            racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH));
            ASSERT_TRUE(race.ToPlay());
            // Set after ToPlay, so the race is already in play when SDL becomes the source of
            // input. The 30 quiet frames that follow must leave it in play, which ties the later
            // pause to the pushed events.
            engine::Input::SetBackend(std::make_unique<engine::SdlInputBackend>());
            race.world().Step(30);
            ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
            // No frame runs between the pushes, so the two events of the third row wait in the
            // queue together and the race has to turn them into a single pause.
            for (Uint8 e : c.away) PushWindowEvent(e);
            race.world().Step(2);
            EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
            // Coming back leaves the pause menu up: the player resumes.
            for (Uint8 e : c.back) PushWindowEvent(e);
            race.world().Step(2);
            EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
            // Called once on purpose: had the pair of events paused the race twice, it would still
            // be paused two frames later.
            race.logic()->ResumeButtonUIOnClick();
            race.world().Step(2);
            EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE) << "one resume returns to play";
        }
        engine::Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}
// Sent to the background during the intro or the grid tour, when the race cannot pause yet: the
// race pauses as soon as it can, before the countdown or play run with nobody at the controls.
TEST(BackgroundPauseTest, AWindowInTheBackgroundBeforePlayPausesWhenTheCountdownBegins) {
    for (const State away : {State::GAME_START_ANIMATION_STATE, State::GAME_LOOK_ALL_CAR_STATE}) {
        SCOPED_TRACE(static_cast<int>(away));
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        {
            racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH));
            engine::Input::SetBackend(std::make_unique<engine::SdlInputBackend>());
            int frames = 0;
            // Steps frame by frame so as to stop on the first frame of the wanted state. The
            // 3600th step fails the test, so a state that never comes cannot hang it.
            while (GameScenceState::GetCurrentState() != away) {
                race.world().Step(1);
                ASSERT_LT(++frames, 60 * 60);
            }
            race.world().Step(5);
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            // The flags sample the state after each frame, up to the first pause or 1800 frames.
            // counted needs the countdown to show for at least one frame before the pause, and
            // played must stay false.
            bool counted = false, played = false, paused = false;
            for (int i = 0; i < 60 * 30 && !paused; ++i) {
                race.world().Step(1);
                counted = counted || GameScenceState::GetCurrentState() == State::GAME_READGO_ANIMATION_STATE;
                played = played || GameScenceState::GetCurrentState() == State::GAME_PLAY_STATE;
                paused = GameScenceState::GetCurrentState() == State::GAME_PAUSE_STATE;
            }
            EXPECT_TRUE(counted);
            EXPECT_TRUE(paused) << "the countdown ran with the window in the background";
            EXPECT_FALSE(played);
            // The state before the pause tells what was interrupted: the countdown, not the intro
            // or the tour during which the focus was lost.
            EXPECT_EQ(GameScenceState::prevousState, State::GAME_READGO_ANIMATION_STATE) << "paused as the countdown began";
            race.world().StepSeconds(5.0);
            EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
            // Back, the player resumes: the countdown goes on to play, and no second pause comes.
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            race.world().Step(2);
            race.logic()->ResumeButtonUIOnClick();
            EXPECT_TRUE(race.ToPlay());
            // Half a second's worth of frames at 60 per second, so that a late second pause would
            // still show.
            race.world().Step(30);
            EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
        }
        engine::Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}
#endif
