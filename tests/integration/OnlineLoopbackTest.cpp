// Online races between real game processes through a real room service, all on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "tests/support/Processes.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;
namespace fs = std::filesystem;

// Game seconds per wall second: the races run twice as fast as a player sees them, which leaves
// the machine time to spare for every peer's frames even when it is busy.
constexpr const char* kClockRate = "2";
constexpr auto kRaceWallLimit = 150s;
// Each player drives another car, so the places differ by seconds, not by a lens's lag.
const std::vector<int> kCars{8, 5, 2, 0};

struct Loopback {
    fs::path dir;
    int port = 0;
    Process rooms;
    std::vector<Process> players;

    explicit Loopback(const std::string& name) {
        dir = fs::temp_directory_path() / ("torvane-online-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        port = testsupport::FreeUdpPort();
        rooms = Process::Start({TORVANE_ROOMS_EXE, "--port", std::to_string(port)}, dir / "rooms.log");
        std::this_thread::sleep_for(200ms);
    }
    ~Loopback() {
        players.clear(); // killed, if still running
        rooms.Kill();
        fs::remove_all(dir);
    }

    fs::path Report(int i) const { return dir / ("player" + std::to_string(i) + ".json"); }

    fs::path Store(int i) const { return dir / ("data" + std::to_string(i)) / "prefs.json"; }

    // `morePrefs`: further stored keys for every player's store (", \"key\": value ...");
    // `sameCar`: every player drives the same car, so finishes come close together.
    void StartPlayers(int n, const char* clockRate = kClockRate, const std::string& morePrefs = "",
                      bool sameCar = false) {
        for (int i = 0; i < n; ++i) {
            const fs::path data = dir / ("data" + std::to_string(i));
            fs::create_directories(data);
            std::ofstream(data / "prefs.json") << "{\"player_select_car\": " << (sameCar ? kCars[0] : kCars[i])
                                               << ", \"player_own_car\": " << 0xFF << morePrefs << "}\n";
            players.push_back(Process::Start(
                {TORVANE_TORVANE_EXE, "--headless", "--online", "127.0.0.1:" + std::to_string(port), "--race", "online",
                 "--players", std::to_string(n), "--autopilot", "--name", "racer" + std::to_string(i), "--data-dir",
                 data.string(), "--report", Report(i).string(), "--clock-rate", clockRate, "--seed",
                 std::to_string(11 + i)},
                dir / ("player" + std::to_string(i) + ".log")));
        }
    }

    // Every running player's exit code within the limit (nullopt for one that hung or crashed).
    std::vector<std::optional<int>> WaitAll() {
        const auto until = std::chrono::steady_clock::now() + kRaceWallLimit;
        std::vector<std::optional<int>> codes;
        for (Process& p : players) codes.push_back(p.Wait(until));
        return codes;
    }

    engine::Json ReadReport(int i) const {
        std::ifstream in(Report(i));
        std::stringstream text;
        text << in.rdbuf();
        return engine::ParseJson(text.str()).value_or(engine::Json());
    }
};

// Waits until the log holds the text, or the limit passes.
bool WaitForLog(const Process& p, const std::string& text, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (p.Log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Every report of the race: one room, one start on the host's clock, every car, and the same place
// for each participant in every report.
void ExpectOneRace(const std::vector<engine::Json>& reports, int cars) {
    ASSERT_FALSE(reports.empty());
    const engine::Json& first = reports.front();
    ASSERT_TRUE(first.contains("online") && first.contains("race")) << first.dump();
    const auto participants = first["online"]["participants"];
    ASSERT_EQ(static_cast<int>(participants.size()), cars);
    const double start = first["online"]["startTime"].get<double>();
    EXPECT_GT(start, 0.0);
    int hosts = 0;
    std::vector<int> mySlots;
    for (const engine::Json& r : reports) {
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["online"]["participants"], participants);
        hosts += r["online"]["host"].get<bool>() ? 1 : 0;
        mySlots.push_back(r["online"]["myID"].get<int>());
        // 50 ms of game time: the clock synchronisation over loopback does much better.
        EXPECT_NEAR(r["online"]["startTime"].get<double>(), start, 0.05);
        EXPECT_EQ(r["race"]["mode"], 4);
        EXPECT_EQ(r["race"]["state"], 10) << "the result was shown";
        EXPECT_EQ(r["race"]["track"], first["race"]["track"]);
        EXPECT_EQ(r["race"]["laps"], first["race"]["laps"]);
        ASSERT_EQ(static_cast<int>(r["race"]["cars"].size()), cars);
        // The race ends for everyone once the second-last car is in; only the last one may not be.
        const int me = r["online"]["myID"].get<int>();
        if (r["race"]["cars"][me]["place"].get<int>() < cars) {
            EXPECT_TRUE(r["race"]["cars"][me]["finished"].get<bool>());
        }
    }
    EXPECT_EQ(hosts, 1);
    std::sort(mySlots.begin(), mySlots.end());
    EXPECT_EQ(std::adjacent_find(mySlots.begin(), mySlots.end()), mySlots.end()) << "every peer has its own slot";
    // Each driver's own finish, on the common clock: the first across the line sees itself win,
    // and every peer that knows a car's finish gives it the same place, however close the finishes.
    struct Finish {
        int slot, place;
        double time;
    };
    std::vector<Finish> finishes;
    for (const engine::Json& r : reports) {
        const int me = r["online"]["myID"].get<int>();
        const auto& car = r["race"]["cars"][me];
        if (!car["finished"].get<bool>()) continue;
        const double time = r["online"]["finishTimes"][me].get<double>();
        EXPECT_GT(time, start) << "its own finish, on the host's clock";
        finishes.push_back({me, car["place"].get<int>(), time});
    }
    ASSERT_FALSE(finishes.empty());
    std::sort(finishes.begin(), finishes.end(), [](const Finish& a, const Finish& b) { return a.time < b.time; });
    EXPECT_EQ(finishes.front().place, 1) << "the first across the line sees itself win";
    for (const Finish& f : finishes)
        for (const engine::Json& other : reports) {
            const auto& seen = other["race"]["cars"][f.slot];
            if (!seen["finished"].get<bool>()) continue;
            EXPECT_EQ(seen["place"].get<int>(), f.place) << "slot " << f.slot << " in every report\n" << other.dump();
        }
    // One winner: exactly one peer shows itself first.
    int winners = 0;
    for (const engine::Json& r : reports) winners += r["race"]["cars"][r["online"]["myID"].get<int>()]["place"] == 1 ? 1 : 0;
    EXPECT_EQ(winners, 1);
}

class OnlineLoopbackTest : public ::testing::TestWithParam<int> {};

TEST_P(OnlineLoopbackTest, DesktopsRaceToOneResult) {
    const int n = GetParam();
    Loopback net("race" + std::to_string(n));
    ASSERT_TRUE(net.rooms.started());
    net.StartPlayers(n);
    const auto codes = net.WaitAll();
    std::vector<engine::Json> reports;
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(codes[i], 0) << net.players[i].Log();
        reports.push_back(net.ReadReport(i));
    }
    ExpectOneRace(reports, n);
    EXPECT_NE(net.rooms.Log().find("room 1 started"), std::string::npos) << net.rooms.Log();
}

INSTANTIATE_TEST_SUITE_P(Players, OnlineLoopbackTest, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Players";
                         });

