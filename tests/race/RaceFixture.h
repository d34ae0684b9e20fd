/*
 * Puts a race controller into one known state before a test runs. The constructor registers
 * content, points the preference store at a fresh folder, resets the static race settings, then
 * creates the controller and hands it plain pictures and number rows. A test sets the player's
 * place and finish value through the helpers, calls the controller, and compares textures or reads
 * the stored values again after a reload. The settings are statics shared by the whole process,
 * which is why they are set again for each test.
 */
#pragma once
// A race controller in a headless world with the screen objects the results and the pause read,
// built by hand; the controller's object stays switched off so that its own start (spawning the
// cars) never runs, and the tests call its operations as the buttons and the frame would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/audio/AudioPlayers.h"
#include "core/CoreScenes.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/SceneNames.h"
#include "core/Slots.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/AudioController.h"
#include "ui/GameAudios.h"
#include "ui/MyButton.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

void RegisterAudioContent();

namespace racetest {

using engine::GameObject;
using State = GameScenceState::GameState;

// The name is ignored: two calls with the same text still give two different textures, so tests
// tell pictures apart by pointer, not by content.
inline std::shared_ptr<engine::Texture> Tex(const std::string&) { return std::make_shared<engine::Texture>(4, 4); }

// Gives null for an empty reference or an image without a texture, but a set object must carry a
// ScreenImage. The pointer is borrowed from the image, so use it before the texture is replaced.
inline engine::Texture* TextureOf(const engine::Ref<GameObject>& object) {
    return object ? object->GetComponent<engine::ScreenImage>()->texture.get() : nullptr;
}

class RaceFixture : public ::testing::Test {
protected:
    RaceFixture() {
        // Every test registers what it uses: the registries are emptied between suites.
        RegisterAudioContent();
        RegisterCoreScenes();
        // Named after the running test, which gtest has already set when it constructs the
        // fixture.
        dir_ = std::filesystem::temp_directory_path() /
               ("torvane-race-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Prefs::UseFile(dir_ / "prefs.json");

        GameData::isMusicing = GameData::isSounding = true;
        GameData::musicVolume = GameData::soundVolume = 1.0f;
        GameManager::ModeType = GameManager::MODETYPE::CAREER;
        GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH);
        GameManager::currentPass = 0;
        GameManager::currentSelectLevel = 0;
        GameManager::selectLevel = 0;
        GameManager::trackNum = 0;
        GameManager::myID = 0;
        GameManager::numPlayers = GameManager::orginNumPlayers = 4;
        GameManager::raceLapCount = 2;
        GameManager::playerConis = 0;
        GameManager::pickUpCoins = 0;
        GameManager::playerBetNum = 0;
        GameManager::mainMenuState = -1;
        GameManager::nextLoadScence = Scenes::kTracks[0];
        GameManager::isgalaxyY = false;

        {
            engine::BuildScope scope;
            audios = CreateGameAudios(nullptr).GetComponent<GameAudios>();
        }
        GameObject& root = GameObject::Create("CarGameLogic");
        // Must come before AddComponent: the controller is then added to an object that is already
        // off.
        root.SetActive(false);  // never wakes: no spawning
        logic = &root.AddComponent<CarGameLogic>();
        // Replaces the pointer a previous test left in the static, whose controller belonged to
        // another world.
        GameScenceState::carGameLogicSciptsStatic = logic;
        GameScenceState::UserControlInputScriptsStatic.reset();
        GameScenceState::currentState = State::GAME_PLAY_STATE;
        GameScenceState::prevousState = State::GAME_READGO_ANIMATION_STATE;
        BuildPauseObjects();
        BuildResultObjects();
    }
    ~RaceFixture() override {
        // This body runs before the members are destroyed, so whatever the dying world still
        // stores goes to memory and not into the folder being removed.
        engine::Prefs::UseMemory();
        std::filesystem::remove_all(dir_);
    }

    static GameObject& Image(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = GameObject::Create(name, parent);
        o.AddComponent<engine::ScreenImage>();
        return o;
    }
    // Hands back the component, not the object as Image does, so it can be assigned straight to
    // the controller's number fields.
    static ShowNum& Number(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent).AddComponent<ShowNum>();
    }

