// The options panel the main menu and the pause menu share, as drawn in windows of several shapes:
// it keeps its shape, its knobs stand clear of the steering frame at the ends of their tracks, and
// the scheme carousel's pictures slide inside their frame.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "menu/OptionScrollView.h"
#include "menu/OptionsControl.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PlayScript.h"
#include "tests/ui/UiTestSupport.h"

using OC = OptionsControl;
using State = GameScenceState::GameState;

namespace {

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Every part drawn under the panel, by name (and how many came before it of that name).
using Layout = std::map<std::string, engine::Rect>;
Layout Drawn(const engine::GameObject* screen) {
    Layout layout;
    std::map<std::string, int> seen;
    for (const engine::DrawnItem& item : engine::DrawnQuery::Under(screen)) {
        const std::string name = item.object->name();
        layout[name + "#" + std::to_string(seen[name]++)] = item.screenRect;
    }
    return layout;
}

// The menu's options screen, built in a window of w x h (then shown at showW x showH).
Layout MenuOptions(int w, int h, int showW, int showH, int sensitivity) {
    engine::Screen::Resize(w, h);
    Layout layout;
    {
        testsupport::HeadlessWorld world;
        testsupport::WatchDrawn watch;
        RegisterContent();
        GameManager::currentScence = 0;
        GameManager::isgalaxyY = false;
        GameData::SaveControlType(0);
        GameData::SaveSenstive(sensitivity, 0);
        engine::GameObject* screen = engine::Instantiate("OptionsUI");
        EXPECT_TRUE(screen);
        world.Step(2);
        if (showW != w || showH != h) {
            engine::Screen::Resize(showW, showH);
            world.Step(2);
        }
        layout = Drawn(screen);
    }
    engine::Screen::Resize(800, 480);
    return layout;
}

float Gap(const engine::Rect& a, const engine::Rect& b) {
    const float dx = std::max(b.x - a.xMax(), a.x - b.xMax());
    const float dy = std::max(b.y - a.yMax(), a.y - b.yMax());
    return std::max(dx, dy);
}

}  // namespace

TEST(OptionsPanelDrawnTest, ThePanelIsItsReferenceLayoutScaledAlikeOnBothAxes) {
    const Layout reference = MenuOptions(800, 480, 800, 480, 128);
    ASSERT_GT(reference.size(), 15u);
    ASSERT_TRUE(reference.count("OptionsPanel#0"));
    struct Case {
        int w, h, showW, showH;
    };
    for (const Case& c : {Case{1920, 700, 1920, 700}, Case{1024, 768, 1024, 768}, Case{1600, 960, 1600, 960},
                          Case{800, 480, 1920, 700}, Case{1920, 700, 1024, 768}}) {
        SCOPED_TRACE(Size(c.w, c.h) + " shown at " + Size(c.showW, c.showH));
        const Layout drawn = MenuOptions(c.w, c.h, c.showW, c.showH, 128);
        const float s = std::min(c.showW / 800.0f, c.showH / 480.0f);
        const engine::Vector2 centre(c.showW * 0.5f, c.showH * 0.5f);
        ASSERT_EQ(drawn.size(), reference.size());
        for (const auto& [key, r] : reference) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(drawn.count(key)) << "not drawn";
            const engine::Rect& d = drawn.at(key);
            // A knob stands on a whole pixel of its travel.
            const float slack = key.find("Knob") != std::string::npos ? 1.5f : 1.0f;
            EXPECT_NEAR(d.x, centre.x + (r.x - 400.0f) * s, slack);
            EXPECT_NEAR(d.y, centre.y + (r.y - 240.0f) * s, 1.0f);
            EXPECT_NEAR(d.width, r.width * s, 1.0f);
            EXPECT_NEAR(d.height, r.height * s, 1.0f);
        }
    }
}

// At the right end of its track the sensitivity knob stands clear of the frame around TILT, and
// no knob reaches into the labels at the left end.
TEST(OptionsPanelDrawnTest, KnobsAtTheEndsOfTheirTracksStandClearOfTheFrameAndTheLabels) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1920, 700}, std::pair{1024, 768}}) {
        for (const int level : {255, 0}) {
            SCOPED_TRACE(Size(w, h) + " level " + std::to_string(level));
            const Layout drawn = MenuOptions(w, h, w, h, level);
            ASSERT_TRUE(drawn.count("SensitivityKnob#0") && drawn.count("SelectUI#0") && drawn.count("OptionsLabel2#0"));
            const float s = std::min(w / 800.0f, h / 480.0f);
            const engine::Rect knob = drawn.at("SensitivityKnob#0");
            EXPECT_GE(Gap(knob, drawn.at("SelectUI#0")), 8.0f * s) << "the knob touches the TILT frame";
            EXPECT_GE(Gap(knob, drawn.at("TiltButton#0")), 8.0f * s);
            EXPECT_GE(Gap(knob, drawn.at("OptionsLabel2#0")), 0.0f) << "the knob covers its label";
        }
    }
}

