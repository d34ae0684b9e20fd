// The menu controller on the real menu scene: what each state shows, hides and records, what
// leaving a state undoes, the back key, the first state of a visit and the low-end mode.
#include <memory>
#include <string>
#include <vector>

#include "bridge/OnlineStateControl.h"
#include "core/GameData.h"
#include "core/GameMode.h"
#include "core/SceneNames.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/animation/Animation.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/store/Prefs.h"
#include "ui/MySingleTouchPointButton.h"
#include "tests/menu/MainMenuFixture.h"

using engine::GameObject;
using menutest::MainMenuFixture;

namespace {

// Stand-ins for the screens other parts of the menu build, so their show / destroy handling is
// visible here: a plain object named after the template.
void RegisterProbeTemplates() {
    for (const char* name : {"OptionsUI", "QuickRaceUI", "LastShowUI"})
        engine::Templates::Register(name, [name]() -> GameObject& { return GameObject::Create(name); });
}

bool Shown(const engine::Ref<GameObject>& g) { return g && g->activeSelf(); }

std::string Background(MainScreenManger& m) {
    auto* image = m.BackGroundUI->GetComponent<engine::ScreenImage>();
    return image && image->texture ? image->texture->name : "";
}

class MainMenuTest : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        RegisterProbeTemplates();
    }
};

}  // namespace

// Entering each state from the main screen, by the holder itself.
TEST_F(MainMenuTest, EachStateShowsItsScreenRecordsTheShopReturnAndSetsTheBackground) {
    struct Case {
        STATE state;
        bool mainShown, onlineShown;
        int shopCode;
        const char* background;
        const char* screen;  // the object that must exist afterwards ("" none)
    };
    const Case cases[] = {
        {STATE::MAIN_MENU_STATE, true, false, 0, "beijing", ""},
        // Leaving the main screen already set the other background; the options keep it.
        {STATE::OPTIONS_STATE, false, false, 0, "beijing2", "OptionsUI"},
        {STATE::QUICK_RACE_STATE, false, false, 2, "beijing2", "QuickRaceUI"},
        {STATE::CAREER_TOPIC_PASS_STATE, false, false, 3, "beijing2", "CareerUI"},
        // The level screen and the briefing leave the main group alone; it is under them.
        {STATE::CAREER_LEVEL_PASS_STATE, true, false, 4, "beijing2", "CareerLevel"},
        {STATE::CAREER_LAST_SHOW_STATE, true, false, 1, "beijing2", "LastShowUI"},
        {STATE::ONLINE_MENU_STATE, false, true, 10, "beijing", ""},
        {STATE::NULL_STATE, true, false, 0, "beijing2", ""},
    };
    Boot();
    MainScreenManger& m = Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Messenger::EnterState(STATE::MAIN_MENU_STATE);
        world.Step(1);
        ASSERT_EQ(State(), STATE::MAIN_MENU_STATE);
        Messenger::EnterState(c.state);
        world.Step(2);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(Shown(m.MainUI), c.mainShown);
        EXPECT_EQ(Shown(m.OnlineUI), c.onlineShown);
        EXPECT_EQ(m.MainUI->transform().position(), engine::Vector3(c.mainShown ? 0.0f : -1.0f, 0, 0));
        EXPECT_EQ(GameManager::mainInShopState, c.shopCode);
        EXPECT_EQ(Background(m), c.background);
        EXPECT_EQ(Shown(m.GameLogo), c.state != STATE::OPTIONS_STATE);
        if (*c.screen) {
            GameObject* screen = GameObject::Find(c.screen);
            ASSERT_NE(screen, nullptr) << c.screen;
            EXPECT_TRUE(screen->activeInHierarchy());
        }
    }
}

TEST_F(MainMenuTest, TheOnlineMenuKeepsTheMainBackgroundAndTheOptionsKeepWhateverWasShown) {
    Boot();
    MainScreenManger& m = Manager();
    Messenger::EnterState(STATE::ONLINE_MENU_STATE);
    EXPECT_EQ(Background(m), "beijing");
    EXPECT_EQ(m.OnlineUI->transform().position(), engine::Vector3(0, 0, 0));
    Messenger::EnterState(STATE::OPTIONS_STATE);
    EXPECT_EQ(Background(m), "beijing");
    EXPECT_FALSE(Shown(m.OnlineUI));
    EXPECT_EQ(m.OnlineUI->transform().position(), engine::Vector3(-1, 0, 0));
}

