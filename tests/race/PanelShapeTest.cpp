// The pause menu, the finish summary and the results in windows that are not 5:3: each panel is
// its reference layout scaled alike on both axes, whole on the screen, and its buttons answer
// where they are drawn.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "content/UiContent.h"
#include "content/raceui/RaceUiContent.h"
#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PlayScript.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using State = GameScenceState::GameState;

void RegisterShopPagesContent();

namespace {

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Every drawn rectangle under the three panels, by its object's parent and name (and how many
// came before it under the same key), as the screen shows them after a frame.
using Layout = std::map<std::string, engine::Rect>;

// The summary, the results with the rating prompt over them and the pause menu as content builds
// them, everything on them shown.
Layout ShownPanels(int buildW, int buildH, int w, int h) {
    engine::Screen::Resize(buildW, buildH);  // a new layout generation: the screen scale is made again
    Layout layout;
    {
        testsupport::HeadlessWorld world;
        testsupport::WatchDrawn watch;
        RegisterUiContent();
        RegisterRaceUiContent();
        RegisterShopPagesContent();
        engine::GameObject& root = engine::GameObject::Create("CarGameLogic");
        root.SetActive(false);
        CarGameLogic& logic = root.AddComponent<CarGameLogic>();
        engine::GameObject& ui = engine::GameObject::Create("RaceUI");
        {
            engine::BuildScope scope;
            BuildRaceResultUi(logic, &ui);
            BuildPauseUi(logic, &ui);
        }
        engine::GameObject* prompt = engine::Instantiate("FiveStarTips");
        EXPECT_TRUE(prompt);
        logic.FinshUI->SetActiveRecursively(true);
        logic.FinshShowResultUI->SetActiveRecursively(true);
        logic.PauseUI->SetActiveRecursively(true);
        logic.PauseUI->transform().SetPosition({0, 0, 0});
        logic.OptionsUI->SetActive(false);
        logic.FinshShowSummaryRankResult->GetComponent<engine::ScreenImage>()->texture = logic.NumTexture[1];
        logic.RewardIcon->GetComponent<engine::ScreenImage>()->texture = logic.ReWardIconTexture[0];
        logic.TitleName->GetComponent<engine::ScreenImage>()->texture = logic.TitleTexture[0];
        logic.FinshShowSummaryOtherResultNum->show("5978m", 2, ShowNum::NumberAlignment::Left);
        const char* lines[] = {"12345m", "01:53:76", "12", "", "$8000"};
        for (int k = 0; k < 5; ++k) {
            logic.ShowResultObject[k]->GetComponent<engine::ScreenImage>()->texture = logic.ShowResultTexture[k + 1];
            logic.ShowResultObjectNum[k]->show(lines[k], 2, ShowNum::NumberAlignment::Right);
        }
        logic.LapInfValue->show("3", 2, ShowNum::NumberAlignment::Left);
        for (int k = 0; k < 3; ++k) {
            logic.ShowRewardInfoNum[k]->show("$800", 2, ShowNum::NumberAlignment::Left);
            logic.ShowRewardValueNum[k]->show("r:2", 2, ShowNum::NumberAlignment::Left);
        }
        if (w != buildW || h != buildH) {
            world.Step(2);
            engine::Screen::Resize(w, h);  // a drag of the window with the panels up
        }
        world.Step(2);
        std::map<std::string, int> seen;
        for (const engine::GameObject* panel :
             {logic.FinshUI.get(), logic.FinshShowResultUI.get(), logic.PauseUI.get(), prompt})
            for (const engine::DrawnItem& item : engine::DrawnQuery::Under(panel)) {
                const engine::Transform* parent = item.object->transform().parent();
                std::string key = (parent ? parent->gameObject().name() + "/" : "") + item.object->name();
                key += "#" + std::to_string(seen[key]++);
                layout[key] = item.screenRect;
            }
    }
    engine::Screen::Resize(800, 480);
    return layout;
}

TEST(PanelShapeTest, EachPanelIsItsReferenceLayoutScaledAlikeOnBothAxes) {
    const Layout reference = ShownPanels(800, 480, 800, 480);
    ASSERT_GT(reference.size(), 40u);
    for (const char* panel : {"FinshUI/SummaryPanel#0", "FinshShowResultUI/ResultPanel#0",
                              "PausePanel/PausePanelImage#0", "FiveStarTips/FiveStarTipsPanel#0",
                              "FiveStarTips/FiveStarRate#0", "FiveStarTips/FiveStarTipsMessage#0"})
        ASSERT_TRUE(reference.count(panel)) << panel;
    const std::string shade = "FiveStarTips/FiveStarTipsShade#0", message = "FiveStarTips/FiveStarTipsMessage#0";
    struct Case {
        int buildW, buildH;  // the window the panels are built in
        int w, h;            // the window they are shown in
    };
    const Case cases[] = {{1600, 960, 1600, 960}, {1024, 768, 1024, 768}, {1920, 700, 1920, 700},
                          {1280, 720, 1280, 720}, {800, 480, 1920, 700},  {1920, 700, 1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Size(c.buildW, c.buildH) + " shown at " + Size(c.w, c.h));
        const Layout drawn = ShownPanels(c.buildW, c.buildH, c.w, c.h);
        const float s = std::min(c.w / 800.0f, c.h / 480.0f);
        const engine::Vector2 centre(c.w * 0.5f, c.h * 0.5f);
        ASSERT_EQ(drawn.size(), reference.size());
        for (const auto& [key, r] : reference) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(drawn.count(key)) << "not drawn";
            const engine::Rect& d = drawn.at(key);
            if (key == shade) {  // the prompt's shade covers the whole screen
                EXPECT_LE(d.x, 0.0f);
                EXPECT_LE(d.y, 0.0f);
                EXPECT_GE(d.xMax(), static_cast<float>(c.w));
                EXPECT_GE(d.yMax(), static_cast<float>(c.h));
                continue;
            }
            if (key == message) {  // lettering set by the font: inside the prompt, its size in step
                const engine::Rect& panel = drawn.at("FiveStarTips/FiveStarTipsPanel#0");
                EXPECT_GE(d.x, panel.x);
                EXPECT_LE(d.xMax(), panel.xMax());
                EXPECT_NEAR(d.height, r.height * s, 0.1f * r.height * s);
                continue;
            }
            // The reference rectangle, scaled by s about the screen's centre.
            EXPECT_NEAR(d.x, centre.x + (r.x - 400.0f) * s, 1.0f);
            EXPECT_NEAR(d.y, centre.y + (r.y - 240.0f) * s, 1.0f);
            EXPECT_NEAR(d.width, r.width * s, 1.0f);
            EXPECT_NEAR(d.height, r.height * s, 1.0f);
            EXPECT_GE(d.x, -0.5f);
            EXPECT_GE(d.y, -0.5f);
            EXPECT_LE(d.xMax(), c.w + 0.5f);
            EXPECT_LE(d.yMax(), c.h + 0.5f);
        }
    }
}

