// The program as a tool, on the release binary: command-line refusals a player can read, outputs
// that never harm a redirected log, and every output asked for and not made failing the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/runtime/Quote.h"
#include "tests/support/ParamName.h"
#include "tests/support/Processes.h"
#include "tests/support/ScreenPicture.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasControlBytes(const std::string& text) {
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
    return false;
}

class ProgramTest : public testing::Test {
protected:
    fs::path dir;
    std::string log;

    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("torvane-program-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs argv to its end (at most a minute); its exit code (-1: killed or a signal), with
    // stdout and stderr together in `log`.
    int Run(const std::vector<std::string>& argv) {
        Process p = Process::Start(argv, dir / "run.log");
        EXPECT_TRUE(p.started());
        const std::optional<int> code = p.Wait(std::chrono::steady_clock::now() + 60s);
        log = ReadFile(dir / "run.log");
        return code.value_or(-1);
    }
    int Game(std::vector<std::string> args) {
        if (std::find(args.begin(), args.end(), "--data-dir") == args.end())
            args.insert(args.begin(), {"--data-dir", (dir / "data").string()});
        args.insert(args.begin(), TORVANE_TORVANE_EXE);
        return Run(args);
    }
};

// Runs that open a window: skipped without a display (CI runs the suite under xvfb-run).
class ProgramWindowTest : public ProgramTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
        ProgramTest::SetUp();
    }
};

struct Refusal {
    std::vector<std::string> args;
    const char* says;
};

void PrintTo(const Refusal& r, std::ostream* os) {
    for (const std::string& a : r.args) *os << engine::Quote(a) << ' ';
}

class CommandLineRefusalTest : public ProgramTest, public testing::WithParamInterface<Refusal> {};

