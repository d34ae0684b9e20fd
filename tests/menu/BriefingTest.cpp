/*
 * Boots the game into its menu scene in a headless world and checks the briefing's texts,
 * pictures, map animation and two buttons. A test writes a level's race into GameManager's static
 * fields, creates the briefing with Create, and steps the world to let it start and draw. The
 * briefing fills itself from those fields when it starts or is switched on, so the level is chosen
 * first. Messenger's current state decides whether the map moves, and Tap plays a finger through
 * the input backend. The static fields outlive a test, so the fixture sets the shared ones it
 * depends on again.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/Messenger.h"
#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "menu/LastShowUI.h"
#include "race/CarGameLogic.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ShowNum.h"

namespace {

using engine::GameObject;
using engine::ScreenImage;
using engine::Textures;
using engine::Vector2;
using Mode = GameMode::Mode;

// Records the menu state changes the briefing asks for.
class StateLog : public EventState {
public:
    // Records without acting, so the log counts requests and leaves the menu's own behaviour as it
    // is.
    void EnterState(STATE s) override { entered.push_back(s); }
    std::vector<STATE> entered;

protected:
    // Listens while enabled only, so requests made before the log was created are not in it.
    void OnEnable() override { Messenger::AddListener(this); }
    void OnDisable() override { Messenger::RemoveListener(this); }
};

// The game booted into the menu scene, with the "LastShowUI" template ready to be created there.
class BriefingTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so content and scenes load inside a live world.
    // The checks are EXPECT ones because gtest's ASSERT macros cannot be used in a constructor.
    BriefingTest() {
        engine::Screen::SetSize(800, 480);
        RegisterContent();
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Boot"));
        world.Step(2);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
        // The menu enters its main screen after its start-up wait: let that settle first.
        for (int i = 0; i < 120 && Messenger::GetCurrentState() != STATE::MAIN_MENU_STATE; ++i) world.Step();
        // The wait gives up after 120 steps, so this tells a menu that settled from one that ran
        // out of time.
        EXPECT_EQ(Messenger::GetCurrentState(), STATE::MAIN_MENU_STATE);
        auto f = std::make_unique<uitest::Fingers>();
        // Taken before the move: the input backend then owns the fingers and the test steers them
        // through this pointer.
        fingers = f.get();
        engine::Input::SetBackend(std::move(f));
        GameManager::isgalaxyY = false;
        // Written straight into the field, so the game counts as standing on the level cards, and
        // a new briefing's map stays still until a test sets CAREER_LAST_SHOW_STATE.
        Messenger::currentSate = STATE::CAREER_LEVEL_PASS_STATE;
    }
    // The low-end test turns this static on; left on, it would carry over into whatever test runs
    // next in the process.
    ~BriefingTest() override { GameManager::isgalaxyY = false; }

    // The briefing is created but not yet started, so callers step the world before reading its
    // texts. ASSERT needs a function returning void, hence the results in root and ui.
    void Create() {
        root = engine::Instantiate("LastShowUI");
        ASSERT_NE(root, nullptr);
        ui = root->GetComponent<LastShowUI>();
        ASSERT_NE(ui, nullptr);
    }
    // Shown when its text is set and its glyphs carry pictures.
    static bool Drawn(const ShowNum& n) {
        // One glyph with a picture is enough; unused places in the pool may be null or have none.
        for (int i = 0; i < ShowNum::POOL_CAPTICY; ++i)
            if (ScreenImage* g = n.glyphImage(i); g && g->texture) return true;
        return false;
    }
    std::shared_ptr<engine::Texture> TextureOf(const engine::Ref<GameObject>& o) const {
        return o->GetComponent<ScreenImage>()->texture;
    }
    void Tap(const std::string& name) {
        GameObject* button = GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        const Vector2 p = button->GetComponent<ScreenImage>()->GetScreenRect().center();
        fingers->Down(0, p);
        // The press gets a frame of its own before the lift. The 20 steps that follow are about
        // 0.33 s at 60 steps a second, past the click's delay.
        world.Step();
        fingers->Lift(0, p);
        world.Step(20);  // the click is sent 0.2 s after the release
    }

    testsupport::HeadlessWorld world;
    uitest::Fingers* fingers = nullptr;
    // Neither pointer is cleared when the briefing is destroyed, so a test that outlives it
    // watches it through an engine::Ref.
    GameObject* root = nullptr;
    LastShowUI* ui = nullptr;
};

TEST_F(BriefingTest, EachModeShowsItsTextsAndRequirementLines) {
    struct Case {
        int level;
        Mode mode;
        int title;  // title textures: normal, knockout, time trial, survival
        // Titles and tips are ordered differently: knockout is title 1 but tip 2, time trial is
        // title 2 but tip 1.
        int tip;    // tip textures by mode
        bool laps;
        std::array<std::string, 3> rewards;
        // An empty string leaves that line unchecked, as for level 40.
        std::array<std::string, 3> requirements;
    } cases[] = {
        {0, Mode::NORMAL_MATCH, 0, 0, true, {"$2000", "$1600", "$1000"}, {"r:1", "r:2", "r:3"}},
        {2, Mode::KONCKOUT_MATCH, 1, 2, false, {"$2000", "$1600", "$1000"}, {"r:1", "r:2", "r:3"}},
        {1, Mode::TIME_TRIAL, 2, 1, true, {"$2000", "$1600", "$1000"}, {"00:52:00", "00:55:00", "01:00:00"}},
        {3, Mode::SURVIVAL_MATCH, 3, 3, false, {"$2000", "$1600", "$1000"}, {"5000m", "4700m", "4200m"}},
        {12, Mode::TIME_TRIAL, 2, 1, true, {"$4000", "$3200", "$2000"}, {"01:02:00", "01:05:00", "01:10:00"}},
        {40, static_cast<Mode>(GameManager::LevelMode[40]), -1, -1, false, {"$10000", "$6000", "$3000"}, {}},
    };
    GameManager::CareerGenerateRaceInfo(cases[0].level);
    Create();
    world.Step();
    // The same object shown again for each level, as the carousel does it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Cases are told apart by address, so the loop must take them by reference. The first is
        // filled by the briefing's start; the others must be filled by the switch-on itself, as no
        // step comes before the checks.
        if (&c != &cases[0]) {
            root->SetActive(false);
            GameManager::CareerGenerateRaceInfo(c.level);
            root->SetActive(true);
        }
        ASSERT_EQ(GameMode::GetGameMode(), c.mode);
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(ui->ShowRewardInfoNum[g]->showNum, c.rewards[g]);
            EXPECT_TRUE(Drawn(*ui->ShowRewardInfoNum[g]));
            if (!c.requirements[g].empty()) {
                EXPECT_EQ(ui->ShowRewardValueNum[g]->showNum, c.requirements[g]);
            }
        }
        // Level 40 is checked for its mode and rewards alone, and its -1 must not reach the
        // texture arrays as an index.
        if (c.title < 0) continue;
        EXPECT_EQ(TextureOf(ui->TitleName), ui->TitleTexture[c.title]);
        EXPECT_EQ(TextureOf(ui->LastShowModeTips), ui->ModeTipsTexture[c.tip]);
        EXPECT_EQ(ui->LapInfo->activeInHierarchy(), c.laps);
        // The digits are checked as well as their parent: level 2 has no laps but follows level 0,
        // whose lap count must not stay behind.
        EXPECT_EQ(Drawn(*ui->LapInfValue), c.laps);
        if (c.laps) {
            EXPECT_EQ(ui->LapInfValue->showNum, std::to_string(GameManager::raceLapCount));
        }
        // The map of the level's track.
        const int track = GameManager::LevelTrackIndex[c.level];
        EXPECT_EQ(ui->MapShowMaterial->GetTexture("_MainOneTex"), Textures::TryFind(LastShowUI::ScenceMapName[track]));
        EXPECT_EQ(ui->MapShowMaterial->GetTexture("_MainTwoTex"), Textures::TryFind(LastShowUI::ScenceThumName[track]));
        // Two nulls would pass the comparison above, so the picture must also exist.
        EXPECT_NE(ui->MapShowMaterial->GetTexture("_MainOneTex"), nullptr);
    }
}

TEST(BriefingTexts, RequirementLinesAndTimes) {
    struct Case {
        Mode mode;
        float value;
        const char* text;
    } cases[] = {
        {Mode::NORMAL_MATCH, 2, "r:2"},      {Mode::KONCKOUT_MATCH, 3, "r:3"},
        {Mode::TIME_TRIAL, 52, "00:52:00"},  {Mode::TIME_TRIAL, 70.5f, "01:10:50"},
        {Mode::TIME_TRIAL, 60, "01:00:00"},  {Mode::TIME_TRIAL, -4, "00:00:00"},
        {Mode::SURVIVAL_MATCH, 5000, "5000m"}, {Mode::SURVIVAL_MATCH, 4750.5f, "4750.5m"},
        {Mode::ONLINE_MATCH, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LastShowUI::RequireText(c.mode, c.value), c.text) << c.value;
    int seconds = 59;
    EXPECT_EQ(LastShowUI::SecondToMinute(seconds), 0);
    EXPECT_EQ(seconds, 59);
    // The argument is changed in place: 135 returns 2 and leaves 135 - 120 = 15, while 59 above
    // returns 0 and stays 59.
    seconds = 135;
    EXPECT_EQ(LastShowUI::SecondToMinute(seconds), 2);
    EXPECT_EQ(seconds, 15);
}

TEST_F(BriefingTest, TheMapRevealsHoldsHidesAndRestsInSixSeconds) {
    GameManager::CareerGenerateRaceInfo(0);
    Create();
    world.Step();
    // Not in the briefing state: the map stands still.
    world.Step(30);
    EXPECT_EQ(ui->tValue, 0.0f);
    Messenger::currentSate = STATE::CAREER_LAST_SHOW_STATE;
    std::vector<std::pair<int, float>> changes;  // (new phase, game time since the start)
    const float t0 = engine::Time::time();
    int phase = ui->nowMapMoveType;
    // At 60 steps a second this is 7 s, enough for the changes at 2, 3, 5 and 6 s; the one at 8 s
    // falls after the loop.
    for (int f = 0; f < 60 * 7; ++f) {
        world.Step();
        ASSERT_FLOAT_EQ(ui->MapShowMaterial->GetFloat("_Progress"), ui->tValue);
        if (ui->nowMapMoveType != phase) {
            phase = ui->nowMapMoveType;
            changes.emplace_back(phase, engine::Time::time() - t0);
        }
    }
    // Phase 0 reveals for 2 s, 1 holds for 1 s, 2 hides for 2 s and 4 rests for 1 s before 0 comes
    // round again. The numbers skip 3.
    const std::vector<std::pair<int, float>> expected{{1, 2.0f}, {2, 3.0f}, {4, 5.0f}, {0, 6.0f}, {1, 8.0f}};
    ASSERT_GE(changes.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(changes[k].first, expected[k].first) << k;
        EXPECT_NEAR(changes[k].second, expected[k].second, 0.05f) << k;
    }
}

TEST_F(BriefingTest, TheMapViewBlendsTheTwoTracksPictures) {
    GameManager::CareerGenerateRaceInfo(0);
    Create();
    world.Step();
    ScreenImage* view = ui->MapShow->GetComponent<ScreenImage>();
    ASSERT_NE(view->texture, nullptr);
    const auto map = ui->MapShowMaterial->GetTexture("_MainOneTex");
    const int cx = view->texture->width() / 2, cy = view->texture->height() / 2;
    // The view and its source may differ in size, so the centre is scaled into the source,
    // multiplying before the integer division. With a view 400 wide and a map 800 wide, 200 * 800
    // / 400 gives 400.
    EXPECT_EQ(view->texture->GetPixel(cx, cy), map->GetPixel(cx * map->width() / view->texture->width(),
                                                              cy * map->height() / view->texture->height()));
    // Outside the briefing state the animation stands still, so the value set by hand is the one
    // the next step draws.
    ui->MapShowMaterial->SetFloat("_Progress", 1.0f);
    world.Step();
    const auto thumb = ui->MapShowMaterial->GetTexture("_MainTwoTex");
    const engine::Color shown = view->texture->GetPixel(cx, cy);
    const engine::Color want =
        thumb->GetPixel(cx * thumb->width() / view->texture->width(), cy * thumb->height() / view->texture->height());
    EXPECT_NEAR(shown.r, want.r, 0.01f);
    EXPECT_NEAR(shown.g, want.g, 0.01f);
    EXPECT_NEAR(shown.b, want.b, 0.01f);
}

TEST_F(BriefingTest, APreCreatedBriefingIsFilledAtItsStartAndAReturnRestartsTheMap) {
    // The menu creates the briefing at start and switches it off in the same frame.
    GameManager::CareerGenerateRaceInfo(0);
    Create();
    // Switched off before any step, the briefing has not started, so the three steps must leave
    // its texts empty.
    root->SetActiveRecursively(false);
    world.Step(3);
    EXPECT_TRUE(ui->ShowRewardValueNum[0]->showNum.empty()) << "nothing is filled before it is shown";

    GameManager::CareerGenerateRaceInfo(3);
    Messenger::currentSate = STATE::CAREER_LAST_SHOW_STATE;
    root->SetActiveRecursively(true);
    world.Step();
    EXPECT_EQ(ui->ShowRewardValueNum[0]->showNum, "5000m");
    EXPECT_FALSE(LastShowUI::isFirst);
    // With the step above this is about 2.5 s, inside the hold between 2 and 3 s.
    world.Step(150);
    EXPECT_EQ(ui->nowMapMoveType, 1);

    // Back to the carousel, another level, and back again.
    root->SetActiveRecursively(false);
    GameManager::CareerGenerateRaceInfo(1);
    root->SetActiveRecursively(true);
    // No step has run since the switch-on: it must reset the phase and the progress and refill the
    // texts at once, or the old map position would show for a frame.
    EXPECT_EQ(ui->nowMapMoveType, 0);
    EXPECT_EQ(ui->tValue, 0.0f);
    EXPECT_EQ(ui->MapShowMaterial->GetFloat("_Progress"), 0.0f);
    EXPECT_EQ(ui->ShowRewardValueNum[0]->showNum, "00:52:00");
}

TEST_F(BriefingTest, InLowEndModeOnlyANewObjectFillsItself) {
    GameManager::isgalaxyY = true;
    GameManager::CareerGenerateRaceInfo(0);
    Create();
    world.Step();
    EXPECT_EQ(ui->ShowRewardValueNum[0]->showNum, "r:1");
    root->SetActive(false);
    GameManager::CareerGenerateRaceInfo(3);
    root->SetActive(true);
    // Level 3 would read 5000m here, so the old text proves that nothing was refilled.
    EXPECT_EQ(ui->ShowRewardValueNum[0]->showNum, "r:1") << "a switch-on fills nothing in low-end mode";
}

TEST_F(BriefingTest, ARecordOutOfRangeShowsLevelZeroAndAnEmptyMap) {
    GameManager::CareerGenerateRaceInfo(0);
    // Set after the race is generated, so these are the values the briefing finds at its start.
    GameManager::trackNum = 9;
    GameManager::currentSelectLevel = 60;
    Create();
    world.Step(3);
    EXPECT_EQ(ui->MapShowMaterial->GetTexture("_MainOneTex"), nullptr);
    EXPECT_EQ(ui->MapShowMaterial->GetTexture("_MainTwoTex"), nullptr);
    EXPECT_EQ(ui->MapShow->GetComponent<ScreenImage>()->texture, nullptr);
    // The two fallbacks differ: the texts use level 0, whose third line is r:3, while an unknown
    // track leaves the map without a picture.
    EXPECT_EQ(ui->ShowRewardInfoNum[0]->showNum, "$2000");
    EXPECT_EQ(ui->ShowRewardValueNum[2]->showNum, "r:3");
}

TEST_F(BriefingTest, TheBackButtonOnlyChangesTheMenuState) {
    GameObject& logObject = GameObject::Create("StateLog");
    StateLog& log = logObject.AddComponent<StateLog>();
    GameManager::CareerGenerateRaceInfo(0);
    Create();
    world.Step();
    Tap("CareerLastShowBackButtonUI");
    // The fixture already left the state at CAREER_LEVEL_PASS_STATE, so the single entry in the
    // log is what shows that the tap asked for it.
    ASSERT_EQ(log.entered.size(), 1u);
    EXPECT_EQ(log.entered[0], STATE::CAREER_LEVEL_PASS_STATE);
    EXPECT_EQ(Messenger::GetCurrentState(), STATE::CAREER_LEVEL_PASS_STATE);
    EXPECT_TRUE(engine::Ref<LastShowUI>(ui)) << "the briefing stays for the next showing";
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
}

// The car button hands the career race to the shop through the loader; the shop's continue then
// starts it with GoRaceIng, and the loader brings up the level's track with the race on it.
TEST_F(BriefingTest, TheCarButtonOpensTheShopAndTheRaceFollowsOnTheLevelsTrack) {
    constexpr int level = 5;
    GameManager::CareerGenerateRaceInfo(level);
    // Both start at values the button must change, so the checks after the tap cannot pass on
    // leftovers.
    GameManager::ModeType = GameManager::MODETYPE::QUICKRACE;
    GameManager::inShopType = 0;
    Create();
    world.Step();
    // Turns false once the object is destroyed, which the raw root pointer cannot tell.
    engine::Ref<GameObject> briefing(root);
    Tap("SelectCarButtonUI");
    EXPECT_FALSE(briefing) << "destroyed before the scene changes";
    EXPECT_EQ(GameManager::nextLoadScence, "Shop");
    EXPECT_EQ(GameManager::inShopType, 1);
    EXPECT_EQ(GameManager::ModeType, GameManager::MODETYPE::CAREER);
    world.Step(3);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Shop");

    // The shop's continue.
    GameManager::GoRaceIng();
    engine::SceneManager::LoadScene(Scenes::kLoader);
    world.Step(3);
    const std::string track = GameManager::trackName[GameManager::LevelTrackIndex[level]];
    EXPECT_EQ(engine::SceneManager::activeSceneName(), track);
    // The level's player and lap counts must survive both scene changes on the way from the
    // briefing to the track.
    EXPECT_EQ(GameManager::numPlayers, GameManager::LevelNumPlayer[level]);
    EXPECT_EQ(GameManager::raceLapCount, GameManager::LevelRaceCount[level]);
    EXPECT_NE(GameObject::FindObjectOfType<CarGameLogic>(), nullptr);
}

}  // namespace