// Where a button is drawn; a 170 x 52 button drawn out of shape fails.
engine::Vector2 DrawnCentre(const engine::GameObject* object) {
    for (const auto& item : engine::DrawnQuery::Under(object))
        if (item.object.get() == object && item.screenRect.height > 0.0f) {
            EXPECT_NEAR(item.screenRect.width / item.screenRect.height, 170.0f / 52.0f, 0.05f)
                << object->name() << " drawn out of shape";
            return item.screenRect.center();
        }
    return {-1.0f, -1.0f};
}

std::string Tap(int frame, engine::Vector2 p) {
    const std::string at = std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    return std::to_string(frame) + " touch 0 " + at + "\n" + std::to_string(frame + 3) + " lift 0\n";
}

std::string Resize(int frame, int w, int h) {
    return std::to_string(frame) + " resize " + std::to_string(w) + " " + std::to_string(h) + "\n";
}

struct PlayCase {
    int buildW, buildH;  // the race's window
    int w, h;            // the window after a drag with the panel up
};
const PlayCase kPlayCases[] = {{1920, 700, 1920, 700}, {800, 480, 1024, 768}};

// Paused by the back key, the pause menu's buttons answer a tap where they are drawn.
TEST(PanelShapeTest, ThePauseMenuAnswersWhereItIsDrawn) {
    for (const PlayCase& c : kPlayCases) {
        SCOPED_TRACE(Size(c.buildW, c.buildH) + " -> " + Size(c.w, c.h));
        racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH), c.buildW, c.buildH, false, 0);
        ASSERT_TRUE(race.ToPlay());
        std::string script = "0 key Escape down\n2 key Escape up\n";
        if (c.w != c.buildW) script += Resize(6, c.w, c.h);
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, script);
        race.world().Step(12);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
        ASSERT_EQ(engine::Screen::width(), c.w);
        CarGameLogic* logic = race.logic();
        ASSERT_TRUE(logic);
        const engine::Transform* options = logic->PauseUI->transform().Find("PausePanel/OptionsButtonUI");
        const engine::Transform* resume = logic->PauseUI->transform().Find("PausePanel/ResumeButtonUI");
        ASSERT_TRUE(options && resume);
        const engine::Vector2 atOptions = DrawnCentre(&options->gameObject());
        const engine::Vector2 atResume = DrawnCentre(&resume->gameObject());
        ASSERT_GT(atOptions.x, 0.0f) << "no options button drawn";
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Tap(0, atOptions));
        race.world().Step(8);
        EXPECT_TRUE(logic->OptionsUI->activeSelf()) << "the options button missed its tap";
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, "0 key Escape down\n2 key Escape up\n");
        race.world().Step(6);
        ASSERT_TRUE(logic->PauseUI->activeSelf());
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Tap(0, atResume));
        race.world().Step(8);
        EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE) << "the resume button missed its tap";
        engine::Input::Reset();
    }
}

// On the results, the restart button answers a tap where it is drawn.
TEST(PanelShapeTest, TheResultsAnswerWhereTheyAreDrawn) {
    for (const PlayCase& c : kPlayCases) {
        SCOPED_TRACE(Size(c.buildW, c.buildH) + " -> " + Size(c.w, c.h));
        racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH), c.buildW, c.buildH, false, 0);
        ASSERT_TRUE(race.ToPlay());
        race.world().Step(10);
        race.logic()->FinshRace();
        race.world().Step(30);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_FINISH_STATE);
        std::string script = Tap(0, {c.buildW * 0.5f, c.buildH * 0.5f});  // leaves the summary
        if (c.w != c.buildW) script += Resize(10, c.w, c.h);
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, script);
        race.world().Step(16);
        ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_SHOW_FINISH_RESULT_STATE);
        ASSERT_EQ(engine::Screen::width(), c.w);
        ASSERT_TRUE(race.logic()->ReStartBtn);
        const engine::Vector2 restart = DrawnCentre(&race.logic()->ReStartBtn->gameObject());
        ASSERT_GT(restart.x, 0.0f) << "no restart button drawn";
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, Tap(0, restart));
        // A restart passes through the loading scene and starts the race again.
        bool reloaded = false;
        for (int i = 0; i < 60 && !reloaded; ++i) {
            race.world().Step(1);
            reloaded = engine::SceneManager::activeSceneName() == Scenes::kLoader;
        }
        EXPECT_TRUE(reloaded) << "the restart button missed its tap";
        engine::Input::Reset();
    }
}

}  // namespace
