// Whole races on the real loop: the boot scene, the race set-up of --race, the loader, the track
// scene with every race piece, the computer driver at the player's wheel, the finish summary
// tapped through and the results paid and stored. Checked as a player would see it: the report's
// "race" object and what the store holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "content/Content.h"
#include "core/GameIdentity.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "menu/OptionsControl.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "race/RaceReport.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/CarControl.h"
#include "tests/support/PlayScript.h"

using Mode = GameMode::Mode;
using engine::Json;

namespace {

constexpr int kNoGrade = 3;
// Twenty minutes of game time: far more than any of these races needs.
constexpr int kFrameCap = 60 * 60 * 20;

struct RaceRun {
    Json race;     // the report's "race" object
    int frames = 0;
    bool ended = false;  // the run stopped by itself a second after the results showed
};

// Boots the game, sets the race up as --race does and drives it to its end under the autopilot.
// `laps` > 0 replaces the race's lap count (the set-up draws 2 to 5 for a quick race).
RaceRun DriveRace(testsupport::HeadlessWorld& world, const RaceSpec& spec, int laps = 0) {
    CarGameLogic::autopilot = true;
    engine::Random::InitState(7);
    RegisterContent();
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Boot"));
    world.Step(2);
    PrepareRace(spec);
    if (laps > 0) GameManager::raceLapCount = laps;
    engine::SceneManager::LoadScene(Scenes::kLoader);
    // A race run before this one left its finished report behind.
    RaceReport::Begin();
    RaceRun run;
    for (; run.frames < kFrameCap; ++run.frames) {
        world.Step(1);
        if (RaceReport::RunFinished(engine::Time::time())) {
            run.ended = true;
            break;
        }
    }
    run.race = RaceReport::Report();
    std::printf("[race] %d frames, game time %.1f s\n", run.frames, engine::Time::time());
    return run;
}

int Int(const Json& j, const char* key) { return j.at(key).get<int>(); }

// What every finished race shows, whatever its mode.
void ExpectSettledResult(const RaceRun& run, Mode mode, int laps) {
    const Json& r = run.race;
    ASSERT_TRUE(run.ended) << "no result after " << run.frames << " frames: " << r.dump();
    EXPECT_EQ(Int(r, "mode"), static_cast<int>(mode));
    EXPECT_EQ(Int(r, "laps"), laps);
    EXPECT_EQ(Int(r, "state"), 10);
    const int grade = Int(r, "grade");
    EXPECT_GE(grade, 0) << "the race was graded";
    EXPECT_LE(grade, kNoGrade);
    // The result pays the grade's reward, the pickups and the bet, and stores the sum at once.
    const int paid = static_cast<int>(r.at("reward").get<float>()) + Int(r, "pickUpCoins") + Int(r, "bet");
    EXPECT_EQ(Int(r, "coins"), Int(r, "coinsBefore") + paid);
    EXPECT_EQ(GameData::ReadCoins(), Int(r, "coins"));
    EXPECT_EQ(GameManager::playerBetNum, 0) << "the bet is settled";
    if (grade == kNoGrade) EXPECT_EQ(r.at("reward").get<float>(), 0.0f);
    else EXPECT_GT(r.at("reward").get<float>(), 0.0f);

    const Json& cars = r.at("cars");
    std::set<int> places;
    for (const Json& c : cars) {
        places.insert(Int(c, "place"));
        EXPECT_GE(c.at("time").get<float>(), 0.0f);
        EXPECT_GE(c.at("distance").get<float>(), 0.0f);
    }
    EXPECT_EQ(places.size(), cars.size()) << "every car has a place of its own: " << cars.dump();
    EXPECT_EQ(*places.begin(), 1);
    EXPECT_EQ(*places.rbegin(), static_cast<int>(cars.size()));
    // The results took every car off the track.
    for (const CarPlayer& slot : GameManager::AllPlayer) EXPECT_FALSE(slot.carObject);
}

// The mode's own rule, read from the player's record (slot 0).
void ExpectModeRule(const RaceRun& run, Mode mode) {
    const Json& r = run.race;
    const Json& cars = r.at("cars");
    const Json& me = cars.at(0);
    const int laps = Int(r, "laps");
    const int grade = Int(r, "grade");
    const int place = Int(me, "place");
    switch (mode) {
        case Mode::NORMAL_MATCH:
            EXPECT_TRUE(me.at("finished").get<bool>());
            EXPECT_GE(Int(me, "laps"), laps);
            EXPECT_EQ(grade, std::min(place - 1, kNoGrade)) << "a place race is graded by the place";
            break;
        case Mode::TIME_TRIAL:
            ASSERT_EQ(cars.size(), 1u) << "a time trial is the player alone";
            EXPECT_TRUE(me.at("finished").get<bool>());
            EXPECT_EQ(Int(me, "laps"), laps);
            EXPECT_GT(me.at("bestLap").get<float>(), 0.0f);
            EXPECT_LE(me.at("bestLap").get<float>(), me.at("time").get<float>() / laps + 0.05f)
                << "the best lap is no longer than the mean lap";
            break;
        case Mode::KONCKOUT_MATCH: {
            int standing = 0;
            for (const Json& c : cars) standing += !c.at("eliminated").get<bool>();
            EXPECT_GE(standing, 1);
            if (!me.at("eliminated").get<bool>()) {
                EXPECT_EQ(standing, 1) << "the player outlasted every other car";
                EXPECT_EQ(place, 1);
            }
            EXPECT_EQ(grade, std::min(place - 1, kNoGrade));
            break;
        }
        case Mode::SURVIVAL_MATCH:
            EXPECT_TRUE(me.at("finished").get<bool>());
            EXPECT_GT(me.at("distance").get<float>(), 100.0f) << "the player drove on until the clock ran out";
            break;
        default:
            break;
    }
}

std::filesystem::path FreshDataDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("torvane-race-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

// ---- career levels: one per mode, with their own laps, on the real store -----------------

struct CareerCase {
    int level;
    Mode mode;
};

class CareerRace : public ::testing::TestWithParam<CareerCase> {};

TEST_P(CareerRace, FinishesGradedPaidAndStored) {
    const CareerCase c = GetParam();
    testsupport::HeadlessWorld world;
    const auto dir = FreshDataDir("career" + std::to_string(c.level));
    engine::Prefs::UseFile(engine::Prefs::DefaultFile(kAppName, dir));
    RaceSpec spec;
    spec.level = c.level;
    const RaceRun run = DriveRace(world, spec);
    ExpectSettledResult(run, c.mode, GameManager::raceLapCount);
    ExpectModeRule(run, c.mode);
    const int grade = Int(run.race, "grade");
    const int topic = c.level / 12;
    // On a fresh store the level is the newest: a grade is kept and opens the next level.
    EXPECT_EQ(GameData::ReadLevelGetGrade(c.level), grade);
    EXPECT_EQ(GameData::ReadLevelUnlock(topic), Int(run.race, "levelUnlock"));
    EXPECT_EQ(Int(run.race, "levelUnlock"), grade < kNoGrade ? 1 : 0);

    // The next run reads the same file back.
    engine::Prefs::UseFile(engine::Prefs::DefaultFile(kAppName, dir));
    EXPECT_EQ(GameData::ReadCoins(), Int(run.race, "coins"));
    EXPECT_EQ(GameData::ReadLevelGetGrade(c.level), grade);
    EXPECT_EQ(GameData::ReadLevelUnlock(topic), Int(run.race, "levelUnlock"));
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, CareerRace,
                         ::testing::Values(CareerCase{0, Mode::NORMAL_MATCH}, CareerCase{1, Mode::TIME_TRIAL},
                                           CareerCase{2, Mode::KONCKOUT_MATCH}, CareerCase{3, Mode::SURVIVAL_MATCH}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Two races on one store: the second starts with the coins the first one left and stores its own.
TEST(CareerProgress, SecondRaceStartsFromTheFirstRacesCoins) {
    testsupport::HeadlessWorld world;
    const auto dir = FreshDataDir("two");
    engine::Prefs::UseFile(engine::Prefs::DefaultFile(kAppName, dir));
    RaceSpec first;
    first.level = 0;
    const RaceRun a = DriveRace(world, first);
    ASSERT_TRUE(a.ended);
    RaceSpec second;
    second.career = false;
    second.mode = Mode::TIME_TRIAL;
    second.track = 2;
    const RaceRun b = DriveRace(world, second, 1);
    ASSERT_TRUE(b.ended);
    EXPECT_EQ(Int(b.race, "coinsBefore"), Int(a.race, "coins"));
    engine::Prefs::UseFile(engine::Prefs::DefaultFile(kAppName, dir));
    EXPECT_EQ(GameData::ReadCoins(), Int(b.race, "coins"));
    EXPECT_EQ(GameData::ReadLevelGetGrade(0), Int(a.race, "grade")) << "a quick race leaves the career alone";
    std::filesystem::remove_all(dir);
}

TEST(Autopilot, DrivesThePlayersOwnUpgradedRowWithTheComputerDriver) {
    testsupport::HeadlessWorld world;
    const auto dir = FreshDataDir("autopilot");
    engine::Prefs::UseFile(engine::Prefs::DefaultFile(kAppName, dir));
    // Upgrades the shop sold: the autopilot must race them, neither the plain car nor a computer row.
    GameData::SaveCarUpdateLevel(0, 0, 3);
    GameData::SaveCarUpdateLevel(0, 1, 2);
    GameData::SaveCarUpdateLevel(0, 2, 4);
    GameData::SaveCarUpdateLevel(0, 4, 1);
    CarGameLogic::autopilot = true;
    RegisterContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(2);
    RaceSpec spec;
    spec.level = 4;
    PrepareRace(spec);
    // The race state is static: a race an earlier test left must not count as this one's.
    using State = GameScenceState::GameState;
    GameScenceState::currentState = GameScenceState::prevousState = State::GAME_START_ANIMATION_STATE;
    engine::SceneManager::LoadScene(Scenes::kLoader);
    for (int f = 0; f < 60 * 60 && engine::SceneManager::activeSceneName() != GameManager::raceScence; ++f) world.Step(1);
    for (int f = 0; f < 60 * 60 && GameScenceState::GetCurrentState() != State::GAME_PLAY_STATE; ++f) world.Step(1);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    world.StepSeconds(3);
    CarControl* me = GameManager::AllPlayer[0].carControlScripts.get();
    ASSERT_NE(me, nullptr);
    EXPECT_TRUE(me->isAI) << "the computer driver has the wheel";
    const auto& row = GameManager::currentCarPerformaceParameter[0];
    EXPECT_FLOAT_EQ(me->topSpeed, 230.0f);
    EXPECT_FLOAT_EQ(me->topSpeed, row[GameManager::ROW_TOP_SPEED]);
    EXPECT_FLOAT_EQ(me->maxTorque, row[GameManager::ROW_MAX_TORQUE]);
    EXPECT_FLOAT_EQ(me->tyreGrip, row[GameManager::ROW_TYRE_GRIP]);
    EXPECT_FLOAT_EQ(me->maximumTurn, row[GameManager::ROW_MAXIMUM_TURN]);
    EXPECT_FLOAT_EQ(me->minimumTurn, row[GameManager::ROW_MINIMUM_TURN]);
    EXPECT_FLOAT_EQ(me->nitroSpeed, 90.0f);
    // The computer cars keep their own rows beside it.
    for (int slot = 1; slot < GameManager::numPlayers; ++slot) {
        const CarControl* other = GameManager::AllPlayer[slot].carControlScripts.get();
        ASSERT_NE(other, nullptr);
        const auto& ai = GameManager::aiCarPerformanceParameter[GameManager::AllPlayer[slot].carPerformanceID];
        EXPECT_FLOAT_EQ(other->topSpeed, ai[GameManager::ROW_TOP_SPEED]) << slot;
    }
    EXPECT_GT(me->carSpeed, 30.0f) << "it drives off the grid";
    // Leaves no race in play behind for the tests that follow in one process.
    GameScenceState::currentState = GameScenceState::prevousState = State::GAME_START_ANIMATION_STATE;
    std::filesystem::remove_all(dir);
}

// ---- quick races: every track both ways, and each mode, one lap each ---------------------

struct QuickCase {
    Mode mode;
    int track;
    bool reversed;
};

class QuickRace : public ::testing::TestWithParam<QuickCase> {};

std::string QuickRaceName(const ::testing::TestParamInfo<QuickCase>& info) {
    static const char* const kModes[] = {"Normal", "TimeTrial", "Knockout", "Survival"};
    return std::string(kModes[static_cast<int>(info.param.mode)]) + "Track" + std::to_string(info.param.track) +
           (info.param.reversed ? "Reversed" : "Forward");
}

TEST_P(QuickRace, FinishesWithAGradedResult) {
    const QuickCase c = GetParam();
    testsupport::HeadlessWorld world;
    RaceSpec spec;
    spec.career = false;
    spec.mode = c.mode;
    spec.track = c.track;
    spec.reversed = c.reversed;
    const RaceRun run = DriveRace(world, spec, 1);
    EXPECT_EQ(Int(run.race, "track"), c.track);
    EXPECT_EQ(run.race.at("reversed").get<bool>(), c.reversed);
    ExpectSettledResult(run, c.mode, 1);
    ExpectModeRule(run, c.mode);
    EXPECT_EQ(Int(run.race, "levelUnlock"), 0) << "a quick race opens no career level";
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, QuickRace,
    ::testing::Values(QuickCase{Mode::NORMAL_MATCH, 0, false}, QuickCase{Mode::NORMAL_MATCH, 0, true},
                      QuickCase{Mode::NORMAL_MATCH, 1, false}, QuickCase{Mode::NORMAL_MATCH, 1, true},
                      QuickCase{Mode::NORMAL_MATCH, 2, false}, QuickCase{Mode::NORMAL_MATCH, 2, true},
                      QuickCase{Mode::NORMAL_MATCH, 3, false}, QuickCase{Mode::NORMAL_MATCH, 3, true},
                      QuickCase{Mode::NORMAL_MATCH, 4, false}, QuickCase{Mode::NORMAL_MATCH, 4, true},
                      QuickCase{Mode::TIME_TRIAL, 4, true}, QuickCase{Mode::KONCKOUT_MATCH, 3, false},
                      QuickCase{Mode::SURVIVAL_MATCH, 2, true}),
    QuickRaceName);

// ---- the keys of a whole race: Escape pauses and resumes play, and leaves from the results ----

namespace {

// Plays `text` (frames counted from now) through the scripted input.
void PlayKeys(const std::string& text) { testsupport::PlayScriptFrom(engine::Time::frameCount(), text); }

// The game booted to its menu with the autopilot at the player's wheel and a fixed seed.
bool BootWithAutopilot(testsupport::HeadlessWorld& world) {
    CarGameLogic::autopilot = true;
    engine::Random::InitState(3);
    RegisterContent();
    if (!engine::SceneManager::LoadSceneNow(Scenes::kBoot)) return false;
    world.Step(2);
    return true;
}

bool StepUntil(testsupport::HeadlessWorld& world, GameScenceState::GameState state, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (GameScenceState::GetCurrentState() == state) return true;
        world.Step(1);
    }
    return GameScenceState::GetCurrentState() == state;
}

}  // namespace

TEST(RaceKeys, EscapePausesResumesAndLeavesFromTheResults) {
    using State = GameScenceState::GameState;
    testsupport::HeadlessWorld world;
    ASSERT_TRUE(BootWithAutopilot(world));
    RaceSpec spec;
    StartRace(spec);
    ASSERT_TRUE(StepUntil(world, State::GAME_PLAY_STATE, 60 * 60));
    world.StepSeconds(2.0);
    auto* logic = engine::GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>();
    ASSERT_NE(logic, nullptr);
    const float before = logic->startTime;

    PlayKeys("1 key Escape down\n3 key Escape up\n");
    world.Step(5);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
    ASSERT_TRUE(logic->PauseUI);
    EXPECT_TRUE(logic->PauseUI->activeSelf());
    EXPECT_FALSE(logic->UICamera->activeSelf()) << "the HUD goes with the interface camera";
    EXPECT_LT(engine::Time::timeScale(), 0.001f);

    PlayKeys("1 key Escape down\n3 key Escape up\n");
    world.Step(5);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_FALSE(logic->PauseUI->activeSelf());
    EXPECT_TRUE(logic->UICamera->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(logic->startTime, before) << "a resume does not start play again";

    ASSERT_TRUE(StepUntil(world, State::GAME_SHOW_FINISH_RESULT_STATE, 60 * 60 * 10));
    world.StepSeconds(1.0);
    EXPECT_TRUE(logic->FinshShowResultUI->activeSelf());
    PlayKeys("1 key Escape down\n3 key Escape up\n");
    for (int i = 0; i < 30 && engine::SceneManager::activeSceneName() != Scenes::kMainMenu; ++i) world.Step(1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(GameManager::mainMenuState, 0);
}

// The pause menu's restart button, pressed with a finger, loads the same race again from its intro.
TEST(RaceKeys, RestartFromThePauseMenuRunsTheRaceAgain) {
    using State = GameScenceState::GameState;
    testsupport::HeadlessWorld world;
    ASSERT_TRUE(BootWithAutopilot(world));
    RaceSpec spec;
    spec.level = 2;  // knockout: eliminations lower the racer count, a restart restores it
    GameData::SaveOwnCar(0xFF);
    GameData::SaveSelectCar(7);  // the fastest car: someone else is last at the first elimination
    StartRace(spec);
    const int racers = GameManager::numPlayers;
    const std::string track = GameManager::trackName[GameManager::trackNum];
    ASSERT_TRUE(StepUntil(world, State::GAME_PLAY_STATE, 60 * 60));
    world.StepSeconds(65.0);  // past the first elimination
    EXPECT_EQ(GameManager::numPlayers, racers - 1);
    auto* first = engine::GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>();

    // Escape, then a tap on RESTART (centre 560, 96 of the 800 x 480 screen).
    PlayKeys("1 key Escape down\n3 key Escape up\n20 touch 0 560 96\n23 lift 0\n");
    world.Step(10);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
    for (int i = 0; i < 120 && engine::GameObject::FindWithTag("CarGameLogic") &&
                    engine::GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>() == first;
         ++i)
        world.Step(1);
    world.Step(5);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), track);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(GameManager::numPlayers, racers);
    const auto s = GameScenceState::GetCurrentState();
    EXPECT_TRUE(s == State::GAME_START_ANIMATION_STATE || s == State::GAME_LOOK_ALL_CAR_STATE) << static_cast<int>(s);
    int cars = 0;
    for (const CarPlayer& slot : GameManager::AllPlayer) cars += slot.carObject ? 1 : 0;
    EXPECT_EQ(cars, racers);
}

namespace {

// On a slow machine (60 ms frames) the first race offers the lower quality once: the race pauses
// in the frame-rate state with its dialog; after the answer the race goes on and never asks again.
TEST(SlowFrames, TheFirstRaceOffersTheLowerQualityOnce) {
    testsupport::HeadlessWorld world(0.06);
    CarGameLogic::autopilot = true;
    engine::Random::InitState(7);
    RegisterContent();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(2);
    RaceSpec spec;
    spec.career = true;
    spec.level = 0;
    PrepareRace(spec);
    engine::SceneManager::LoadScene(Scenes::kLoader);
    using State = GameScenceState::GameState;
    int offers = 0;
    bool wasOffering = false;
    for (int frame = 0; frame < 4000; ++frame) {
        world.Step(1);
        const bool offering = GameScenceState::GetCurrentState() == State::GAME_PERFORMANCE_TIPS_STATE;
        if (offering && !wasOffering) {
            ++offers;
            world.Step(1);
            engine::SendMessage(engine::GameObject::FindWithTag("CarGameLogic"), "PerformanceNoOnClick");
        }
        wasOffering = offering;
    }
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(engine::Prefs::GetInt(GameData::SHOW_FPS_TIPS, 0), 1) << "stored, so later races do not ask";
    EXPECT_NE(GameScenceState::GetCurrentState(), State::GAME_PERFORMANCE_TIPS_STATE);
}

}  // namespace

// The pause menu's options panel is the menu's options screen: a finger opens it, and its back
// button returns to the pause menu.
TEST(RaceKeys, ThePauseMenuOpensTheOptionsScreenAndItsBackReturns) {
    using State = GameScenceState::GameState;
    testsupport::HeadlessWorld world;
    ASSERT_TRUE(BootWithAutopilot(world));
    StartRace(RaceSpec{});
    ASSERT_TRUE(StepUntil(world, State::GAME_PLAY_STATE, 60 * 60));
    auto* logic = engine::GameObject::FindWithTag("CarGameLogic")->GetComponent<CarGameLogic>();

    // Escape, then OPTIONS (centre 240, 96 of the 800 x 480 screen).
    PlayKeys("1 key Escape down\n3 key Escape up\n20 touch 0 240 96\n23 lift 0\n");
    world.Step(40);
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
    ASSERT_TRUE(logic->OptionsUI->activeSelf());
    EXPECT_FALSE(logic->PauseUI->activeSelf());
    auto* options = logic->OptionsUI->GetComponent<OptionsControl>();
    ASSERT_NE(options, nullptr) << "the panel carries the options screen";
    EXPECT_TRUE(options->isActiveAndEnabled());

    // BACK (centre 80, 432).
    PlayKeys("1 touch 0 80 432\n4 lift 0\n");
    world.Step(30);
    EXPECT_EQ(GameScenceState::GetCurrentState(), State::GAME_PAUSE_STATE);
    EXPECT_FALSE(logic->OptionsUI->activeSelf());
    EXPECT_TRUE(logic->PauseUI->activeSelf());
}
