// The game manager on the real loop: boot, singleton, loader scene changes, screen and device modes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/CoreScenes.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/LoadScence.h"
#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/store/FilePrefsBackend.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/AudioController.h"

using engine::GameObject;
using engine::Prefs;
using engine::SceneManager;
using GM = GameManager;

namespace {

// Much of GameManager's state is static and outlives a test, so SetUp resets the parts these tests
// read before any scene is loaded. Nothing is booted here: a test first stores the prefs or sets
// the screen size it needs, then calls Boot.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<testsupport::HeadlessWorld>();
        // With an earlier manager still on record, the one made at boot would count as a duplicate
        // and destroy itself, as SecondManagerDestroysItselfAndLeavesTheRecord shows.
        GM::GameManagerScript.reset();
        GM::nextLoadScence.clear();
        // IsOpen answers true once and false from then on, so the flag has to be raised again for
        // each test.
        GM::bIsOpen = true;
        GM::isgalaxyY = false;
        GM::controlSensitive = 0;
        // Clearing first drops what an earlier test added, such as "Second" or the developer
        // scene. Registering alone would not do, because it leaves existing names in place.
        SceneManager::ClearRegistry();
        RegisterCoreScenes();
    }
    void TearDown() override { world.reset(); }
    // The cast is unchecked, so this works only while the current backend is the in-memory one. A
    // test that installs another backend must not call it.
    static int saves() { return static_cast<engine::MemoryPrefsBackend*>(Prefs::backend())->saves; }
    void Boot() {
        // LoadSceneNow runs the boot scene at once. The step that follows lets the change to the
        // main menu take place. A failed ASSERT leaves this helper only, and the calling test goes
        // on.
        ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kBoot));
        world->Step();
    }
    std::unique_ptr<testsupport::HeadlessWorld> world;
};

}  // namespace

TEST_F(GameManagerTest, BootCreatesTheManagerAndOpensTheMainMenu) {
    // The values are stored before Boot because the manager reads the store when it starts.
    Prefs::SetInt("player_conis", 1234);
    // The value is a bit mask with one bit per car. 0xFF sets bits 0 to 7, so it covers car 4,
    // which is selected next.
    Prefs::SetInt("player_own_car", 0xFF);  // a car the player owns
    Prefs::SetInt("player_select_car", 4);
    Boot();
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    GameObject* object = GameObject::Find("GameManager");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(GM::GameManagerScript.get(), object->GetComponent<GameManager>());
    EXPECT_EQ(GM::playerConis, 1234);
    EXPECT_EQ(GameData::playerSelectCar, 4);
    // The index is the player's slot and the value its grid place: slot 0 starts in place 5, the
    // last of six, and slots 1 to 5 take places 0 to 4.
    EXPECT_EQ(GM::playerStartPosition, (std::array<int, 6>{5, 0, 1, 2, 3, 4}));
    EXPECT_EQ(GM::currentGameCount, 0);
    EXPECT_EQ(GM::controlSensitive, 0.0f); // read later, by the options or the race
}

TEST_F(GameManagerTest, SecondManagerDestroysItselfAndLeavesTheRecord) {
    Boot();
    GameManager* first = GM::GameManagerScript.get();
    // The live coins (42) and the stored coins (99) differ on purpose: a second manager that read
    // the store again before destroying itself would turn 42 into 99.
    GM::playerConis = 42;
    GM::trackNum = 2;
    Prefs::SetInt("player_conis", 99);
    SceneManager::Register("Second", [] { GameObject::Create("GameManager").AddComponent<GameManager>(); });
    SceneManager::LoadScene("Second");
    world->Step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(GameObject::FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GM::GameManagerScript.get(), first);
    EXPECT_EQ(GM::playerConis, 42);
    EXPECT_EQ(GM::trackNum, 2);
}

TEST_F(GameManagerTest, DeveloperSceneGivesCoinsAndKeepsTheFirstManager) {
    // SetUp has already registered the ordinary scenes. This second call adds the developer scene
    // to them without clearing the registry.
    RegisterCoreScenes(true);  // a developer build's scenes
    Boot();
    GameManager* first = GM::GameManagerScript.get();
    SceneManager::LoadScene(Scenes::kDevTest);
    world->Step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), Scenes::kDevTest);
    EXPECT_EQ(GameObject::FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GM::GameManagerScript.get(), first);
    // Nothing was stored before Boot, so the amount can only come from loading the developer
    // scene.
    EXPECT_EQ(GM::playerConis, 10000000);
}

