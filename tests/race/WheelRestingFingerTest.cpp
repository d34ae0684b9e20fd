// A finger (or the held mouse) already resting on the steering wheel when the controls start to
// read, at the GO of the countdown or at a resume, steers as soon as it moves: a race as content
// builds it, on the real loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "race/UserControlInput.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/PlayScript.h"

using Mode = GameMode::Mode;
using State = GameScenceState::GameState;
using engine::Vector2;

namespace {

UserControlInput* Controls() { return GameScenceState::UserControlInputScriptsStatic.get(); }

std::string Touch(int frame, Vector2 p) {
    return std::to_string(frame) + " touch 0 " + std::to_string(static_cast<int>(p.x)) + " " +
           std::to_string(static_cast<int>(p.y)) + "\n";
}

}  // namespace

TEST(WheelRestingFingerTest, AFingerOnTheWheelBeforeTheControlsReadSteersWhenItMoves) {
    enum class When { Countdown, Pause };
    struct Case {
        When when;
        const char* what;
    };
    const Case cases[] = {{When::Countdown, "put down during the countdown"},
                          {When::Pause, "held through a pause and a resume"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        racetest::PlayedRace race(racetest::Quick(Mode::TIME_TRIAL), 800, 480, false,
                                  static_cast<int>(GameManager::ControlType::STEER_MAN_ACC));
        const Vector2 grab(154.0f, 80.0f);  // above the centre of the wheel at (154, 17.5)
        if (c.when == When::Countdown) {
            for (int i = 0; i < 60 * 60 && GameScenceState::GetCurrentState() != State::GAME_READGO_ANIMATION_STATE; ++i)
                race.world().Step(1);
            ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);
            testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Touch(0, grab));
            ASSERT_TRUE(race.ToPlay());
        } else {
            ASSERT_TRUE(race.ToPlay());
            testsupport::PlayScriptFrom(engine::Time::frameCount() + 1,
                                        Touch(0, grab) + "5 key Escape down\n7 key Escape up\n20 key Escape down\n22 key Escape up\n");
            race.world().Step(10);
            ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
            race.world().Step(20);
            ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
        }
        race.world().Step(3);
        UserControlInput* input = Controls();
        ASSERT_TRUE(input);
        // The finger has been down all along; now it slides over the top to the right.
        std::string script;
        for (int f = 0; f <= 10; ++f) script += Touch(f, grab + Vector2(8.0f * f, -3.0f * f));
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, script);
        race.world().Step(12);
        EXPECT_EQ(input->touchId, 0) << "the resting finger holds the wheel";
        EXPECT_GT(input->carSteer, 0.1f) << "the wheel does not answer the finger";
        engine::Input::Reset();
    }
}

// Let go, the wheel springs back and the car steers straight: no small steer is left over from the
// input's dead band, whichever way and how far it was turned.
TEST(WheelRestingFingerTest, AReleasedWheelSteersStraightOnceItIsBack) {
    for (const float dx : {80.0f, -80.0f, 40.0f, 30.0f, -60.0f}) {
        SCOPED_TRACE(dx);
        racetest::PlayedRace race(racetest::Quick(Mode::TIME_TRIAL), 800, 480, false,
                                  static_cast<int>(GameManager::ControlType::STEER_AUTO_ACC));
        ASSERT_TRUE(race.ToPlay());
        race.world().Step(3);
        UserControlInput* input = Controls();
        ASSERT_TRUE(input);
        const Vector2 grab(154.0f, 80.0f);
        std::string script = Touch(0, grab);
        for (int f = 1; f <= 10; ++f) script += Touch(f, grab + Vector2(dx * f / 10.0f, -std::fabs(dx) * f / 40.0f));
        script += "12 lift 0\n";
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, script);
        race.world().Step(11);
        EXPECT_GT(std::fabs(input->carSteer), 0.02f) << "the wheel did not turn";
        race.world().StepSeconds(2.0);
        EXPECT_EQ(input->touchId, -1);
        EXPECT_EQ(input->carSteer, 0.0f) << "a released wheel still steers";
        engine::Input::Reset();
    }
}
