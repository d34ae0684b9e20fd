// The --race option: parsing, the game's own set-up, the loader, and the report's "setup" object.
#include <gtest/gtest.h>

#include "core/CoreScenes.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

using engine::Json;
using engine::SceneManager;
using GM = GameManager;

TEST(RaceSpecParse, GoodSpecs) {
    // Only the fields that belong to the kind of race are compared: level for a career race, mode,
    // track and reversed for a quick one. The remaining numbers in a row are fillers.
    struct Case { const char* text; bool career; int level; int mode; int track; bool reversed; };
    const Case cases[] = {
        {"career:0", true, 0, 0, 0, false},
        {"career:47", true, 47, 0, 0, false},
        {"quick:1:2", false, 0, 1, 2, false},
        {"quick:3:4:reversed", false, 0, 3, 4, true},
        {"quick:KONCKOUT_MATCH:TrackFour:reversed", false, 0, 2, 3, true},
    };
    for (const auto& c : cases) {
        std::string error;
        auto spec = ParseRaceSpec(c.text, &error);
        // The last good spec uses names where the others use numbers: KONCKOUT_MATCH stands for
        // mode 2 and TrackFour for track index 3, as the index starts at 0.
        ASSERT_TRUE(spec) << c.text << ": " << error;
        EXPECT_EQ(spec->career, c.career) << c.text;
        if (c.career) {
            EXPECT_EQ(spec->level, c.level) << c.text;
        } else {
            EXPECT_EQ(static_cast<int>(spec->mode), c.mode) << c.text;
            EXPECT_EQ(spec->track, c.track) << c.text;
            EXPECT_EQ(spec->reversed, c.reversed) << c.text;
        }
    }
}

// The list probes the edges: levels end at 47, modes at 3 and tracks at 4, negative numbers are
// refused, and so are trailing characters, extra fields and a capital in the kind.
TEST(RaceSpecParse, BadSpecsAreRefusedWithAReason) {
    for (const char* text : {"", "career", "career:", "career:48", "career:-1", "career:1x", "career:1:2", "quick",
                             "quick:1", "quick:4:0", "quick:0:5", "quick:-1:0", "quick:0:0:backwards",
                             "quick:0:0:reversed:1", "quick:ONLINE_MATCH:0", "online:0", "Career:0"}) {
        // A new string for each spec, so that a reason left by the previous one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ParseRaceSpec(text, &error)) << "'" << text << "'";
        EXPECT_FALSE(error.empty()) << "'" << text << "'";
    }
}

namespace {
// Runs races from the option text to the loaded track. The car rows, the card boxes and the random
// state are static, so each test has to start and leave them in a known state.
class RaceCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<testsupport::HeadlessWorld>();
        GM::GameManagerScript.reset();
        // -1 marks an empty box. A card left in one would be applied to the next race and change
        // the player's row or grid place.
        GM::carBox = {-1, -1, -1};
        SceneManager::ClearRegistry();
        RegisterCoreScenes();
        // Setting up a race draws random numbers. A fixed seed makes a run repeatable.
        engine::Random::InitState(7);
    }
    void TearDown() override {
        world.reset();
        // A race writes upgrades and cards into the current table, so the base table is copied
        // back for the tests that follow.
        GM::currentCarPerformaceParameter = GM::carPerformanceParameter;
    }
    // As the program does it: boot, then the race through the loader.
    void Run(const char* text, int frames) {
        // The frames passed in must cover the loader as well as the track: three are enough to
        // have the track active.
        ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kBoot));
        auto spec = ParseRaceSpec(text);
        ASSERT_TRUE(spec);
        StartRace(*spec);
        world->Step(frames);
    }
    std::unique_ptr<testsupport::HeadlessWorld> world;
};
}  // namespace