TEST_F(GameManagerTest, ManagerSurvivesSceneLoads) {
    Boot();
    GameManager* first = GM::GameManagerScript.get();
    GM::nextLoadScence = Scenes::kShop;
    // LoadScene only asks for the change. The first step makes the loader active, and by the end
    // of the next two its target is active, hence three steps.
    SceneManager::LoadScene(Scenes::kLoader);
    world->Step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Shop");
    EXPECT_EQ(GM::GameManagerScript.get(), first);
    EXPECT_NE(GameObject::Find("GameManager"), nullptr);
}

TEST_F(GameManagerTest, LoaderLoadsItsTargetOrFallsBackToTheMenu) {
    // The empty and the unknown target both fall back to the menu, and so do three names that are
    // registered. Being registered is therefore not enough to be a valid target.
    struct Case { std::string target, expected; };
    const Case cases[] = {
        {"TrackFive", "TrackFive"}, {"Shop", "Shop"}, {"MainMenu", "MainMenu"}, {"", "MainMenu"},
        {"Nowhere", "MainMenu"},
        // Registered scenes that no scene change may target: the loader itself, the boot, the developer scene.
        {"LoadScence", "MainMenu"}, {"Boot", "MainMenu"}, {"DevTest", "MainMenu"},
    };
    // The developer scene has to be registered here. Otherwise the "DevTest" case would pass
    // merely because the name is unknown.
    RegisterCoreScenes(true);
    Boot();
    for (const auto& c : cases) {
        // Each case starts from the shop, so finding the main menu active at the end proves a real
        // change and not a leftover of the previous case.
        SceneManager::LoadScene(Scenes::kShop);
        world->Step();
        GM::nextLoadScence = c.target;
        SceneManager::LoadScene(Scenes::kLoader);
        world->Step();
        // The loader must be seen active for a step of its own before the target replaces it.
        EXPECT_EQ(SceneManager::activeSceneName(), "LoadScence");
        world->Step(2);
        EXPECT_EQ(SceneManager::activeSceneName(), c.expected) << "target '" << c.target << "'";
    }
}

namespace {
// The scene's sound player, counting the stops.
class StopCount : public Audios {
public:
    void stopAllSounds() override { ++stops; }
    int stops = 0;
};
}  // namespace

// The one way between scenes: the target is recorded, the scene's sounds stop, and the loader
// scene comes first, then the target (also when the target is the record's own, as a restart passes it).
TEST_F(GameManagerTest, GoToStopsTheSoundsAndGoesThroughTheLoader) {
    // "before" is what the record holds when GoTo is called. In the second case it names another
    // scene, which shows that GoTo overwrites an old target.
    struct Case { std::string before, target, expected; };
    const Case cases[] = {
        {"", Scenes::kShop, "Shop"},
        {"MainMenu", Scenes::kTracks[2], "TrackThird"},
        {"TrackFour", "", "TrackFour"},  // "": pass GameManager::nextLoadScence itself
    };
    Boot();
    for (const auto& c : cases) {
        SceneManager::LoadScene(Scenes::kMainMenu);
        world->Step();
        // A new counter is made in each round, so the expected count is exactly one stop and not a
        // running total.
        auto& sounds = GameObject::Create("AudioController").AddComponent<StopCount>();
        AudioController::init(&sounds);
        GM::nextLoadScence = c.before;
        // In the restart case the argument is the very string GoTo writes to, so the text must
        // survive: "TrackFour" goes in and "TrackFour" must still be recorded afterwards.
        if (c.target.empty()) LoadScence::GoTo(GM::nextLoadScence);
        else LoadScence::GoTo(c.target);
        EXPECT_EQ(GM::nextLoadScence, c.expected);
        // The count is read before the world steps, while the scene that holds the sound player is
        // still the active one.
        EXPECT_EQ(sounds.stops, 1);
        // GoTo returns with the change still pending, so code after a call to it still runs in the
        // old scene.
        EXPECT_EQ(SceneManager::pendingScene(), "LoadScence");
        world->Step();
        EXPECT_EQ(SceneManager::activeSceneName(), "LoadScence");
        world->Step(2);
        EXPECT_EQ(SceneManager::activeSceneName(), c.expected);
    }
}