    void BuildPauseObjects() {
        GameObject& pause = GameObject::Create("PauseUI");
        logic->PauseUI = pause;
        pause.SetActive(false);
        pause.transform().SetPosition(engine::Vector3(-1, 0, 0));  // parked off-screen
        logic->TitleName = Image("TitleName", &pause);
        for (int k = 0; k < 4; ++k) logic->TitleTexture[k] = Tex("title" + std::to_string(k));
        GameObject& laps = GameObject::Create("LapInfo", &pause);
        logic->LapInfo = laps;
        logic->LapInfValue = Number("LapInfValue", &laps);
        for (int k = 0; k < 3; ++k) {
            logic->ShowRewardInfoNum[k] = Number("Reward" + std::to_string(k), &pause);
            logic->ShowRewardValueNum[k] = Number("Require" + std::to_string(k), &pause);
        }
        GameObject& options = GameObject::Create("OptionsUI");
        logic->OptionsUI = options;
        options.SetActive(false);
        GameObject& camera = GameObject::Create("UICamera");
        logic->UICamera = camera;
        GameObject& pauseButton = Image("GamePause", &camera);
        logic->GamePause = pauseButton;
        logic->pauseButton = &pauseButton.AddComponent<MyButton>();
        logic->adjustCamera = &Image("AdjustCamera", &camera).AddComponent<MyButton>();
    }

    void BuildResultObjects() {
        GameObject& summary = GameObject::Create("FinshUI");
        logic->FinshUI = summary;
        logic->FinshShowSummaryOtherResult = GameObject::Create("OtherResult", &summary);
        logic->FinshShowSummaryOtherResultNum = Number("OtherResultNum", logic->FinshShowSummaryOtherResult.get());
        logic->FinshShowSummaryRankIcon = Image("RankIcon", &summary);
        logic->FinshShowSummaryRankResult = Image("RankResult", &summary);
        for (int p = 0; p <= 6; ++p) logic->NumTexture.push_back(Tex("place" + std::to_string(p)));

        GameObject& results = GameObject::Create("FinshShowResultUI");
        logic->FinshShowResultUI = results;
        for (int k = 0; k < 5; ++k) {
            // Both lists grow in step, so index k names the label and the number of the same line.
            logic->ShowResultObject.push_back(Image("Line" + std::to_string(k), &results));
            logic->ShowResultObjectNum.push_back(&Number("LineNum" + std::to_string(k), &results));
        }
        for (int t = 0; t <= 10; ++t) logic->ShowResultTexture.push_back(Tex("label" + std::to_string(t)));
        // A second reference to the fourth line, not a new object, so it can only be taken once
        // the loop has filled the list.
        logic->FourResultRes = logic->ShowResultObject[3];
        logic->RewardIcon = Image("RewardIcon", &results);
        for (int g = 0; g < 3; ++g) logic->ReWardIconTexture.push_back(Tex("medal" + std::to_string(g)));
        GameObject& coins = GameObject::Create("AddCoins", &results);
        logic->AddCoins = coins;
        coins.SetActive(false);
        logic->AddCoinsBetName = GameObject::Create("BetName", &coins);
        logic->AddCoinsPickUp = GameObject::Create("PickUp", &coins);
        logic->CanGoContinueBtn = &Image("FinishResumeButtonUI", &results).AddComponent<MySingleTouchPointButton>();
        logic->ReStartBtn = &Image("RestartButtonUI", &results).AddComponent<MySingleTouchPointButton>();
    }

    // The player's record: place `place` (0 = first) with `laps` laps recorded.
    void PlayerRecord(int place, int laps, int currentLap) {
        // Starts with every car at the rank of its own id, then swaps the player, car 0, with the
        // car at the wanted place. For place 2 the ranks begin 2, 1, 0, record 2 belongs to car 0
        // and record 0 to car 2. Records are ordered by place, so the laps go into record 2. Place
        // 0 swaps the car with itself; place must stay below Slots::kRacers.
        for (int k = 0; k < Slots::kRacers; ++k) {
            logic->currentCarToRank[k] = k;
            logic->carRaceData[k].carId = logic->carRaceData[k].index = k;
        }
        logic->currentCarToRank[0] = place;
        logic->currentCarToRank[place] = 0;
        logic->carRaceData[place].carId = 0;
        logic->carRaceData[0].carId = place;
        logic->carRaceData[place].alreadyRecordTimeLap = laps;
        logic->carRaceData[place].currentLap = currentLap;
    }
    // Grades and fixes the finish the way the finish rule does.
    void Finish(float value) {
        logic->finishGradeValue = value;
        logic->finishGetGradeLevel = logic->GetFinishGradeLevel(value);
    }
    // Switches the controller on (its routines run only then); its own start finds no grid and no
    // car templates in this bare scene and spawns nothing.
    void Wake() {
        logic->gameObject().SetActive(true);
        world.Step();
        // Set after the step, so the result state holds whatever the first frame did to it.
        GameScenceState::currentState = State::GAME_SHOW_FINISH_RESULT_STATE;
    }
    // Drops what is only in memory and reads the store's file again.
    void Reload() { engine::Prefs::UseFile(dir_ / "prefs.json"); }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    testsupport::HeadlessWorld world;
    std::filesystem::path dir_;
    // Borrowed pointers to components of the world's objects; the fixture never deletes them.
    GameAudios* audios = nullptr;
    CarGameLogic* logic = nullptr;
};

}  // namespace racetest
