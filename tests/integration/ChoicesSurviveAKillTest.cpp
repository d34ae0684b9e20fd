// A setting or a look the player chooses is on disk as soon as it is chosen: the game process is
// killed (SIGKILL, no quit save) while it runs on, and prefs.json already holds the choice.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/json/Json.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/store/Prefs.h"
#include "menu/OptionsControl.h"
#include "shop/ShopScreenManger.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/Processes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::GameObject;

engine::Vector2 Centre(const GameObject* g) {
    EXPECT_NE(g, nullptr);
    const auto* img = g ? g->GetComponent<engine::ScreenImage>() : nullptr;
    EXPECT_NE(img, nullptr);
    if (!img) return {0, 0};
    return img->GetScreenRect().center();
}

std::string Point(engine::Vector2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// A tap at frame `at` of the script.
std::string TapAt(int at, engine::Vector2 p) {
    return std::to_string(at) + " touch 0 " + Point(p) + "\n" + std::to_string(at + 3) + " lift 0\n";
}

engine::Json ReadStore(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return engine::ParseJson(text.str()).value_or(engine::Json::object());
}

class ChoicesSurviveAKill : public ::testing::Test {
protected:
    fs::path dir;
    testsupport::HeadlessWorld world;

    void SetUp() override {
        // The game below runs with the desktop's host, which offers no store, video, rating or
        // other games: the layouts here are measured without them too.
        auto host = std::make_unique<engine::android::ScriptedHost>();
        host->offered = {false, false, false, false};
        engine::android::Bridge::SetHost(std::move(host));
        engine::Screen::SetSize(800, 480);
        GameManager::InitScreenScale(800, 480);
        RegisterContent();
        dir = fs::temp_directory_path() / ("torvane-kill-" + std::string(::testing::UnitTest::GetInstance()
                                                                               ->current_test_info()
                                                                               ->name()) +
                                           "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "prefs.json") << "{\"show_tutorials\": 1}\n";
    }
    void TearDown() override {
        engine::android::Bridge::Reset();
        engine::Prefs::UseMemory();
        fs::remove_all(dir);
    }

    // Plays the script in a headless game that runs on after it, waits until the store on disk
    // answers `chosen` while the game still runs, then kills it; returns the store as it was left.
    engine::Json PlayAndKill(const std::string& script, const std::function<bool(const engine::Json&)>& chosen) {
        std::ofstream(dir / "script.txt") << script;
        testsupport::Process game = testsupport::Process::Start(
            {TORVANE_TORVANE_EXE, "--headless", "--size", "800x480", "--data-dir", (dir / "data").string(),
             "--input-script", (dir / "script.txt").string(), "--frames", "100000000"},
            dir / "game.log");
        EXPECT_TRUE(game.started());
        bool seen = false;
        for (auto until = std::chrono::steady_clock::now() + 30s; !seen && std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(50ms);
            seen = chosen(ReadStore(dir / "data" / "prefs.json"));
        }
        EXPECT_TRUE(game.Running()) << "the game ended by itself (a quit saves): " << game.Log();
        game.Kill();
        EXPECT_TRUE(seen) << "the choice never reached the disk while the game ran\n" << game.Log();
        return ReadStore(dir / "data" / "prefs.json");
    }
};

// Options: WHEEL picked, then the sound knob dragged down and let go.
TEST_F(ChoicesSurviveAKill, TheControlSchemeAndTheSoundLevelAreOnDiskWhenChosen) {
    // Where the player's taps land, from the menu and the options screen as the game lays them out.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(5);
    const engine::Vector2 optionsButton = Centre(GameObject::Find("OptionsButtonUI"));
    GameObject* screen = engine::Instantiate("OptionsUI");
    ASSERT_NE(screen, nullptr);
    world.Step();
    auto* options = screen->GetComponent<OptionsControl>();
    ASSERT_NE(options, nullptr);
    const engine::Vector2 wheel = Centre(options->UIbtton[OptionsControl::WHEEL_BUTTON].get());
    const engine::Vector2 knob = Centre(options->UIbtton[OptionsControl::SOUND_KNOB].get());
    const float travel = static_cast<float>(options->largestLen);
    ASSERT_GT(travel, 40.0f);

    std::string script = TapAt(20, optionsButton) + TapAt(80, wheel);
    script += "140 touch 0 " + Point(knob) + "\n";
    for (int k = 1; k <= 10; ++k)
        script += std::to_string(140 + k) + " touch 0 " + Point({knob.x - travel * 0.05f * k, knob.y}) + "\n";
    script += "160 lift 0\n";
    const auto soundByte = [](const engine::Json& disk) {
        return GameData::GetNBitValue(8, disk.value(GameData::MUSIC_VALUE, GameData::DEFAULT_MUSIC), 0);
    };
    const engine::Json disk = PlayAndKill(script, [&](const engine::Json& d) {
        return d.value(GameData::CONTROL_TYPE, -1) == static_cast<int>(GameManager::ControlType::STEER_MAN_ACC) &&
               soundByte(d) < 200;
    });
    EXPECT_EQ(disk.value(GameData::CONTROL_TYPE, -1), static_cast<int>(GameManager::ControlType::STEER_MAN_ACC));
    EXPECT_LT(soundByte(disk), 200) << disk.dump();
    EXPECT_GT(soundByte(disk), 9) << "half the travel is still on";
    // The next run reads them.
    engine::Prefs::UseFile(dir / "data" / "prefs.json");
    EXPECT_EQ(GameData::ReadControlType(), static_cast<int>(GameManager::ControlType::STEER_MAN_ACC));
    EXPECT_EQ(GameData::ReadMusic(0), soundByte(disk));
}

// The shop from the menu: the car page, the customisation page, a paint, a decal and a tint.
TEST_F(ChoicesSurviveAKill, APaintADecalAndATintAreOnDiskWhenChosen) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(5);
    const engine::Vector2 shopButton = Centre(GameObject::Find("ShopButtonUI"));
    GameManager::inShopType = 0;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kShop));
    world.Step(60);
    auto* shop = GameObject::FindObjectOfType<ShopScreenManger>();
    ASSERT_NE(shop, nullptr);
    const engine::Vector2 carPage = Centre(GameObject::Find("ShopCarButtonUI"));
    shop->ShopCarButtonUIOnClick();
    world.Step(30);
    const engine::Vector2 customise = Centre(GameObject::Find("ShopCustomizeButtonUI"));
    shop->ShopCustomizeButtonUIOnClick();
    world.Step(30);
    const auto at = [](const char* name) { return Centre(GameObject::Find(name)); };
    const engine::Vector2 paint2 = at("UpdateCustomize3"), decalTab = at("DecalButtonUI"),
                          decal1 = at("UpdateCustomize2"), windowTab = at("WindowButtonUI"),
                          window3 = at("UpdateCustomize4");

    const std::string script = TapAt(20, shopButton) + TapAt(140, carPage) + TapAt(200, customise) +
                               TapAt(260, paint2) + TapAt(320, decalTab) + TapAt(380, decal1) +
                               TapAt(440, windowTab) + TapAt(500, window3);
    const std::string key = GameData::PLAYER_SELECT_CAR_CUSTOMZE + "0_";
    const engine::Json disk = PlayAndKill(script, [&](const engine::Json& d) {
        return d.value(key + "0", -1) == 2 && d.value(key + "1", -1) == 1 && d.value(key + "2", -1) == 3;
    });
    EXPECT_EQ(disk.value(key + "0", -1), 2) << disk.dump();
    EXPECT_EQ(disk.value(key + "1", -1), 1);
    EXPECT_EQ(disk.value(key + "2", -1), 3);
    engine::Prefs::UseFile(dir / "data" / "prefs.json");
    EXPECT_EQ(GameData::ReadSelectCustomze(0, 0), 2);
    EXPECT_EQ(GameData::ReadSelectCustomze(0, 1), 1);
    EXPECT_EQ(GameData::ReadSelectCustomze(0, 2), 3);
}

}  // namespace
