// A race whose window is resized while it runs, as content builds it, read back through what the
// interface camera and the screen layer draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "race/CountDown.h"
#include "race/UserControlInput.h"
#include "ui/ImageEqualRatioScale.h"
#include "ui/ImageScale.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/DrawnView.h"
#include "tests/support/PlayScript.h"

using Mode = GameMode::Mode;
using engine::Vector2;
using State = GameScenceState::GameState;

namespace {

UserControlInput* Controls() { return GameScenceState::UserControlInputScriptsStatic.get(); }

using testsupport::Centre;
using testsupport::Drawn;
using testsupport::PictureTurn;
using testsupport::Touch;

}  // namespace

// The wheel moves with the window; a grab after the resize turns it around where it is drawn.
TEST(RaceResizeTest, TheWheelTurnsAroundItsNewPlaceAfterAResize) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1600, 960}, Case{1280, 720}}) {
        SCOPED_TRACE(std::to_string(c.w));
        racetest::PlayedRace race(racetest::Quick(Mode::TIME_TRIAL), 800, 480, false,
                                  static_cast<int>(GameManager::ControlType::STEER_MAN_ACC));
        ASSERT_TRUE(race.ToPlay());
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1,
                                    "0 resize " + std::to_string(c.w) + " " + std::to_string(c.h) + "\n");
        race.world().Step(4);
        ASSERT_EQ(engine::Screen::width(), c.w);
        UserControlInput* input = Controls();
        ASSERT_TRUE(input && input->SteerWheel);
        const engine::DrawnItem* wheel = Drawn(input->SteerWheel.get());
        ASSERT_TRUE(wheel) << "the interface camera draws no wheel";
        const Vector2 centre = Centre(*wheel);
        const float k = static_cast<float>(c.h) / 480.0f;
        EXPECT_NEAR(centre.x, 0.1925f * static_cast<float>(c.w), 2.0f * k) << "the wheel keeps its screen point";

        // Grab left of the top, drag over the top to the right: a turn to the right.
        const Vector2 grab = centre + Vector2(-60, 40) * k;
        std::string script = Touch(0, grab);
        for (int f = 1; f <= 10; ++f) script += Touch(f, grab + Vector2(6.0f * f, 3.2f * f) * k);
        script += "14 lift 0\n";
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, script);
        race.world().Step(12);
        EXPECT_NEAR(input->center2dPosition.x, centre.x, 1.0f) << "the turn is measured around the drawn wheel";
        EXPECT_NEAR(input->center2dPosition.y, centre.y, 1.0f);
        wheel = Drawn(input->SteerWheel.get());
        ASSERT_TRUE(wheel);
        const float turned = PictureTurn(*wheel);
        EXPECT_GT(turned, 40.0f) << "the drawn wheel follows the drag as it did before the resize";
        EXPECT_LT(turned, 90.5f);
        EXPECT_GT(input->carSteer, 0.1f);
        engine::Input::Reset();
    }
}

// The round pedal pads and the square HUD buttons keep their shape in a window that is not 5:3,
// whether the race was built at that size or the window was dragged to it.
TEST(RaceResizeTest, PadsAndButtonsKeepTheirShapeInAnyWindow) {
    struct Case {
        int buildW, buildH;  // the window the race is built in
        int w, h;            // the window it is played in
    };
    const Case cases[] = {{1024, 768, 1024, 768}, {800, 480, 1024, 768}, {800, 480, 1920, 700}, {1920, 700, 1920, 700}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.buildW) + "x" + std::to_string(c.buildH) + " -> " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        // The adapters keep the scale of the screen they first met; a race of another size builds anew.
        ImageScale::isInit = false;
        ImageEqualRatioScale::isInit = false;
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH), c.buildW, c.buildH, false,
                                  static_cast<int>(GameManager::ControlType::STEER_MAN_ACC));
        ASSERT_TRUE(race.ToPlay());
        if (c.w != c.buildW || c.h != c.buildH)
            testsupport::PlayScriptFrom(engine::Time::frameCount() + 1,
                                        "0 resize " + std::to_string(c.w) + " " + std::to_string(c.h) + "\n");
        race.world().Step(4);
        ASSERT_EQ(engine::Screen::width(), c.w);
        UserControlInput* input = Controls();
        ASSERT_TRUE(input);
        std::vector<std::pair<const char*, const engine::GameObject*>> shapes = {
            {"brake", input->BrakeObj.get()}, {"throttle", input->AcceleratorObj.get()}, {"nitro", input->NitroObj1.get()}};
        if (CarGameLogic* logic = race.logic()) shapes.push_back({"pause", logic->GamePause.get()});
        for (const auto& [what, object] : shapes) {
            SCOPED_TRACE(what);
            const engine::DrawnItem* item = Drawn(object);
            ASSERT_TRUE(item) << "not drawn";
            EXPECT_NEAR(item->screenRect.width, item->screenRect.height, 1.0f) << "drawn out of shape";
            EXPECT_GE(item->screenRect.xMin(), 0.0f);
            EXPECT_LE(item->screenRect.xMax(), static_cast<float>(c.w));
            EXPECT_LE(item->screenRect.yMax(), static_cast<float>(c.h));
        }
    }
}

// The lettered pictures of the race (the countdown, the wrong-way warning) keep their proportions
// in a window that is not 5:3.
TEST(RaceResizeTest, CountdownAndWarningKeepTheirLettering) {
    for (const auto& size : {std::pair{1024, 768}, std::pair{1920, 700}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        ImageScale::isInit = false;
        ImageEqualRatioScale::isInit = false;
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH), size.first, size.second, false, 0);
        // The countdown: 160 x 160 reference pixels.
        for (int i = 0; i < 60 * 60 && GameScenceState::GetCurrentState() != State::GAME_READGO_ANIMATION_STATE; ++i)
            race.world().Step(1);
        race.world().StepSeconds(1.5);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);
        CarGameLogic* logic = race.logic();
        ASSERT_TRUE(logic && logic->CountDown);
        const engine::DrawnItem* count = Drawn(&logic->CountDown->gameObject());
        ASSERT_TRUE(count) << "no countdown drawn";
        EXPECT_NEAR(count->screenRect.width / count->screenRect.height, 1.0f, 0.02f);
        // The wrong-way warning: 260 x 50.
        ASSERT_TRUE(race.ToPlay());
        logic->SetWrongDirectionTips(true);
        race.world().Step(1);
        const engine::DrawnItem* warning = Drawn(logic->wrongDirectionTipsObject.get());
        ASSERT_TRUE(warning) << "no warning drawn";
        EXPECT_NEAR(warning->screenRect.width / warning->screenRect.height, 260.0f / 50.0f, 0.1f);
    }
}