// A bet staked on the card page and left in the store: an online race applies none of the offline
// set-up, so it neither pays on the stake nor takes it off the store, which keeps it for the next
// offline race. The coins on disk are the purse plus the race's reward and pickups only.
TEST(OnlineLoopbackBetTest, AStoredBetIsNeitherPaidNorClearedByAnOnlineRace) {
    Loopback net("bet");
    ASSERT_TRUE(net.rooms.started());
    net.StartPlayers(2, kClockRate, ", \"bet_coins_\": 300, \"player_conis\": 700");
    const auto codes = net.WaitAll();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("player " + std::to_string(i));
        ASSERT_EQ(codes[i], 0) << net.players[i].Log();
        const engine::Json report = net.ReadReport(i);
        ASSERT_TRUE(report.contains("race")) << report.dump();
        const engine::Json& race = report["race"];
        EXPECT_EQ(race["state"], 10) << "the result was shown";
        EXPECT_EQ(race["bet"], 0) << "the stake paid out: " << race.dump();
        EXPECT_EQ(race["coinsBefore"], 700);
        const int paid = static_cast<int>(race["reward"].get<double>()) + race["pickUpCoins"].get<int>();
        EXPECT_EQ(race["coins"], 700 + paid);
        std::ifstream in(net.Store(i));
        std::stringstream text;
        text << in.rdbuf();
        const engine::Json disk = engine::ParseJson(text.str()).value_or(engine::Json());
        EXPECT_EQ(disk.value("bet_coins_", -1), 300) << "the stake left the store: " << disk.dump();
        EXPECT_EQ(disk.value("player_conis", -1), 700 + paid) << disk.dump();
    }
    // The next offline race, in a new run on the first player's store, races the stake: the
    // autopilot wins the first career level, which pays twice the stake and clears it.
    const fs::path report = net.dir / "offline.json";
    Process offline = Process::Start({TORVANE_TORVANE_EXE, "--headless", "--race", "career:0", "--autopilot",
                                      "--data-dir", (net.dir / "data0").string(), "--report", report.string()},
                                     net.dir / "offline.log");
    ASSERT_EQ(offline.Wait(std::chrono::steady_clock::now() + kRaceWallLimit), 0) << offline.Log();
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    const engine::Json race = engine::ParseJson(text.str()).value_or(engine::Json())["race"];
    EXPECT_EQ(race["grade"], 0) << race.dump();
    EXPECT_EQ(race["bet"], 600) << "the offline race raced the stake: " << race.dump();
}