TEST_F(GameManagerTest, EverySceneNameLoads) {
    for (const char* name : {"Boot", "MainMenu", "Shop", "LoadScence", "TrackOne", "TrackTwo", "TrackThird",
                             "TrackFour", "TrackFive"})
        EXPECT_TRUE(SceneManager::IsRegistered(name)) << name;
    // SetUp registered the scenes without an argument, so this checks that the default follows the
    // kind of build.
    EXPECT_EQ(SceneManager::IsRegistered(Scenes::kDevTest), kDeveloperBuild);
}

// The developer scene grants coins into the player's real progress: only a developer build has it.
TEST_F(GameManagerTest, OnlyADeveloperBuildHasTheDeveloperScene) {
    for (bool developer : {false, true}) {
        SceneManager::ClearRegistry();
        RegisterCoreScenes(developer);
        EXPECT_EQ(SceneManager::IsRegistered(Scenes::kDevTest), developer);
        // For a name that is not registered, LoadSceneNow returns false instead of loading
        // something else.
        EXPECT_EQ(SceneManager::LoadSceneNow(Scenes::kDevTest), developer);
    }
}

// The program itself: a release build refuses the developer scene and leaves the coins alone.
TEST(GameProgram, AReleaseBuildRefusesTheDeveloperScene) {
    if (kDeveloperBuild) GTEST_SKIP() << "a developer build has the developer scene";
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // data.
    const auto data = std::filesystem::temp_directory_path() / ("torvane-devscene-" + std::to_string(::getpid()));
    // The frame limit makes the program end by itself even if it were to accept the scene, so a
    // failure shows as a wrong exit status and not as a hang.
    const std::string cmd = std::string(TORVANE_TORVANE_EXE) + " --headless --frames 30 --scene DevTest --data-dir " +
                            data.string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only after a
    // normal exit, so a program ended by a signal must fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // If the program wrote no prefs file, the stream yields an empty text and the search below
    // finds nothing, which counts as coins left alone.
    std::ifstream prefs(data / "prefs.json");
    std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("10000000"), std::string::npos);
    std::filesystem::remove_all(data);
}

TEST_F(GameManagerTest, PlaceholdersNeverReplaceARealScene) {
    SceneManager::ClearRegistry();
    bool built = false;
    // The real scene is registered before the core scenes. RegisterCoreScenes must then keep this
    // builder for the name, otherwise the flag stays false.
    SceneManager::Register(Scenes::kShop, [&] { built = true; });
    RegisterCoreScenes();
    SceneManager::LoadSceneNow(Scenes::kShop);
    EXPECT_TRUE(built);
}