TEST_F(RaceCommandTest, CareerLevelZeroThroughTheLoader) {
    Run("career:0", 5);
    EXPECT_EQ(SceneManager::activeSceneName(), "TrackOne");
    const Json setup = RaceSetupReport();
    EXPECT_EQ(setup["mode"], 0);
    EXPECT_EQ(setup["track"], 0);
    EXPECT_EQ(setup["reversed"], 0);
    EXPECT_EQ(setup["laps"], 2);
    EXPECT_EQ(setup["numPlayers"], 4);
    EXPECT_EQ(setup["myID"], 0);
    ASSERT_EQ(setup["cars"].size(), 4u);
    // Indexed by slot. Slot 0 is the player with the row of car 0; the computer cars take rows 3,
    // 2 and 1, each one slower than the one before.
    const int rows[] = {0, 3, 2, 1};
    // Computer cars fill the three lines in turn, (slot - 1) % 3, which gives 0, 1, 2.
    const int sides[] = {0, 0, 1, 2};
    // The player starts last, in place 3 of 0 to 3, and each computer slot starts in the place one
    // below its number.
    const int grid[] = {3, 0, 1, 2};
    for (int slot = 0; slot < 4; ++slot) {
        const Json& car = setup["cars"][slot];
        EXPECT_EQ(car["slot"], slot);
        EXPECT_EQ(car["carPerformanceID"], rows[slot]) << slot;
        EXPECT_EQ(car["sideNum"], sides[slot]) << slot;
        EXPECT_EQ(car["grid"], grid[slot]) << slot;
        ASSERT_EQ(car["row"].size(), 11u);
    }
    EXPECT_EQ(setup["cars"][0]["carType"], 0);
    EXPECT_EQ(setup["cars"][0]["row"][6].get<float>(), 200.0f);
    EXPECT_EQ(setup["cars"][1]["row"][6].get<float>(), 190.0f); // computer row 3
    EXPECT_EQ(setup["cars"][3]["row"][6].get<float>(), 170.0f); // computer row 1
    // Keys in the documented order.
    std::vector<std::string> keys;
    // The order is part of what is checked, so the report needs a Json type that keeps insertion
    // order. One that sorts its keys would put "cars" first.
    for (auto& [k, v] : setup.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"mode", "track", "reversed", "laps", "numPlayers", "myID", "cars"}));
}

TEST_F(RaceCommandTest, QuickTimeTrialReversed) {
    engine::Prefs::SetInt("player_own_car", 0xFF);  // a car the player owns
    engine::Prefs::SetInt("player_select_car", 2);
    Run("quick:1:3:reversed", 5);
    EXPECT_EQ(SceneManager::activeSceneName(), "TrackFour");
    EXPECT_EQ(GM::ModeType, GM::MODETYPE::QUICKRACE);
    const Json setup = RaceSetupReport();
    EXPECT_EQ(setup["mode"], 1);
    EXPECT_EQ(setup["track"], 3);
    EXPECT_EQ(setup["reversed"], 1);
    EXPECT_EQ(setup["numPlayers"], 1);
    ASSERT_EQ(setup["cars"].size(), 1u);
    EXPECT_EQ(setup["cars"][0]["carType"], 2);
    EXPECT_EQ(setup["cars"][0]["grid"], 0);
    // Laps of a quick race are drawn at random, so the test checks the range and does not depend
    // on what the seed gives.
    const int laps = setup["laps"];
    EXPECT_GE(laps, 2);
    EXPECT_LE(laps, 4);
}

TEST_F(RaceCommandTest, QuickNormalRaceUsesStoredUpgradesAndCards) {
    engine::Prefs::SetInt("player_car_update_level_0", 4); // top speed level 4: 240 km/h
    // The card is put both in the store and in the live boxes, so that the test can see the race
    // clear the stored one as well.
    engine::Prefs::SetInt("car_box_1", 3);
    GM::carBox = {-1, 3, -1}; // as the card screen left it
    Run("quick:0:0", 3);
    EXPECT_EQ(SceneManager::activeSceneName(), "TrackOne");
    const Json setup = RaceSetupReport();
    // The number of cars is drawn too, from 4 to 6, and the report must list exactly that many.
    const int n = setup["numPlayers"];
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 6);
    EXPECT_EQ(setup["cars"].size(), static_cast<size_t>(n));
    EXPECT_EQ(setup["cars"][0]["row"][6].get<float>(), 265.0f); // 240 + the top-speed card
    // The difficulty is taken from the upgraded speed before the card is added: (240 - 200) / 10 =
    // 4. With the card's 265 it would come out as 6.
    EXPECT_EQ(GM::currentSelectLevel, 4);
    // The default of 9 shows that -1 was really written and that the key is not just missing.
    EXPECT_EQ(engine::Prefs::GetInt("car_box_1", 9), -1); // the card is used up
}