// Each bad value stops the program before it starts, with exit code 2 and a line that names the
// option and what it takes; no raw control byte of the input reaches the terminal.
TEST_P(CommandLineRefusalTest, NamesTheOptionAndWhatItTakes) {
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    EXPECT_EQ(Game(args), 2) << log;
    EXPECT_TRUE(log.rfind("torvane: ", 0) == 0 || log.find("\ntorvane: ") != std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().says), std::string::npos) << log;
    EXPECT_FALSE(HasControlBytes(log)) << log;
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json")) << "nothing ran";
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineRefusalTest,
    testing::Values(
        Refusal{{"--frames", "-5"}, "--frames must be a whole number 0 or more, not '-5'"},
        Refusal{{"--frames", "-1"}, "--frames must be a whole number 0 or more, not '-1'"},
        Refusal{{"--frames", "ten"}, "--frames must be a whole number 0 or more, not 'ten'"},
        Refusal{{"--frames", "99999999999"}, "--frames must be a whole number from 0 to 2147483647"},
        Refusal{{"--frames"}, "--frames needs a value"},
        Refusal{{"--frames", "1", "--frames", "2"}, "--frames is given more than once"},
        Refusal{{"--frames", "1", "--seed", "1.5"}, "--seed must be a whole number, not '1.5'"},
        Refusal{{"--frames", "1", "--players", "5"}, "--players must be a whole number from 2 to 4, not '5'"},
        Refusal{{"--frames", "1", "--clock-rate", "nan"}, "--clock-rate must be a number from 0.25 to 8, not 'nan'"},
        Refusal{{"--frames", "1", "--clock-rate", "inf"}, "--clock-rate must be a number from 0.25 to 8, not 'inf'"},
        Refusal{{"--frames", "1", "--clock-rate", "9"}, "--clock-rate must be a number from 0.25 to 8"},
        Refusal{{"--frames", "1", "--race", ""}, "--race must be career:LEVEL, quick:MODE:TRACK[:reversed] or online"},
        Refusal{{"--frames", "1", "--race", "career:48"}, "the career level must be from 0 to 47, not '48'"},
        // The track's names as its scenes are named: the third is "TrackThird".
        Refusal{{"--frames", "1", "--race", "quick:0:TrackThree"},
                "(TrackOne, TrackTwo, TrackThird, TrackFour or TrackFive), not 'TrackThree'"},
        Refusal{{"--frames", "1", "--online", "127.0.0.1:+27"},
                "--online must be HOST:PORT with a PORT from 1 to 65535, not '127.0.0.1:+27'"},
        Refusal{{"--frames", "1", "--online", "127.0.0.1: 27"}, "--online must be HOST:PORT with a PORT from 1 to 65535"},
        Refusal{{"--frames", "1", "--online", "127.0.0.1:65536"}, "--online must be HOST:PORT with a PORT from 1 to 65535"},
        Refusal{{"--frames", "1", "--size", "100x100"}, "--size must be WxH from 160x120 to 16384x16384, not '100x100'"},
        Refusal{{"--frames", "1", "--size", "+800x480"}, "--size must be WxH"},
        Refusal{{"--frames", "1", "--data-dir", ""}, "--data-dir must be a folder, not ''"},
        Refusal{{"--frames", "1", "--report", "/nonexistent/run.json"},
                "--report '/nonexistent/run.json': there is no folder '/nonexistent'"},
        Refusal{{"--frames", "1", "--report", "/tmp"}, "--report '/tmp' is a folder, not a file"},
        Refusal{{"--frames", "1", "--screenshot", "shot.png"}, "--screenshot needs a window: leave out --headless"},
        Refusal{{"--frames", "1", "--input-script", "/nonexistent/script.txt"}, "--input-script: there is no file"},
        Refusal{{"--frames", "1", "--input-script", "/dev/zero"}, "--input-script '/dev/zero' is not a file"},
        Refusal{{"--frames", "1", "--nitro"}, "no option '--nitro'"},
        Refusal{{"--frames", "1", "career:0"}, "unexpected argument 'career:0'"},
        // The test scenes belong to the tests, not to the game.
        Refusal{{"--frames", "1", "--scene", "TestGround"}, "--scene: no scene named 'TestGround'"},
        Refusal{{"--frames", "1", "--scene", "RenderTest"}, "--scene: no scene named 'RenderTest'"},
        Refusal{{"--frames", "1", "--scene", "\x1b[2Jgone"}, "--scene: no scene named '\\x1b[2Jgone'"},
        Refusal{{"--frames", "1", "--race", "quick:0:\x1b]0;title\x07"},
                "not '\\x1b]0;title\\x07'"}),
    [](const testing::TestParamInfo<Refusal>& info) {
        std::string line;
        for (const std::string& a : info.param.args) line += a + " ";
        return testsupport::ParamName(line);
    });

// A refusal that comes once the room service inside the game runs still ends with its message
// and its code, not an abort.
TEST_F(ProgramTest, ARefusalAfterTheRoomServiceStartedExitsCleanly) {
    const std::string at = "127.0.0.1:" + std::to_string(testsupport::FreeUdpPort());
    EXPECT_EQ(Game({"--headless", "--frames", "1", "--host-rooms", "--online", at, "--scene", "Nowhere"}), 2) << log;
    EXPECT_NE(log.find("torvane: --scene: no scene named 'Nowhere'"), std::string::npos) << log;
}

TEST_F(ProgramTest, InputScriptErrorsEscapeControlBytes) {
    std::ofstream(dir / "script.txt") << "# a terminal's escape where a key name goes\n3 key \x1b[31mUpArrow down\n";
    EXPECT_EQ(Game({"--headless", "--frames", "5", "--input-script", (dir / "script.txt").string()}), 2) << log;
    EXPECT_NE(log.find("line 2: unknown key '\\x1b[31mUpArrow'"), std::string::npos) << log;
    EXPECT_FALSE(HasControlBytes(log)) << log;
}

