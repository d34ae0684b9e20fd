/*
 * Turns the end state of a run into one indented JSON object. WriteReport takes counts and timings
 * from the summary it is handed, but reads the scene, the clock, the room and the race from live
 * global state, so Finish in main calls it before shutting the application down. Some keys are
 * left out when they do not apply, so readers must allow for missing ones.
 */
#include "app/RunReport.h"

#include <algorithm>
#include <cstdio>

#include "app/CommandLine.h"
#include "core/GameManager.h"
#include "core/RaceCommand.h"
#include "engine/json/Json.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/RaceReport.h"

namespace {

// The "online" object of the run report: the room as this peer saw it.
engine::Json OnlineReport() {
    using GM = GameManager;
    engine::Json online;
    online["host"] = GM::isOnlineHost;
    online["myID"] = GM::myID;
    online["myOnlineID"] = GM::myOnlineID;
    online["numPlayers"] = GM::numPlayers;
    online["timeDiff"] = GM::timeDiff;
    // The start on the host's clock, the same moment for every peer.
    online["startTime"] = GM::gameStartTime > 0 ? static_cast<double>(GM::gameStartTime - GM::timeDiff) : -1.0;
    engine::Json ids = engine::Json::array();
    // The clamp bounds the index whatever numPlayers holds; a negative count gives an empty list.
    for (int i = 0; i < std::clamp(GM::numPlayers, 0, GM::MAX_ONLINE_PLAYERS); ++i) ids.push_back(GM::AllPlayer[i].onlineId);
    online["participants"] = std::move(ids);
    // Each car's finish on the host's clock as its own peer reported it (-1: none came).
    engine::Json finishes = engine::Json::array();
    for (int i = 0; i < std::clamp(GM::numPlayers, 0, GM::MAX_ONLINE_PLAYERS); ++i) finishes.push_back(GM::onlineFinishTimes[i]);
    online["finishTimes"] = std::move(finishes);
    return online;
}

}  // namespace

float FrameTimes::Percentile(double p) const {
    if (seconds.empty()) return 0.0f;
    std::vector<float> s = seconds;
    // The index is p times the count, cut down: 200 frames at 0.99 give index 198, the second
    // slowest. The min matters for p = 1, which would otherwise point one past the end.
    const size_t i = std::min(s.size() - 1, static_cast<size_t>(p * static_cast<double>(s.size())));
    // Partial sorting is enough for one rank, and it reorders, hence the copy.
    std::nth_element(s.begin(), s.begin() + static_cast<long>(i), s.end());
    return s[i];
}

bool WriteReport(const std::string& path, const RunSummary& run) {
    engine::Json report;
    report["frames"] = run.frames;
    report["scene"] = engine::SceneManager::activeSceneName();
    report["time"] = engine::Time::time();
    report["realtime"] = engine::Time::realtimeSinceStartup();
    report["wallSeconds"] = run.wallSeconds;
    report["firstFrameSeconds"] = run.times.firstFrameSeconds;
    // Zero means no menu frame was drawn; a written 0 would read as an instant start.
    if (run.times.menuFrameSeconds > 0.0) report["menuFrameSeconds"] = run.times.menuFrameSeconds;
    report["frameMsMedian"] = run.times.Percentile(0.5) * 1000.0f;
    report["frameMsP99"] = run.times.Percentile(0.99) * 1000.0f;
    if (run.race) report["setup"] = RaceSetupReport();
    if (run.online) report["online"] = OnlineReport();
    if (RaceReport::HasRace()) report["race"] = RaceReport::Report();
    std::string error;
    if (!WriteOutputText(path, report.dump(2) + "\n", &error)) {
        std::fprintf(stderr, "torvane: --report: %s\n", error.c_str());
        return false;
    }
    return true;
}