// The same panel inside the race's pause menu keeps its shape, and its steering frame moves onto
// the kind chosen.
TEST(OptionsPanelDrawnTest, ThePauseMenusOptionsKeepTheirShapeAndAnswerWhereDrawn) {
    for (const auto& [w, h] : {std::pair{1920, 700}, std::pair{800, 480}}) {
        SCOPED_TRACE(Size(w, h));
        // A new layout generation, so the screen scale is made again for this window.
        engine::Screen::Resize(w + 1, h);
        engine::Screen::Resize(w, h);
        racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH), w, h, false, 0);
        ASSERT_TRUE(race.ToPlay());
        CarGameLogic* logic = race.logic();
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, "0 key Escape down\n2 key Escape up\n");
        race.world().Step(6);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
        logic->OptionsButtonUIOnClick();
        race.world().Step(3);
        const Layout drawn = Drawn(logic->OptionsUI.get());
        const float s = std::min(w / 800.0f, h / 480.0f);
        ASSERT_TRUE(drawn.count("OptionsPanel#0"));
        const engine::Rect panel = drawn.at("OptionsPanel#0");
        EXPECT_NEAR(panel.width, 780.0f * s, 1.0f);
        EXPECT_NEAR(panel.height, 460.0f * s, 1.0f);
        EXPECT_NEAR(panel.center().x, w * 0.5f, 1.0f);
        for (const char* part : {"TiltButton#0", "WheelButton#0", "SoundKnob#0", "LeftButtonUI#0", "OptionsBackButtonUI#0"}) {
            ASSERT_TRUE(drawn.count(part)) << part;
            const engine::Rect r = drawn.at(part);
            EXPECT_TRUE(r.x >= panel.x && r.xMax() <= panel.xMax() && r.y >= panel.y && r.yMax() <= panel.yMax()) << part;
        }
        // A tap on WHEEL, where it is drawn, puts the frame around it.
        auto* options = logic->OptionsUI->GetComponent<OC>();
        const engine::Vector2 wheel = drawn.at("WheelButton#0").center();
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, "0 touch 0 " + std::to_string(static_cast<int>(wheel.x)) +
                                                                        " " + std::to_string(static_cast<int>(wheel.y)) + "\n3 lift 0\n");
        race.world().Step(6);
        EXPECT_EQ(GameManager::currentType, GameManager::ControlType::STEER_MAN_ACC);
        const Layout after = Drawn(logic->OptionsUI.get());
        EXPECT_NEAR(after.at("SelectUI#0").center().x, after.at("WheelButton#0").center().x, 1.0f);
        EXPECT_NEAR(after.at("SelectUI#0").center().y, after.at("WheelButton#0").center().y, 1.0f);
        EXPECT_TRUE(options && options->SelectUI);
        engine::Input::Reset();
    }
}

// Through the whole slide after ">" or "<", the scheme pictures show only inside the carousel's
// frame: none slides over the arrows or the rest of the panel.
TEST(OptionsPanelDrawnTest, TheCarouselsPicturesSlideInsideTheirFrame) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1920, 700}}) {
        SCOPED_TRACE(Size(w, h));
        engine::Screen::Resize(w, h);
        {
            testsupport::HeadlessWorld world;
            testsupport::WatchDrawn watch;
            RegisterContent();
            GameManager::currentScence = 0;
            GameData::SaveControlType(0);
            auto fingers = std::make_unique<uitest::Fingers>();
            uitest::Fingers* f = fingers.get();
            engine::Input::SetBackend(std::move(fingers));
            engine::GameObject* screen = engine::Instantiate("OptionsUI");
            ASSERT_TRUE(screen);
            world.Step(2);
            auto* carousel = screen->GetComponentInChildren<OptionScrollView>();
            ASSERT_TRUE(carousel && carousel->RectObject);
            const engine::Rect frame = carousel->RectObject->GetComponent<engine::ScreenImage>()->GetScreenRect();
            for (const char* arrow : {"RightButtonUI", "LeftButtonUI"}) {
                SCOPED_TRACE(arrow);
                const engine::Transform* button = carousel->transform().Find(arrow);
                ASSERT_TRUE(button);
                const engine::Rect arrowRect = button->gameObject().GetComponent<engine::ScreenImage>()->GetScreenRect();
                f->Down(0, arrowRect.center());
                world.Step();
                f->Lift(0, arrowRect.center());
                int sliding = 0;
                for (int frameNo = 0; frameNo < 100; ++frameNo) {
                    world.Step();
                    sliding += carousel->isRoll;
                    for (const auto& item : carousel->Items) {
                        const engine::DrawnItem* drawn = testsupport::Drawn(item.get());
                        if (!drawn) continue;
                        const engine::Rect r = drawn->screenRect;
                        EXPECT_TRUE(r.x >= frame.x - 0.5f && r.xMax() <= frame.xMax() + 0.5f && r.y >= frame.y - 0.5f &&
                                    r.yMax() <= frame.yMax() + 0.5f)
                            << item->name() << " drawn outside its frame at frame " << frameNo;
                        EXPECT_FALSE(r.Overlaps(arrowRect));
                    }
                }
                EXPECT_GT(sliding, 30) << "no slide";
            }
        }
        engine::Screen::Resize(800, 480);
    }
}