TEST_F(GameManagerTest, ScreenScales) {
    // sx and sy are the size divided by 800 and 480. rx and ry are that scale or its inverse,
    // whichever is at least 1: a height of 400 gives 400 / 480 = 0.833 and so 1.2, while a width
    // of 1000 gives 1.25 both times.
    struct Case { int w, h; float sx, sy, rx, ry; };
    const Case cases[] = {
        {400, 240, 0.5f, 0.5f, 2.0f, 2.0f},
        {800, 480, 1.0f, 1.0f, 1.0f, 1.0f},
        {1600, 960, 2.0f, 2.0f, 2.0f, 2.0f},
        {1000, 400, 1.25f, 400.0f / 480.0f, 1.25f, 1.2f},
    };
    for (const auto& c : cases) {
        GM::InitScreenScale(c.w, c.h);
        EXPECT_FLOAT_EQ(GM::ScreenScale.x, c.sx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(GM::ScreenScale.y, c.sy) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(GM::ScreenScaleRec.x, c.rx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(GM::ScreenScaleRec.y, c.ry) << c.w << "x" << c.h;
    }
    // The loop ended with a ScreenScaleRec.x of 1.25, so the 2.0 expected below must come from the
    // boot, which reads the size set here.
    engine::Screen::SetSize(400, 240);
    Boot();
    EXPECT_FLOAT_EQ(GM::ScreenScaleRec.x, 2.0f);
}

TEST_F(GameManagerTest, LowEndModeDecidedOnceOnSmallScreens) {
    GM::judgeGalaxyY(320, 240); // fresh install
    EXPECT_TRUE(GM::isGalaxyY());
    // The default of -1 tells a stored answer from a missing key. One key holds the answer, the
    // other that the question has been settled.
    EXPECT_EQ(Prefs::GetInt("is_galaxy_", -1), 1);
    EXPECT_EQ(Prefs::GetInt("is_judge_galaxy_", -1), 1);

    Prefs::DeleteAll();
    // Progress in the store marks a player who is not new. The same small screen then gets the
    // answer no, and that answer is stored too.
    Prefs::SetInt("level_unlock_10", 1); // a career level already unlocked in topic 0
    GM::judgeGalaxyY(320, 240);
    EXPECT_FALSE(GM::isGalaxyY());
    EXPECT_EQ(Prefs::GetInt("is_galaxy_", -1), 0);
    EXPECT_EQ(Prefs::GetInt("is_judge_galaxy_", -1), 1);

    // The stored answer is turned round by hand while the judged mark stays set. With the level
    // still unlocked a new decision would say no, so true proves that the stored one was used.
    Prefs::SetInt("is_galaxy_", 1); // the decision stands once taken
    GM::judgeGalaxyY(240, 160);
    EXPECT_TRUE(GM::isGalaxyY());

    GM::judgeGalaxyY(480, 320); // larger screens never, whatever is stored
    EXPECT_FALSE(GM::isGalaxyY());

    // Same small screen and empty store as at the start, but now the decision has to be reached
    // through the boot.
    engine::Screen::SetSize(320, 240);
    Prefs::DeleteAll();
    Boot();
    EXPECT_TRUE(GM::isGalaxyY());
}

TEST_F(GameManagerTest, IsOpenOnlyOnce) {
    EXPECT_TRUE(GM::IsOpen());
    EXPECT_FALSE(GM::IsOpen());
    EXPECT_FALSE(GM::IsOpen());
}

TEST_F(GameManagerTest, GetControlTypeSetsManualTilt) {
    GM::GetControlType();
    EXPECT_EQ(GM::currentType, GM::ControlType::G_SENSOR_MAN_ACC);
}

TEST_F(GameManagerTest, StoreSavedOnPauseFocusLossAndQuit) {
    Boot();
    // Looks into the backend's saved copy and not at the live values, so a setting that was
    // changed but not written out does not show. The result is -1 if the key was never saved.
    auto saved = [] {
        auto& s = static_cast<engine::MemoryPrefsBackend*>(Prefs::backend())->saved;
        auto it = s.find("control_type");
        return it == s.end() ? -1 : it->second;
    };
    // Each event gets its own value (1, 2, 3), so a match proves that this very event wrote the
    // store and not an earlier one.
    GameData::SaveControlType(1);
    engine::Application::SetPaused(false);
    EXPECT_EQ(saved(), -1); // coming back saves nothing
    engine::Application::SetPaused(true);
    EXPECT_EQ(saved(), 1);
    GameData::SaveControlType(2);
    engine::Application::SetFocus(false);
    EXPECT_EQ(saved(), 2);
    GameData::SaveControlType(3);
    engine::Application::Shutdown();
    EXPECT_EQ(saved(), 3);
}

// Two runs of the game in one process. They share nothing on purpose but the prefs file, so what
// the second reads must have reached the disk in the first.
TEST(GameManagerRuns, SettingsAndCoinsCarryToTheNextRun) {
    const auto dir = std::filesystem::temp_directory_path() / ("torvane-core-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    for (int run = 0; run < 2; ++run) {
        testsupport::HeadlessWorld world;
        // The file backend has to be in place before the boot scene loads, because the manager
        // reads its values from the store at that point.
        Prefs::UseBackend(std::make_unique<engine::FilePrefsBackend>(file));
        // Without this the second run would find the first run's manager on record.
        GM::GameManagerScript.reset();
        SceneManager::ClearRegistry();
        RegisterCoreScenes();
        ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kBoot));
        world.Step();
        if (run == 0) {
            GameData::SaveMusic(100, 1);
            GameData::SaveSenstive(30, 0);
            GameData::SaveControlType(3);
            GameData::SaveQualitySet(70);
            GameData::SaveConis(4321);
            // The settings are written out when the run ends.
        } else {
            EXPECT_EQ(GM::playerConis, 4321);
            // The volume is stored on a scale up to 255 and held as a fraction: 100 becomes about
            // 0.392.
            EXPECT_FLOAT_EQ(GameData::musicVolume, 100.0f / 255.0f);
            EXPECT_EQ(GameData::ReadSenstive(0), 30);
            EXPECT_EQ(GameData::ReadControlType(), 3);
            EXPECT_EQ(GameData::ReadQualitySet(), 70);
        }
        engine::Application::Shutdown();
    }
    std::filesystem::remove_all(dir);
}
