// The control schemes of a race as content builds them, worked with finger 0 (the desktop's mouse)
// and read back through what the interface camera and the screen layer draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/ScreenImage.h"
#include "race/UserControlInput.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/DrawnView.h"
#include "tests/support/PlayScript.h"

using Mode = GameMode::Mode;
using engine::Vector2;

namespace {

// The pointer comes from a static that follows the scene, so each test asks again after building
// its own race and checks for null before using it.
UserControlInput* Controls() { return GameScenceState::UserControlInputScriptsStatic.get(); }

using testsupport::Centre;
using testsupport::Drawn;
using testsupport::PictureTurn;
using testsupport::Touch;

}  // namespace

// The parameter is the control type handed to PlayedRace; the two types run here both steer with
// the wheel.
class WheelSchemes : public ::testing::TestWithParam<int> {};

TEST_P(WheelSchemes, MouseGrabsTheDrawnWheelAndTurnsItsPicture) {
    for (const auto& size : {Vector2(800, 480), Vector2(1600, 960)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)));
        // Both windows are 5:3, so one factor k scales both axes. At 1600 wide k is 2, which puts
        // the expected centre at (308, 35), give or take 4 pixels.
        racetest::PlayedRace race(racetest::Quick(Mode::TIME_TRIAL), static_cast<int>(size.x), static_cast<int>(size.y), false,
                                  GetParam());
        ASSERT_TRUE(race.ToPlay());
        race.world().Step(2);
        UserControlInput* input = Controls();
        ASSERT_TRUE(input && input->SteerWheel);
        const engine::DrawnItem* wheel = Drawn(input->SteerWheel.get());
        ASSERT_TRUE(wheel) << "the interface camera draws no wheel";
        ASSERT_EQ(wheel->camera.get(), race.uiCamera());
        const Vector2 centre = Centre(*wheel);
        const float k = size.x / 800.0f;
        EXPECT_NEAR(centre.x, 154.0f * k, 2.0f * k);
        EXPECT_NEAR(centre.y, 17.5f * k, 2.0f * k);
        // The controls measure a drag about center2dPosition. If it strayed from the drawn centre,
        // the same drag would turn the wheel by another angle than the player sees.
        EXPECT_NEAR(input->center2dPosition.x, centre.x, 1.0f) << "the centre the controls read is where it is drawn";
        EXPECT_NEAR(input->center2dPosition.y, centre.y, 1.0f);
        EXPECT_NEAR(PictureTurn(*wheel), 0.0f, 0.5f);

        // Grab left of the top, drag over the top to the right: a turn to the right.
        const Vector2 grab = centre + Vector2(-60, 40) * k;
        // Measured from the centre, in units of k, the finger goes from (-60, 40) in ten moves of
        // (6, 3.2) to (0, 72), straight above it. That sweeps about 56 degrees clockwise, inside
        // the 40 to 90.5 accepted below.
        std::string script = Touch(0, grab);
        for (int f = 1; f <= 10; ++f) script += Touch(f, grab + Vector2(6.0f * f, 3.2f * f) * k);
        script += "14 lift 0\n";
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, script);
        // Twelve steps play script frames 0 to 11, so the drag is complete and the finger still
        // rests on the wheel; the lift at frame 14 falls in the next batch of steps. Reading later
        // would catch the wheel already springing back.
        race.world().Step(12);
        wheel = Drawn(input->SteerWheel.get());
        ASSERT_TRUE(wheel);
        const float turned = PictureTurn(*wheel);
        EXPECT_GT(turned, 40.0f) << "the drawn wheel turns right with the drag";
        EXPECT_LT(turned, 90.5f);
        EXPECT_GT(input->carSteer, 0.1f);

        // Let go: it springs back to the centre.
        race.world().Step(120);
        wheel = Drawn(input->SteerWheel.get());
        ASSERT_TRUE(wheel);
        EXPECT_NEAR(PictureTurn(*wheel), 0.0f, 1.0f);
        EXPECT_NEAR(input->carSteer, 0.0f, 0.05f);  // within the dead band
        engine::Input::Reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Types, WheelSchemes, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "STEER_AUTO_ACC" : "STEER_MAN_ACC");
                         });

TEST(ControlSchemesDrawnTest, TiltSchemePedalButtonsAnswerTheMouse) {
    racetest::PlayedRace race(racetest::Quick(Mode::TIME_TRIAL), 800, 480, false, 1);
    ASSERT_TRUE(race.ToPlay());
    race.world().Step(2);
    UserControlInput* input = Controls();
    ASSERT_TRUE(input);
    struct Case {
        const char* name;
        engine::GameObject* button;
        // A pointer to member lets one loop read a different output flag for each button. The two
        // nitro buttons share both the flag and the pressed picture.
        bool UserControlInput::*output;
        std::shared_ptr<engine::Texture> pressed;
    };
    const Case cases[] = {
        {"brake", input->BrakeObj.get(), &UserControlInput::brakeKey, input->brakeActiveTexture},
        {"throttle", input->AcceleratorObj.get(), &UserControlInput::accelKey, input->accActiveTexture},
        {"left nitro", input->NitroObj.get(), &UserControlInput::carNitro, input->NitroActiveTexture},
        {"right nitro", input->NitroObj1.get(), &UserControlInput::carNitro, input->NitroActiveTexture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::DrawnItem* shown = Drawn(c.button);
        ASSERT_TRUE(shown) << "the button is not drawn";
        EXPECT_FALSE(input->*c.output);
        // The touch lands on script frame 0 and the lift on frame 3. The first two steps therefore
        // end with the finger down, and the four after them cover the release.
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Touch(0, shown->screenRect.center()) + "3 lift 0\n");
        race.world().Step(2);
        EXPECT_TRUE(input->*c.output);
        shown = Drawn(c.button);
        ASSERT_TRUE(shown);
        // Compares the texture objects themselves, so the pad has to be drawn with the very
        // picture the controls hold for the pressed look.
        EXPECT_EQ(shown->texture, c.pressed) << "drawn pressed";
        race.world().Step(4);
        EXPECT_FALSE(input->*c.output);
        engine::Input::Reset();
    }
}