// Identical cars on the autopilot cross within a few hundredths of each other; side by side, six
// matches must each end with one winner on both screens.
TEST(OnlineLoopbackCloseFinishTest, SideBySideMatchesOfIdenticalCarsAgreeOnOneWinner) {
    constexpr int kMatches = 6;
    std::vector<std::unique_ptr<Loopback>> nets;
    for (int m = 0; m < kMatches; ++m) nets.push_back(std::make_unique<Loopback>("close" + std::to_string(m)));
    for (auto& net : nets) net->StartPlayers(2, "4", "", true);
    for (auto& net : nets) {
        SCOPED_TRACE(net->dir.string());
        const auto codes = net->WaitAll();
        std::vector<engine::Json> reports;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(codes[i], 0) << net->players[i].Log();
            reports.push_back(net->ReadReport(i));
        }
        ExpectOneRace(reports, 2);
    }
}

TEST(OnlineLoopbackKillTest, TheRoomServiceKilledMidRaceEndsEveryRunAndSaysSo) {
    Loopback net("rooms-killed");
    net.StartPlayers(2);
    for (const Process& p : net.players) ASSERT_TRUE(WaitForLog(p, "[online] the race is on", 90s)) << p.Log();
    std::this_thread::sleep_for(1s);
    net.rooms.Kill();
    const auto codes = net.WaitAll();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(codes[i].has_value()) << "hung\n" << net.players[i].Log();
        EXPECT_EQ(*codes[i], 1) << "a race without its result is no success\n" << net.players[i].Log();
        const std::string log = net.players[i].Log();
        EXPECT_NE(log.find("no room service at 127.0.0.1:" + std::to_string(net.port)), std::string::npos) << log;
        EXPECT_NE(log.find("the online race ended without its result"), std::string::npos) << log;
        const engine::Json report = net.ReadReport(i);
        EXPECT_NE(report["race"]["state"], 10) << report.dump();
        EXPECT_EQ(report["scene"], "MainMenu");
    }
}

TEST(OnlineLoopbackKillTest, TheRoomServiceStoppingAfterTheFinishLeavesTheFinisherItsResultAndReward) {
    Loopback net("rooms-stop-after-finish");
    net.StartPlayers(2);
    // The first car over the line; the service stops at once, with the finisher on its summary.
    int finisher = -1;
    const auto until = std::chrono::steady_clock::now() + kRaceWallLimit;
    while (finisher < 0 && std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 2 && finisher < 0; ++i)
            if (net.players[i].Log().find("[online] crossed the line") != std::string::npos) finisher = i;
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_GE(finisher, 0) << net.players[0].Log();
    net.rooms.Signal(SIGTERM);
    const auto codes = net.WaitAll();
    const std::string log = net.players[finisher].Log();
    ASSERT_TRUE(codes[finisher].has_value()) << log;
    EXPECT_EQ(*codes[finisher], 0) << log;
    EXPECT_NE(log.find("the race keeps its result"), std::string::npos) << "the link went before the tap\n" << log;
    const engine::Json report = net.ReadReport(finisher);
    EXPECT_EQ(report["race"]["state"], 10) << report.dump();
    EXPECT_GT(report["race"]["coins"].get<int>(), report["race"]["coinsBefore"].get<int>()) << "its reward is stored";
}