// "-" and /dev/stdout go on after what the redirected log holds: nothing before is lost and
// nothing after lands inside the report.
TEST_F(ProgramTest, AReportToTheStandardOutputKeepsTheLogAroundIt) {
    for (const char* target : {"-", "/dev/stdout"}) {
        const fs::path out = dir / "out.log";
        const std::string script = "(echo before; '" + std::string(TORVANE_TORVANE_EXE) + "' --headless --frames 5 --report " +
                                   target + " --data-dir '" + (dir / "data").string() + "' 2>/dev/null; echo after) > '" +
                                   out.string() + "'";
        ASSERT_EQ(Run({"/bin/sh", "-c", script}), 0) << target;
        const std::string text = ReadFile(out);
        EXPECT_EQ(text.find('\0'), std::string::npos) << target;
        ASSERT_EQ(text.rfind("before\n", 0), 0u) << target << ":\n" << text;
        ASSERT_GE(text.size(), 13u);
        EXPECT_EQ(text.substr(text.size() - 6), "after\n") << target << ":\n" << text;
        const engine::Json report = engine::Json::parse(text.substr(7, text.size() - 13), nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << target << ":\n" << text;
        EXPECT_EQ(report["frames"], 5) << target;
    }
}

TEST_F(ProgramTest, AReportThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(Game({"--headless", "--frames", "2", "--report", "/dev/full"}), 1) << log;
    EXPECT_NE(log.find("torvane: --report: cannot write '/dev/full'"), std::string::npos) << log;
    EXPECT_EQ(Run({"/bin/sh", "-c",
                   "'" + std::string(TORVANE_TORVANE_EXE) + "' --headless --frames 2 --report - --data-dir '" +
                       (dir / "data").string() + "' > /dev/full"}),
              1)
        << log;
    EXPECT_NE(log.find("torvane: --report: cannot write to the standard output"), std::string::npos) << log;
}

// Without --data-dir the progress goes to the game's own folder under the data home: the program
// names it, the engine does not.
TEST_F(ProgramTest, WithoutADataDirTheProgressIsKeptInTheGamesOwnFolder) {
    const fs::path xdg = dir / "xdg";
    EXPECT_EQ(Run({"/usr/bin/env", "XDG_DATA_HOME=" + xdg.string(), TORVANE_TORVANE_EXE, "--headless", "--frames", "2"}), 0)
        << log;
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(xdg)) folders.push_back(entry.path().filename().string());
    EXPECT_EQ(folders, std::vector<std::string>{"torvane"});
    EXPECT_TRUE(fs::is_directory(xdg / "torvane"));
}

// A picture asked for and not made ends the run with a message and exit code 1.
TEST_F(ProgramWindowTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(Game({"--frames", "3", "--size", "320x240", "--screenshot", "/nonexistent/x.png"}), 2) << log;
    EXPECT_NE(log.find("torvane: --screenshot '/nonexistent/x.png': there is no folder '/nonexistent'"), std::string::npos)
        << log;
    // The folder is there, but nobody may make a file in it.
    EXPECT_EQ(Game({"--frames", "3", "--size", "320x240", "--screenshot", "/proc/torvane-shot.png"}), 1) << log;
    EXPECT_NE(log.find("torvane: --screenshot: no picture written to '/proc/torvane-shot.png'"), std::string::npos) << log;
}

TEST_F(ProgramTest, AScreenshotWithoutADisplayFailsAtOnce) {
    EXPECT_EQ(Run({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", TORVANE_TORVANE_EXE, "--data-dir",
                   (dir / "data").string(), "--frames", "3", "--screenshot", (dir / "x.png").string()}),
              1)
        << log;
    EXPECT_NE(log.find("torvane: --screenshot needs a window, and none opens here"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// The README's pictures are JPEG: a .jpg name gets a JPEG of the window's size.
TEST_F(ProgramWindowTest, AScreenshotNamedJpgIsAJpeg) {
    const fs::path shot = dir / "menu.jpg";
    ASSERT_EQ(Game({"--frames", "3", "--size", "320x240", "--screenshot", shot.string()}), 0) << log;
    const std::string bytes = ReadFile(shot);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xff\xd8\xff");
    testsupport::ScreenPicture pic;
    ASSERT_TRUE(pic.Load(shot.string()));
    EXPECT_EQ(pic.w, 320);
    EXPECT_EQ(pic.h, 240);
}

}  // namespace
