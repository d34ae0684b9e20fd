// The program on stores that cannot keep progress: a folder that is a file, a read-only folder, a
// full disk, and a store another game holds. Real processes on real folders; the read-only folder
// and the full disk are a bind mount and a small file system in a mount namespace of the child's
// own (root ignores file modes, so a mode would prove nothing).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/store/FilePrefsBackend.h"
#include "engine/store/Prefs.h"
#include "tests/support/LogLines.h"
#include "tests/support/Processes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kUnshare = "/usr/bin/unshare";

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `argv` run in a mount namespace of its own (a user namespace too, so no privilege is needed)
// after `mount` (shell words naming "$1", the folder) has run there.
std::vector<std::string> Mounted(const std::string& mount, const fs::path& folder, std::vector<std::string> argv) {
    std::vector<std::string> out = {kUnshare, "--user", "--map-root-user", "--mount", "--propagation", "private",
                                    "/bin/sh", "-c", mount + " && shift && exec \"$@\"", "sh", folder.string()};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

// Why mount namespaces cannot be had here, or "" when they can.
std::string NoNamespaces() {
    static const std::string why = [] {
        if (!fs::exists(kUnshare)) return std::string("no ") + kUnshare;
        const std::string probe = std::string(kUnshare) + " --user --map-root-user --mount true > /dev/null 2>&1";
        return std::system(probe.c_str()) == 0 ? std::string() : std::string("no user and mount namespaces here");
    }();
    return why;
}

class StoreProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("torvane-store-program-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        engine::Prefs::UseMemory();
        fs::remove_all(dir);
    }
    // Runs `argv` to its end (a minute at most); its exit code, or -1.
    int Run(const std::vector<std::string>& argv, const std::string& name) {
        testsupport::Process p = testsupport::Process::Start(argv, dir / (name + ".log"));
        if (!p.started()) return -1;
        const auto code = p.Wait(std::chrono::steady_clock::now() + 60s);
        log = p.Log();
        return code ? *code : -1;
    }
    static std::vector<std::string> Race(const fs::path& data, const fs::path& report) {
        return {TORVANE_TORVANE_EXE, "--headless", "--race", "career:0", "--autopilot", "--seed", "3",
                "--data-dir", data.string(), "--report", report.string()};
    }
    static engine::Json Report(const fs::path& file) {
        auto parsed = engine::ParseJson(ReadText(file));
        return parsed ? *parsed : engine::Json();
    }

    fs::path dir;
    std::string log;
};

}  // namespace

TEST_F(StoreProgramTest, ARaceWhoseProgressCannotBeSavedSaysSoOnceFinishesAndFails) {
    const fs::path aFile = dir / "a-file";
    std::ofstream(aFile) << "not a folder";
    const fs::path readOnly = dir / "read-only";
    fs::create_directories(readOnly);
    const std::string stored = "{\n  \"player_conis\": 5\n}\n";
    std::ofstream(readOnly / "prefs.json") << stored;
    const fs::path full = dir / "full";
    fs::create_directories(full);

    struct Case {
        const char* what;
        fs::path data;
        std::string mount;  // empty: no namespace needed
        const char* reason;
    };
    const Case cases[] = {
        {"--data-dir names a file", aFile, "", "the data folder is a file"},
        {"a path under a file", aFile / "deeper", "", "the data folder is a file"},
        {"a read-only folder", readOnly, "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\"",
         "the data folder is read-only"},
        {"a full disk", full,
         "mount -t tmpfs -o size=64k torvane-full \"$1\" && { dd if=/dev/zero of=\"$1/fill\" bs=4k 2>/dev/null; true; }",
         "the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.mount.empty() && !NoNamespaces().empty()) {
            std::printf("skipped '%s': %s\n", c.what, NoNamespaces().c_str());
            continue;
        }
        const fs::path report = dir / "report.json";
        fs::remove(report);
        std::vector<std::string> argv = Race(c.data, report);
        if (!c.mount.empty()) argv = Mounted(c.mount, c.data, argv);
        EXPECT_EQ(Run(argv, "race"), 1) << log;
        EXPECT_EQ(testsupport::CountLinesWith(log, "[notice] progress cannot be saved: " + std::string(c.reason)), 1) << log;
        EXPECT_EQ(testsupport::CountLinesWith(log, "[notice]"), 1) << log;
        // The race was played to its result all the same.
        EXPECT_EQ(Report(report)["race"].value("state", 0), 10) << log;
    }
    EXPECT_EQ(ReadText(aFile), "not a folder");
    EXPECT_EQ(ReadText(readOnly / "prefs.json"), stored);
    EXPECT_EQ(std::distance(fs::directory_iterator(readOnly), fs::directory_iterator()), 1);
}

// The case from the field: two races at once on one store used to end with the later one's coins.
TEST_F(StoreProgramTest, TwoRacesAtOnceOnOneStoreLoseNoCoins) {
    const fs::path data = dir / "data";
    std::vector<testsupport::Process> races;
    for (int i = 0; i < 2; ++i)
        races.push_back(testsupport::Process::Start(Race(data, dir / ("report" + std::to_string(i) + ".json")),
                                                    dir / ("race" + std::to_string(i) + ".log")));
    int kept = 0, earned = 0, refused = 0;
    for (int i = 0; i < 2; ++i) {
        const auto code = races[i].Wait(std::chrono::steady_clock::now() + 60s);
        const std::string raceLog = races[i].Log();
        ASSERT_TRUE(code) << raceLog;
        if (*code == 0) {
            const engine::Json race = Report(dir / ("report" + std::to_string(i) + ".json"))["race"];
            earned += race.value("coins", 0) - race.value("coinsBefore", 0);
            ++kept;
        } else {
            EXPECT_EQ(*code, 1) << raceLog;
            EXPECT_NE(raceLog.find("another game is using the store"), std::string::npos) << raceLog;
            EXPECT_FALSE(fs::exists(dir / ("report" + std::to_string(i) + ".json"))) << "it never started";
            ++refused;
        }
    }
    ASSERT_GE(kept, 1);
    const auto stored = engine::FilePrefsBackend(data / "prefs.json").Load();
    ASSERT_TRUE(stored.count("player_conis"));
    EXPECT_EQ(stored.at("player_conis"), earned) << kept << " races kept, " << refused << " refused";
}

TEST_F(StoreProgramTest, AGameOnAStoreAnotherGameHoldsSaysSoAndStoresNothing) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const std::string stored = "{\n  \"player_conis\": 12345\n}\n";
    std::ofstream(data / "prefs.json") << stored;
    // This test process is the game that holds the store, through the same store the game opens.
    engine::Prefs::UseFile(data / "prefs.json");
    ASSERT_EQ(engine::Prefs::saveProblem(), "");

    // Headless, its result would be lost: it does not start.
    EXPECT_EQ(Run(Race(data, dir / "report.json"), "headless"), 1) << log;
    EXPECT_NE(log.find("another game is using the store"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir / "report.json"));

    // (A window on a held store plays on and says so: RenderWindow.ASecondWindowOnAHeldStore...,
    // among the tests that open a window.)
    EXPECT_EQ(ReadText(data / "prefs.json"), stored);

    // Once the holder has gone, the next game has the store.
    engine::Prefs::UseMemory();
    EXPECT_EQ(Run(Race(data, dir / "report.json"), "after"), 0) << log;
    EXPECT_EQ(engine::FilePrefsBackend(data / "prefs.json").Load().at("player_conis"),
              Report(dir / "report.json")["race"].value("coins", -1));
}