TEST(OnlineLoopbackKillTest, APeerKilledMidRaceStopsAndTheOthersFinish) {
    Loopback net("kill");
    net.StartPlayers(3);
    // Killed a moment after its start; a lap takes several wall seconds.
    ASSERT_TRUE(WaitForLog(net.players[2], "[online] the race is on", 90s)) << net.players[2].Log();
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(net.players[2].Running());
    net.players[2].Kill();

    const auto codes = net.WaitAll();
    std::vector<engine::Json> reports;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(codes[i], 0) << net.players[i].Log();
        reports.push_back(net.ReadReport(i));
        EXPECT_NE(net.players[i].Log().find("left the room"), std::string::npos) << net.players[i].Log();
    }
    // The killed car's copy stopped where it was last seen: the same spot, short of the finish, in
    // both reports.
    std::vector<int> slots;
    for (const auto& r : reports) slots.push_back(r["online"]["myID"].get<int>());
    int killed = 0;
    while (killed == slots[0] || killed == slots[1]) ++killed;
    for (const auto& r : reports) {
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["race"]["state"], 10);
        EXPECT_FALSE(r["race"]["cars"][killed]["finished"].get<bool>());
    }
    EXPECT_NEAR(reports[0]["race"]["cars"][killed]["distance"].get<double>(),
                reports[1]["race"]["cars"][killed]["distance"].get<double>(), 30.0);
}

}  // namespace

namespace {

// A mistyped service host: said at once, and the run ends with 1 instead of waiting out its frames.
TEST(OnlineLoopbackNoServiceTest, AMistypedServiceHostIsToldAtOnceAndTheRunFails) {
    const fs::path dir = fs::temp_directory_path() / ("torvane-online-typo-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    Process player = Process::Start({TORVANE_TORVANE_EXE, "--headless", "--online", "no-such-host.invalid:27460",
                                     "--race", "online", "--players", "2", "--clock-rate", kClockRate, "--data-dir",
                                     (dir / "data").string()},
                                    dir / "player.log");
    const auto code = player.Wait(std::chrono::steady_clock::now() + 20s);
    ASSERT_TRUE(code.has_value()) << "the run waited for nothing\n" << player.Log();
    EXPECT_EQ(*code, 1);
    EXPECT_NE(player.Log().find("[notice] cannot find the room service at no-such-host.invalid"), std::string::npos)
        << player.Log();
    fs::remove_all(dir);
}

// A room service but no opponent: the frame limit ends the run, and with no race that is no success.
TEST(OnlineLoopbackNoServiceTest, ARunWhoseOpponentNeverCameFailsAtItsFrameLimit) {
    Loopback net("alone");
    const fs::path data = net.dir / "data";
    fs::create_directories(data);
    Process player = Process::Start({TORVANE_TORVANE_EXE, "--headless", "--online",
                                     "127.0.0.1:" + std::to_string(net.port), "--race", "online", "--players", "2",
                                     "--clock-rate", "4", "--frames", "300", "--data-dir", data.string(), "--report",
                                     (net.dir / "report.json").string()},
                                    net.dir / "player.log");
    const auto code = player.Wait(std::chrono::steady_clock::now() + 30s);
    ASSERT_TRUE(code.has_value()) << player.Log();
    EXPECT_EQ(*code, 1) << player.Log();
    EXPECT_NE(player.Log().find("the online race has no result"), std::string::npos) << player.Log();
    EXPECT_TRUE(fs::exists(net.dir / "report.json")) << "the report is written all the same";
}

// Nobody serves rooms at the address: the run says so and ends instead of waiting out its frames.
TEST(OnlineLoopbackNoServiceTest, AMatchWithNoRoomServiceEndsTheRunAndSaysSo) {
    const fs::path dir = fs::temp_directory_path() / ("torvane-online-none-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const std::string address = "127.0.0.1:" + std::to_string(testsupport::FreeUdpPort());
    Process player = Process::Start({TORVANE_TORVANE_EXE, "--headless", "--online", address, "--race", "online",
                                     "--players", "2", "--clock-rate", kClockRate, "--data-dir",
                                     (dir / "data").string(), "--report", (dir / "report.json").string()},
                                    dir / "player.log");
    const auto code = player.Wait(std::chrono::steady_clock::now() + 60s);
    ASSERT_TRUE(code.has_value()) << "the run hung\n" << player.Log();
    EXPECT_EQ(*code, 1) << "no race is no success";
    EXPECT_NE(player.Log().find("no room service at " + address), std::string::npos) << player.Log();
    EXPECT_NE(player.Log().find("the online match ended before its race"), std::string::npos) << player.Log();
    EXPECT_TRUE(fs::exists(dir / "report.json"));
    fs::remove_all(dir);
}

}  // namespace
