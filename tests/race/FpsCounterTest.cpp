/*
 * Runs the frame-rate check on a headless world whose clock advances by a chosen step, so the
 * measured rate is exact and four seconds of play pass at once. FpsRace puts the race into play
 * and adds the counter along with a watcher that counts entries into the tips state. The tests
 * step the world past the window and then read the watcher, the counter's rate, its object's
 * active flag and the saved tips flag. Game mode and race state are static, so they are set before
 * the counter is created.
 */
#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/GameMode.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "race/FpsCounter.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ParamName.h"

using State = GameScenceState::GameState;
using engine::GameObject;

namespace {

// Counts the frames on which the race has newly entered the performance-tips state.
class TipsWatch : public engine::Behaviour {
public:
    int entries = 0;

protected:
    // Counts the change into the state, not the frames spent in it: a dialog that stays up for 100
    // frames still adds one.
    void Update() override {
        const State now = GameScenceState::GetCurrentState();
        if (now == State::GAME_PERFORMANCE_TIPS_STATE && last_ != now) ++entries;
        last_ = now;
    }

private:
    State last_ = State::GAME_PLAY_STATE;
};

// The check switched on in play, as the race controller does a second into play.
struct FpsRace {
    // The world must exist before any object is created, and it does, since members are
    // initialised before the constructor body runs.
    explicit FpsRace(double frameStep, GameMode::Mode mode = GameMode::Mode::NORMAL_MATCH) : world(frameStep) {
        GameMode::SetGameMode(mode);
        GameScenceState::currentState = State::GAME_PLAY_STATE;
        GameScenceState::prevousState = State::GAME_READGO_ANIMATION_STATE;
        GameObject& g = GameObject::Create("FpsCounter");
        counter = &g.AddComponent<FpsCounter>();
        object = &g;
        watch = &GameObject::Create("Watch").AddComponent<TipsWatch>();
    }
    // The mode is static and would outlast the test; without this the online case would leave its
    // mode to whichever test runs next.
    ~FpsRace() { GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH); }

    testsupport::HeadlessWorld world;
    // These pointers own nothing: the objects live in the world above and are gone once it is.
    FpsCounter* counter = nullptr;
    GameObject* object = nullptr;
    TipsWatch* watch = nullptr;
};

// One frame time in seconds, how many dialogs it should raise, and the rate the counter should
// report.
struct WindowCase {
    double frameStep;
    int dialogs;
    float fps;
};

}  // namespace

class FpsWindowTest : public ::testing::TestWithParam<WindowCase> {};

// Six seconds hold one full window. The cases at 50.5 and 49.5 ms give 19.8 and 20.2 frames a
// second, close on either side of the limit.
TEST_P(FpsWindowTest, OneWindowDecidesOnceAndTheCheckNeverRunsAgain) {
    const WindowCase c = GetParam();
    FpsRace race(c.frameStep);
    race.world.StepSeconds(6.0);
    EXPECT_EQ(race.watch->entries, c.dialogs);
    EXPECT_NEAR(race.counter->fps, c.fps, 0.05f);
    EXPECT_FALSE(race.object->activeSelf());
    // The flag is set whether or not the dialog came up, so a fast device uses up its check too.
    EXPECT_TRUE(GameData::ReadFpsTips());

    // The player answers the dialog (back to play), and the race goes on.
    if (GameScenceState::GetCurrentState() == State::GAME_PERFORMANCE_TIPS_STATE) GameScenceState::ReturnCurrentState();
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    // Ten more seconds would fit two further windows, so a counter that was still running would
    // raise a second dialog on the slow cases.
    race.world.StepSeconds(10.0);
    EXPECT_EQ(race.watch->entries, c.dialogs);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FpsWindowTest,
                         ::testing::Values(WindowCase{0.060, 1, 1.0f / 0.060f},  // about 16.7 a second: slow
                                           WindowCase{0.040, 0, 25.0f},          // 25 a second: fine
                                           WindowCase{0.0505, 1, 1.0f / 0.0505f},  // just under 20: slow
                                           WindowCase{0.0495, 0, 1.0f / 0.0495f}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return "FramesOf" + testsupport::ParamName(info.param.frameStep) + "s";
                         });

TEST(FpsCounterTest, APauseRestartsTheWindowFromZero) {
    FpsRace race(0.060);
    race.world.Step(66);  // the first frame has no frame time; 65 frames of 60 ms are 3.9 s
    ASSERT_TRUE(race.object->activeSelf());
    GameScenceState::SetCurrentState(State::GAME_PAUSE_STATE);
    race.world.Step(30);
    GameScenceState::ReturnCurrentState();
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);

    // Had the 3.9 s from before the pause been kept, two of these frames would have closed the
    // window at 4.02 s.
    race.world.Step(66);  // 3.96 s of play since the resume
    EXPECT_EQ(race.watch->entries, 0);
    EXPECT_TRUE(race.object->activeSelf());
    EXPECT_FALSE(GameData::ReadFpsTips());
    race.world.Step(2);  // past 4 s
    EXPECT_EQ(race.watch->entries, 1);
    EXPECT_FALSE(race.object->activeSelf());
}

TEST(FpsCounterTest, FramesWithoutTimeAreSkippedInsteadOfCountingAsEndlesslyFast) {
    FpsRace race(0.060);
    for (int i = 0; i < 80; ++i) {
        // A zero step makes a frame in which no time passes. Counting those frames would give 160
        // in 4.8 s, about 33 a second, and the slow race would pass as fast.
        race.world.clock().step = 0.0;
        race.world.Step();
        race.world.clock().step = 0.060;
        race.world.Step();
    }
    EXPECT_EQ(race.watch->entries, 1);
    EXPECT_NEAR(race.counter->fps, 1.0f / 0.060f, 0.05f);
}

TEST(FpsCounterTest, AnOnlineRaceMeasuresNothing) {
    FpsRace race(0.060, GameMode::Mode::ONLINE_MATCH);
    race.world.StepSeconds(8.0);
    EXPECT_FALSE(race.object->activeSelf());
    EXPECT_EQ(race.watch->entries, 0);
    // Switching off here leaves the saved flag unset, unlike a finished measurement.
    EXPECT_FALSE(GameData::ReadFpsTips());
}
