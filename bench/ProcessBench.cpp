// The whole program's costs in one run, each against its target: a headless six-car, three-lap
// race as a whole process (start-up included) and its frame loop alone, the start-up of a one-frame
// headless run, the peak memory of both, and (with a display) a window race's frame times, its
// first frame and its memory. Runs the torvane program next to this one (or the one given as the
// first argument) on a temporary data folder; each figure is the median of several runs, since a
// shared machine makes single wall-clock runs noisy. Exits 1 when a target is missed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool ok = false;
    double wall = 0;    // seconds from spawn to exit
    double cpu = 0;     // user + system seconds
    double peakMb = 0;  // resident
    engine::Json report;
};

Outcome RunProgram(const std::string& program, std::vector<std::string> args, const fs::path& reportFile) {
    Outcome out;
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--report");
    all.push_back(reportFile.string());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    fs::remove(reportFile);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return out;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return out;
    out.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
    out.peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    std::ifstream in(reportFile);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !in) return out;
    out.report = engine::Json::parse(in, nullptr, false);
    out.ok = !out.report.is_discarded();
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int g_missed = 0;

void Line(const char* what, double value, const char* unit, const char* sense, double target) {
    const bool ok = sense[0] == '>' ? value >= target : value <= target;
    if (!ok) ++g_missed;
    std::printf("%-44s %10.3f %-4s target %s %-8g %s\n", what, value, unit, sense, target, ok ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = argc > 1 ? argv[1] : (fs::read_symlink("/proc/self/exe").parent_path() / "torvane").string();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!fs::exists(program)) {
        std::fprintf(stderr, "ProcessBench: no program at %s\n", program.c_str());
        return 2;
    }
    char pattern[] = "/tmp/torvane-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return 2;
    const fs::path dir = made;
    const fs::path report = dir / "report.json";
    const std::string data = (dir / "data").string();
    std::printf("torvane whole-process bench: %s, median of %d runs\n\n", program.c_str(), runs);

    // The headless race: six cars, three laps.
    std::vector<double> raceSpeed, loopSpeed, raceMb;
    double simulated = 0;
    for (int i = 0; i < runs; ++i) {
        fs::remove_all(data);
        Outcome o = RunProgram(program, {"--headless", "--seed", "1", "--race", "career:11", "--autopilot", "--data-dir", data}, report);
        if (!o.ok) {
            std::fprintf(stderr, "ProcessBench: the headless race failed\n");
            return 2;
        }
        simulated = o.report.value("time", 0.0);
        raceSpeed.push_back(simulated / o.wall);
        loopSpeed.push_back(simulated / std::max(1e-9, o.report.value("wallSeconds", 0.0)));
        raceMb.push_back(o.peakMb);
    }
    std::printf("headless race career:11 (%.1f s of game time)\n", simulated);
    Line("  whole process, game s per wall s", Median(raceSpeed), "x", ">=", 500);
    Line("  frame loop alone, game s per wall s", Median(loopSpeed), "x", ">=", 800);
    Line("  peak resident memory", Median(raceMb), "MB", "<=", 150);

    // Start-up: one headless frame.
    std::vector<double> startWall, startMb;
    for (int i = 0; i < runs; ++i) {
        Outcome o = RunProgram(program, {"--headless", "--frames", "1", "--data-dir", data}, report);
        if (!o.ok) {
            std::fprintf(stderr, "ProcessBench: the one-frame run failed\n");
            return 2;
        }
        startWall.push_back(o.wall);
        startMb.push_back(o.peakMb);
    }
    std::printf("headless --frames 1\n");
    Line("  whole process", Median(startWall), "s", "<=", 0.15);
    Line("  peak resident memory", Median(startMb), "MB", "<=", 150);

    // The window, when there is a display: ten seconds of the race at 800x480, then the menu.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        std::vector<double> median, p99, fps, first, mb, busy;
        const int windowRuns = std::max(1, runs / 2);
        for (int i = 0; i < windowRuns; ++i) {
            Outcome o = RunProgram(program,
                                   {"--size", "800x480", "--seed", "1", "--race", "career:11", "--autopilot", "--frames", "600",
                                    "--data-dir", data},
                                   report);
            if (!o.ok) break;
            median.push_back(o.report.value("frameMsMedian", 0.0));
            p99.push_back(o.report.value("frameMsP99", 0.0));
            fps.push_back(1000.0 / std::max(1e-9, o.report.value("frameMsMedian", 0.0)));
            mb.push_back(o.peakMb);
            busy.push_back(o.cpu / o.wall);
            Outcome m = RunProgram(program, {"--size", "800x480", "--frames", "3", "--data-dir", data}, report);
            if (m.ok) first.push_back(m.report.value("menuFrameSeconds", 99.0));
        }
        if (!median.empty()) {
            std::printf("window race at 800x480 (600 frames)\n");
            Line("  frames per second (of the median frame)", Median(fps), "fps", ">=", 59);
            Line("  frame time, median", Median(median), "ms", "<=", 1000.0 / 59);
            Line("  frame time, 99th percentile", Median(p99), "ms", "<=", 1000.0 / 30);
            Line("  peak resident memory", Median(mb), "MB", "<=", 150);
            std::printf("  %-42s %10.3f      (cores busy, drawing included)\n", "cpu seconds per wall second", Median(busy));
            if (!first.empty()) Line("window menu, first frame after start", Median(first), "s", "<=", 0.3);
        } else {
            std::printf("window: no window could be opened; skipped\n");
        }
    } else {
        std::printf("window: no display (run under xvfb-run for the window figures); skipped\n");
    }
    fs::remove_all(dir);
    return g_missed ? 1 : 0;
}
