// The pause menu over the countdown, as the screen shows it.
#include <gtest/gtest.h>

#include "race/CountDown.h"
#include "tests/race/PlayedRace.h"

namespace {

using State = GameScenceState::GameState;

// The query covers the object's children too, so one drawn child is enough to count as drawn.
bool Drawn(const engine::GameObject* object) { return !engine::DrawnQuery::Under(object).empty(); }

TEST(PauseDrawnTest, TheCountdownHidesUnderThePauseMenuAndComesBackOnResume) {
    racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH));
    CarGameLogic* logic = nullptr;
    const engine::GameObject* countDown = nullptr;
    // Gives up after 3600 frames. The logic is fetched again on each one because it can be null
    // until the race has been built, and the countdown must be both in its state and on screen
    // before the pause is tested.
    for (int i = 0; i < 60 * 60; ++i) {
        race.world().Step(1);
        logic = race.logic();
        countDown = logic && logic->CountDown ? &logic->CountDown->gameObject() : nullptr;
        if (countDown && GameScenceState::GetCurrentState() == State::GAME_READGO_ANIMATION_STATE && Drawn(countDown))
            break;
    }
    ASSERT_TRUE(countDown && Drawn(countDown)) << "the countdown never showed";

    logic->GamePauseOnClick();
    // Each click is followed by stepped frames, since the query reports what a frame has drawn.
    race.world().Step(2);
    EXPECT_TRUE(Drawn(logic->PauseUI.get()));
    EXPECT_FALSE(Drawn(countDown)) << "the countdown draws over the pause menu";
    // Going into the options and back shows the pause panel a second time, which must not bring
    // the countdown back with it.
    logic->OptionsButtonUIOnClick();
    race.world().Step(2);
    logic->OptionsBackButtonUIOnClick();
    race.world().Step(2);
    EXPECT_FALSE(Drawn(countDown)) << "back from the options";

    logic->ResumeButtonUIOnClick();
    race.world().Step(1);
    EXPECT_FALSE(Drawn(logic->PauseUI.get()));
    EXPECT_TRUE(Drawn(countDown));
    // The resumed countdown must also run to its end and start play, within 600 frames.
    for (int i = 0; i < 60 * 10 && GameScenceState::GetCurrentState() != State::GAME_PLAY_STATE; ++i) race.world().Step(1);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
}

}  // namespace