// Options opened from the main screen and left by the back button or the back key.
TEST_F(MainMenuTest, LeavingTheOptionsReturnsToTheStateBeforeAndShowsTheLogoAgain) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Boot();
        MainScreenManger& m = Manager();
        TapObject("OptionsButtonUI");
        ASSERT_EQ(State(), STATE::OPTIONS_STATE);
        EXPECT_FALSE(Shown(m.GameLogo));
        ASSERT_TRUE(m.OptionsUI);
        if (byKey) BackKey();
        else engine::SendMessage(&m.gameObject(), "OptionsBackButtonUIOnClick");
        world.Step(2);
        EXPECT_EQ(State(), STATE::MAIN_MENU_STATE);
        EXPECT_TRUE(Shown(m.GameLogo));
        EXPECT_FALSE(m.OptionsUI);
        EXPECT_EQ(GameObject::Find("OptionsUI"), nullptr) << "the options screen is destroyed";
        EXPECT_TRUE(Shown(m.MainUI));
    }
}

TEST_F(MainMenuTest, TheMainScreenDestroysTheQuickRaceScreenAndReenablesItsButtons) {
    Boot();
    MainScreenManger& m = Manager();
    TapObject("QuickRaceButtonUI");
    ASSERT_EQ(State(), STATE::QUICK_RACE_STATE);
    ASSERT_TRUE(m.QuickRaceUI);
    m.CareerButton->isEnable = false;
    m.QuickRaceButton->isEnable = false;
    BackKey();
    EXPECT_EQ(State(), STATE::MAIN_MENU_STATE);
    EXPECT_EQ(GameObject::Find("QuickRaceUI"), nullptr);
    EXPECT_TRUE(m.CareerButton->isEnable);
    EXPECT_TRUE(m.QuickRaceButton->isEnable);
}

// The window lost the focus with the mouse held on CAREER: the cancelled touch opens nothing.
TEST_F(MainMenuTest, ACancelledTouchOnCareerOpensNothing) {
    Boot();
    auto* image = GameObject::Find("CareerButtonUI")->GetComponent<engine::ScreenImage>();
    const engine::Vector2 c = image->GetScreenRect().center();
    Play("1 touch 0 " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n4 cancel 0\n");
    world.Step(40);
    EXPECT_EQ(State(), STATE::MAIN_MENU_STATE);
    TapObject("CareerButtonUI");
    EXPECT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE) << "the next click opens it";
}

TEST_F(MainMenuTest, TheBackKeyGoesOneScreenBack) {
    struct Case {
        STATE from, to;
    };
    const Case cases[] = {
        {STATE::OPTIONS_STATE, STATE::MAIN_MENU_STATE},  // the state before the options
        {STATE::QUICK_RACE_STATE, STATE::MAIN_MENU_STATE},
        {STATE::CAREER_TOPIC_PASS_STATE, STATE::MAIN_MENU_STATE},
        {STATE::ONLINE_MENU_STATE, STATE::MAIN_MENU_STATE},
        {STATE::CAREER_LEVEL_PASS_STATE, STATE::CAREER_TOPIC_PASS_STATE},
        {STATE::CAREER_LAST_SHOW_STATE, STATE::CAREER_LEVEL_PASS_STATE},
        {STATE::NULL_STATE, STATE::NULL_STATE},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        Messenger::EnterState(STATE::MAIN_MENU_STATE);
        Messenger::EnterState(c.from);
        world.Step(2);
        BackKey();
        EXPECT_EQ(State(), c.to);
        EXPECT_FALSE(engine::Application::quitRequested());
    }
}

TEST_F(MainMenuTest, TheBackKeyOnTheMainScreenSavesAndQuits) {
    Boot();
    auto owned = std::make_unique<engine::android::ScriptedHost>();
    engine::android::ScriptedHost* host = owned.get();
    engine::android::Bridge::SetHost(std::move(owned));
    GameManager::currentActivity = true;
    engine::Prefs::SetInt("probe_unsaved", 5);
    ASSERT_FALSE(engine::Application::quitRequested());
    BackKey();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(host->CallsTo("dispose").size(), 1u) << "the Android side's services are released";
    EXPECT_EQ(engine::Prefs::GetInt("probe_unsaved", 0), 5);
}

