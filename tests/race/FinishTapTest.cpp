// The finish summary of a race as content builds it, left with a tap of the mouse (finger 0) or a
// finger, on the real loop.
#include <gtest/gtest.h>

#include <string>

#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/runtime/Scene.h"
#include "ui/MySingleTouchPointButton.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/PlayScript.h"

using Mode = GameMode::Mode;
using State = GameScenceState::GameState;

namespace {

std::string At(int frame, const std::string& command) { return std::to_string(frame) + " " + command + "\n"; }

engine::Vector2 DrawnCentre(const engine::GameObject* object) {
    for (const auto& item : engine::DrawnQuery::Under(object))
        if (item.screenRect.width > 0.0f) return item.screenRect.center();
    return engine::Vector2(-1.0f, -1.0f);
}

}  // namespace

// A finger or the mouse held since the race (on a pedal, the wheel, the brake half) is no tap:
// the summary stays until the player taps again.
TEST(FinishTapTest, AFingerHeldOverTheFinishLineLeavesTheSummaryUp) {
    struct Case {
        int controlType;
        int x, y;  // where the finger rests, 800 x 480
        const char* what;
    };
    const Case cases[] = {
        {0, 100, 100, "the brake half of the tilt scheme"},
        {3, 732, 48, "the throttle pedal"},
        {3, 154, 80, "the wheel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH), 800, 480, false, c.controlType);
        ASSERT_TRUE(race.ToPlay());
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1,
                                    At(0, "touch 1 " + std::to_string(c.x) + " " + std::to_string(c.y)) +
                                        At(60, "touch 1 " + std::to_string(c.x + 1) + " " + std::to_string(c.y)) +
                                        At(100, "touch 0 400 300") + At(103, "lift 0") + At(110, "lift 1"));
        race.world().Step(20);
        race.logic()->FinshRace();  // the finish rule is met with the finger still down
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
        race.world().Step(60);
        EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE) << "the summary went without a tap";
        race.world().Step(25);  // a new finger taps
        EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE);
        engine::Input::Reset();
    }
}

// The tap that leaves the summary is spent there: landing where a results button appears does not
// also press it.
TEST(FinishTapTest, TheTapThatLeavesTheSummaryPressesNoResultsButton) {
    // Where the results' restart button is drawn, from a race whose results are up.
    engine::Vector2 restart(-1.0f, -1.0f);
    std::string scene;
    {
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH), 800, 480, false, 0);
        ASSERT_TRUE(race.ToPlay());
        race.world().Step(10);
        race.logic()->FinshRace();
        race.world().Step(2);
        GameScenceState::SetCurrentState(State::GAME_SHOW_FINISH_RESULT_STATE);
        race.world().Step(2);
        ASSERT_TRUE(race.logic()->ReStartBtn);
        restart = DrawnCentre(&race.logic()->ReStartBtn->gameObject());
        scene = engine::SceneManager::activeSceneName();
    }
    ASSERT_GT(restart.x, 0.0f) << "no restart button drawn on the results";

    racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH), 800, 480, false, 0);
    ASSERT_TRUE(race.ToPlay());
    race.world().Step(10);
    race.logic()->FinshRace();
    race.world().Step(30);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
    const std::string touch =
        "touch 0 " + std::to_string(static_cast<int>(restart.x)) + " " + std::to_string(static_cast<int>(restart.y));
    testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, At(0, touch) + At(3, "lift 0"));
    race.world().Step(5);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE);
    race.world().StepSeconds(2.0);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), scene) << "the race was restarted";
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE);
    engine::Input::Reset();
}

// The keys and the pad's buttons go on from the summary as a tap does, each as a new press: a key
// or button held over the line (nitro on Space or south) leaves the summary up.
TEST(FinishTapTest, KeysAndPadButtonsGoOnFromTheSummaryAsANewPress) {
    struct Case {
        const char* hold;     // held since the race, over the finish line
        const char* release;  // its release
        const char* press;    // the new press
        const char* lift;
    };
    const Case cases[] = {
        {"key Space down", "key Space up", "key Space down", "key Space up"},
        {"key Space down", "key Space up", "key Return down", "key Return up"},
        {"key Space down", "key Space up", "key Escape down", "key Escape up"},
        {"pad button south down", "pad button south up", "pad button south down", "pad button south up"},
        {"pad button south down", "pad button south up", "pad button east down", "pad button east up"},
        {"pad button south down", "pad button south up", "pad button start down", "pad button start up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH), 800, 480, false, 0);
        ASSERT_TRUE(race.ToPlay());
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1,
                                    At(0, "pad connect") + At(0, c.hold) + At(80, c.release) + At(100, c.press) +
                                        At(103, c.lift));
        race.world().Step(20);
        race.logic()->FinshRace();  // over the line with the key held
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
        race.world().Step(75);
        EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE) << "a held key went on";
        race.world().Step(10);
        EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE) << "the new press did not go on";
        engine::Input::Reset();
    }
}

// With the keyboard alone, or the pad alone, a player skips the intro, races, goes on from the
// summary and from the results to the menu.
TEST(FinishTapTest, AKeyboardOrPadPlayerGoesOnFromTheIntroAndTheResultsToTheMenu) {
    struct Case {
        const char* name;
        const char* down;
        const char* up;
    };
    const Case cases[] = {{"Return", "key Return down", "key Return up"},
                          {"Space", "key Space down", "key Space up"},
                          {"pad south", "pad button south down", "pad button south up"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH), 800, 480, false, 0);
        int frames = 0;
        while (GameScenceState::GetCurrentState() != State::GAME_START_ANIMATION_STATE || !race.logic() ||
               !race.logic()->FastGo || !race.logic()->FastGo->activeInHierarchy()) {
            race.world().Step(1);
            ASSERT_LT(++frames, 600) << "no intro";
        }
        race.world().Step(10);
        const auto press = [&] {
            testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, At(0, "pad connect") + At(0, c.down) + At(3, c.up));
        };
        press();
        race.world().Step(5);
        EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_LOOK_ALL_CAR_STATE) << "the intro was not skipped";
        ASSERT_TRUE(race.ToPlay());
        race.world().Step(10);
        race.logic()->FinshRace();
        race.world().Step(30);
        press();
        race.world().Step(5);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE);
        race.world().Step(30);
        press();
        bool menu = false;
        for (int i = 0; i < 240 && !menu; ++i) {
            race.world().Step(1);
            menu = engine::SceneManager::activeSceneName() == Scenes::kMainMenu;
        }
        EXPECT_TRUE(menu) << "the results did not go on to the menu";
        EXPECT_EQ(GameManager::mainMenuState, 2) << "continue leads a quick race back to the quick-race screen";
        engine::Input::Reset();
    }
}