// The first state of a visit follows the code the shop or the race left.
TEST_F(MainMenuTest, TheFirstStateFollowsTheStoredMenuCode) {
    struct Case {
        int code;
        STATE state;
    };
    const Case cases[] = {
        {0, STATE::MAIN_MENU_STATE},         {1, STATE::CAREER_LAST_SHOW_STATE}, {2, STATE::QUICK_RACE_STATE},
        {3, STATE::CAREER_TOPIC_PASS_STATE}, {4, STATE::CAREER_LEVEL_PASS_STATE}, {10, STATE::ONLINE_MENU_STATE},
        {5, STATE::NULL_STATE},              {7, STATE::NULL_STATE},             {-1, STATE::NULL_STATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        STATE s = STATE::NULL_STATE;
        EXPECT_EQ(MainScreenManger::FirstState(c.code, s), c.state != STATE::NULL_STATE);
        if (c.state != STATE::NULL_STATE) {
            EXPECT_EQ(s, c.state);
        }
    }
    // And on the real scene, a visit after the race's "next level" opens the briefing.
    GameManager::mainMenuState = 1;
    Boot();
    EXPECT_EQ(State(), STATE::CAREER_LAST_SHOW_STATE);
    GameObject* briefing = GameObject::Find("LastShowUI");
    ASSERT_NE(briefing, nullptr);
    EXPECT_TRUE(briefing->activeInHierarchy());
    EXPECT_FALSE(Shown(Manager().MainUI)) << "the main screen's buttons are not live under the briefing";
    EXPECT_TRUE(Shown(Manager().BkLoading));
    EXPECT_TRUE(Manager().BkLoading->GetComponent<engine::Animation>()->isPlaying());
}

TEST_F(MainMenuTest, AnUnknownMenuCodeEntersNoState) {
    GameManager::mainMenuState = 42;
    Boot();
    EXPECT_EQ(State(), STATE::NULL_STATE);
    EXPECT_FALSE(Shown(Manager().MainUI));
    BackKey();
    EXPECT_FALSE(engine::Application::quitRequested()) << "the back key does nothing without a state";
}

// The first open of a run waits for the host's start-up view; a later visit opens at once.
TEST_F(MainMenuTest, OnlyTheFirstOpenWaitsAndHidesTheWaitViewOnce) {
    auto owned = std::make_unique<engine::android::ScriptedHost>();
    engine::android::ScriptedHost* host = owned.get();
    engine::android::Bridge::SetHost(std::move(owned));
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(1);  // the boot scene loads the menu at the end of its first frame
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    world.Step(1);  // the menu starts: its wait begins
    EXPECT_EQ(State(), STATE::NULL_STATE);
    EXPECT_TRUE(host->CallsTo("internalHideFakeLoading").empty());
    world.Step(2);
    EXPECT_EQ(State(), STATE::MAIN_MENU_STATE);
    EXPECT_EQ(host->CallsTo("internalHideFakeLoading").size(), 1u);

    engine::SceneManager::LoadScene(Scenes::kMainMenu);
    world.Step(2);
    EXPECT_EQ(State(), STATE::MAIN_MENU_STATE);
    EXPECT_EQ(host->CallsTo("internalHideFakeLoading").size(), 1u);
    EXPECT_TRUE(Shown(Manager().MainUI));
}

// Outside low-end mode the level screen and the briefing are made once at start, switched off,
// and reused; in low-end mode they are made on demand and destroyed when left.
void ExpectScreensOnDemand(testsupport::HeadlessWorld& world, bool lowEnd) {
    MainScreenManger& m = MainMenuFixture::Manager();
    EXPECT_EQ(static_cast<bool>(m.CareerLevel), !lowEnd);
    EXPECT_EQ(static_cast<bool>(m.LastShowUI), !lowEnd);
    if (!lowEnd) {
        EXPECT_FALSE(m.CareerLevel->activeSelf());
        EXPECT_FALSE(m.LastShowUI->activeSelf());
    }
    std::vector<int> levelIds, briefingIds;
    for (int visit = 0; visit < 2; ++visit) {
        Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
        ASSERT_TRUE(m.CareerLevel);
        EXPECT_TRUE(m.CareerLevel->activeSelf());
        levelIds.push_back(m.CareerLevel->GetInstanceID());
        Messenger::EnterState(STATE::CAREER_LAST_SHOW_STATE);
        world.Step(1);
        EXPECT_EQ(static_cast<bool>(m.CareerLevel), !lowEnd) << "the level screen destroys itself in low-end mode";
        ASSERT_TRUE(m.LastShowUI);
        briefingIds.push_back(m.LastShowUI->GetInstanceID());
        Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
        world.Step(1);
        EXPECT_EQ(static_cast<bool>(m.LastShowUI), !lowEnd);
        if (!lowEnd) {
            EXPECT_FALSE(m.LastShowUI->activeSelf());
        }
    }
    EXPECT_EQ(levelIds[0] == levelIds[1], !lowEnd);
    EXPECT_EQ(briefingIds[0] == briefingIds[1], !lowEnd);
}

TEST_F(MainMenuTest, TheLevelScreenAndTheBriefingAreMadeOnceAndReused) {
    Boot();
    ASSERT_FALSE(GameManager::isGalaxyY());
    ExpectScreensOnDemand(world, false);
}

TEST_F(MainMenuTest, LowEndModeMakesTheLevelScreenAndTheBriefingOnDemand) {
    engine::Screen::SetSize(320, 240);  // a fresh install on a small screen decides for the mode
    Boot();
    ASSERT_TRUE(GameManager::isGalaxyY());
    ExpectScreensOnDemand(world, true);
}

// Without any screen templates (or the sound player) every state is still entered and left.
TEST_F(MainMenuTest, MissingTemplatesLeaveTheirScreensEmptyAndTheMenuWorking) {
    engine::Templates::ClearRegistry();
    Boot();
    MainScreenManger& m = Manager();
    const STATE all[] = {STATE::OPTIONS_STATE,          STATE::MAIN_MENU_STATE,        STATE::QUICK_RACE_STATE,
                         STATE::CAREER_TOPIC_PASS_STATE, STATE::CAREER_LEVEL_PASS_STATE, STATE::CAREER_LAST_SHOW_STATE,
                         STATE::CAREER_LEVEL_PASS_STATE, STATE::ONLINE_MENU_STATE,     STATE::MAIN_MENU_STATE};
    for (STATE s : all) {
        Messenger::EnterState(s);
        world.Step(1);
        EXPECT_EQ(State(), s);
    }
    EXPECT_FALSE(m.OptionsUI);
    EXPECT_FALSE(m.QuickRaceUI);
    EXPECT_FALSE(m.CareerUI);
    EXPECT_FALSE(m.CareerLevel);
    EXPECT_FALSE(m.LastShowUI);
    EXPECT_TRUE(Shown(m.MainUI));
    // Once the template is there again, the next entry makes the screen.
    RegisterProbeTemplates();
    Messenger::EnterState(STATE::QUICK_RACE_STATE);
    EXPECT_TRUE(m.QuickRaceUI);
}

TEST_F(MainMenuTest, TheShopButtonOpensTheShopThroughTheLoader) {
    Boot();
    GameManager::inShopType = 1;
    TapObject("ShopButtonUI");
    EXPECT_EQ(GameManager::nextLoadScence, "Shop");
    EXPECT_EQ(GameManager::inShopType, 0);
    world.Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Shop");
}

TEST_F(MainMenuTest, TheOnlineButtonsPickTheMatchKindAndOpenTheShopForACar) {
    struct Case {
        const char* button;
        int onlineType;
    };
    for (const Case& c : {Case{"QuickStartButtonUI", 0}, Case{"InviteFriendsButtonUI", 1}}) {
        SCOPED_TRACE(c.button);
        Boot();
        GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH);
        GameManager::onlineType = 1 - c.onlineType;
        TapObject("MultiPlayerButtonUI");
        ASSERT_EQ(State(), STATE::ONLINE_MENU_STATE);
        TapObject(c.button);
        EXPECT_EQ(GameManager::onlineType, c.onlineType);
        EXPECT_EQ(GameMode::GetGameMode(), GameMode::Mode::ONLINE_MATCH);
        EXPECT_EQ(GameManager::nextLoadScence, "Shop");
        EXPECT_EQ(GameManager::inShopType, 1);
        world.Step(3);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "Shop");
    }
}

// The online menu carries the sign-in button: a finger on it signs in through the Android side,
// and it then shows the signed-in look.
TEST_F(MainMenuTest, TheOnlineMenuHasALiveSignInButton) {
    Boot();
    auto owned = std::make_unique<engine::android::ScriptedHost>();
    engine::android::ScriptedHost* host = owned.get();
    engine::android::Bridge::SetHost(std::move(owned));
    GameManager::currentActivity = true;
    Messenger::EnterState(STATE::ONLINE_MENU_STATE);
    world.Step();
    engine::GameObject* log = engine::GameObject::Find("LogButtonUI");
    ASSERT_NE(log, nullptr);
    ASSERT_NE(log->GetComponent<OnlineStateControl>(), nullptr);
    EXPECT_EQ(log->GetComponent<engine::ScreenImage>()->texture, engine::Textures::TryFind("OnlineLogIn"));
    host->Answer("isSignIn", true);
    TapObject("LogButtonUI");
    EXPECT_EQ(host->CallsTo("SignInOut").size(), 1u);
    EXPECT_EQ(log->GetComponent<engine::ScreenImage>()->texture, engine::Textures::TryFind("OnlineLogOut"));
}
