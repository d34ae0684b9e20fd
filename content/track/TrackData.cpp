/*
 * Turns a track's JSON file into a TrackData, repairing or dropping bad parts and noting each
 * reported problem as a line of text. LoadTrackData finds and reads the file, asks
 * WayPointsSpeedFactor how many waypoints each direction must have and passes both to
 * ParseTrackData, whose Read helpers share one Checker. Small faults cost a single entry or fall
 * back to a default; a missing name, too few centre-line points or a direction without waypoints
 * makes the file unusable. LoadTrackData then returns the plain oval from FallbackTrackData, so
 * its caller gets a track either way.
 */
#include "content/track/TrackData.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/runtime/Debug.h"
#include "vehicle/WayPointsSpeedFactor.h"

using engine::Json;
using engine::Vector3;

namespace {

constexpr const char* kDirectionKeys[2] = {"forward", "reversed"};

// Collects problems with a path prefix so each line says where it is.
struct Checker {
    // Refers to the caller's list, so the reports outlive the Checker but the list must not go
    // away before it.
    std::vector<std::string>& problems;
    void Report(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

    // A finite number; false (and a report) when present but unusable, or missing and required.
    bool Number(const Json& obj, const std::string& key, const std::string& where, float& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Report(where, "missing '" + key + "'");
            return false;
        }
        if (!it->is_number()) {
            Report(where, "'" + key + "' is not a number");
            return false;
        }
        const double v = it->get<double>();
        // Magnitudes above ten million are refused with the same message as infinities.
        if (!std::isfinite(v) || std::fabs(v) > 1.0e7) {
            Report(where, "'" + key + "' is not a finite number");
            return false;
        }
        // Written on success alone, so a caller can preset `out` with a default and ignore the
        // result.
        out = static_cast<float>(v);
        return true;
    }
    // Goes through Number and so through a float. That loses no whole number, because the limit of
    // ten million lies below 2^24, up to which a float holds each one exactly. 3.0 is accepted as
    // 3, and 2.5 is reported.
    bool Integer(const Json& obj, const std::string& key, const std::string& where, int& out, bool required) {
        float f = 0.0f;
        if (!Number(obj, key, where, f, required)) return false;
        if (f != std::trunc(f)) {
            Report(where, "'" + key + "' is not a whole number");
            return false;
        }
        out = static_cast<int>(f);
        return true;
    }
    // Reads an optional positive setting, keeping the default when it is absent or bad.
    void Positive(const Json& obj, const std::string& key, float& value) {
        float v = value;
        if (!Number(obj, key, "track", v, false)) return;
        if (v <= 0.0f) Report("track", "'" + key + "' must be positive");
        else value = v;
    }
};

// On failure `out` may already hold the first components, so the caller has to discard it, as
// ReadScenery does by dropping the entry.
bool ReadVector(const Json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        const double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1.0e7) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Fills data.centerLine with the usable points in file order. Dropped points leave the rest in
// place; whether enough remain is for ParseTrackData to decide.
void ReadCenterLine(const Json& json, TrackData& data, Checker& check) {
    auto it = json.find("centerLine");
    if (it == json.end() || !it->is_array()) {
        check.Report("track", "missing 'centerLine' list");
        return;
    }
    int index = 0;
    for (const Json& p : *it) {
        // The index also advances for dropped points, so the reports give positions in the file
        // and not in the resulting list.
        const std::string where = "centerLine[" + std::to_string(index++) + "]";
        TrackData::ControlPoint cp;
        bool ok = p.is_array() && (p.size() == 3 || p.size() == 4);
        if (ok) {
            for (size_t i = 0; i < p.size() && ok; ++i) {
                ok = p[i].is_number() && std::isfinite(p[i].get<double>()) && std::fabs(p[i].get<double>()) < 1.0e7;
                if (ok && i < 3) cp.position[static_cast<int>(i)] = p[i].get<float>();
            }
        }
        if (!ok) {
            check.Report(where, "not a point of 3 or 4 finite numbers; dropped");
            continue;
        }
        if (p.size() == 4) {
            cp.width = p[3].get<float>();
            if (cp.width <= 4.0f) {
                check.Report(where, "road width must be more than 4 m; default used");
                // A width of 0 means that the point has none of its own, the same value
                // FallbackTrackData gives its points.
                cp.width = 0.0f;
            }
        }
        // Compared with the last point that was kept, so a run of near-identical points shrinks to
        // its first one and neighbouring points end up at least 0.5 m apart.
        if (!data.centerLine.empty() && engine::Vec3::Distance(data.centerLine.back().position, cp.position) < 0.5f) {
            check.Report(where, "repeats the previous point; dropped");
            continue;
        }
        data.centerLine.push_back(cp);
    }
    // The line closes from the last point back to the first, so a repeated first point would add a
    // piece of almost no length.
    if (data.centerLine.size() >= 2 &&
        engine::Vec3::Distance(data.centerLine.back().position, data.centerLine.front().position) < 0.5f) {
        check.Report("centerLine", "last point repeats the first (the line is closed anyway); dropped");
        data.centerLine.pop_back();
    }
}

// Sets one direction's waypoint count, then its anchors and fast sections, which are checked
// against that count. The count is stored as 0 when the direction cannot be used, and
// ParseTrackData looks for that.
void ReadDirection(const Json& json, int d, int expected, TrackData& data, Checker& check) {
    const std::string where = kDirectionKeys[d];
    TrackData::Direction& dir = data.directions[d];
    auto it = json.find(where);
    int count = 0;
    if (it == json.end() || !it->is_object()) check.Report(where, "missing");
    else check.Integer(*it, "waypoints", where, count, true);
    // The speed-factor table wins over the file, so that the two have the same length. An
    // `expected` of 0 leaves the file's count standing. The table's count is also used when the
    // direction is missing, which then simply has no anchors or sections.
    if (expected > 0 && count != expected) {
        check.Report(where, "has " + std::to_string(count) + " waypoints but its speed-factor table has " +
                                std::to_string(expected) + "; using " + std::to_string(expected));
        count = expected;
    }
    if (count < 3) {
        check.Report(where, "needs at least 3 waypoints");
        count = 0;
    }
    dir.waypoints = count;
    if (it == json.end() || !it->is_object() || count == 0) return;

    if (auto a = it->find("anchors"); a != it->end() && a->is_array()) {
        // Starting from 1 makes 2 the lowest waypoint an anchor may name. With 60 waypoints the
        // range is 2 to 59, and the waypoints 10, 10, 25 keep the first and the last.
        int last = 1;
        for (size_t i = 0; i < a->size(); ++i) {
            const std::string w = where + ".anchors[" + std::to_string(i) + "]";
            TrackData::Anchor anchor;
            const Json& e = (*a)[i];
            if (!e.is_object() || !check.Integer(e, "waypoint", w, anchor.waypoint, true) ||
                !check.Number(e, "at", w, anchor.at, true))
                continue;
            if (anchor.waypoint <= last || anchor.waypoint >= count || anchor.at < 0.0f) {
                check.Report(w, "waypoint must grow, from 2 to " + std::to_string(count - 1) +
                                    ", at a position of 0 or more; dropped");
                continue;
            }
            // Moved on for accepted anchors alone, so a bad entry does not block the good ones
            // after it.
            last = anchor.waypoint;
            dir.anchors.push_back(anchor);
        }
    }
    if (auto s = it->find("fastSections"); s != it->end() && s->is_array()) {
        int last = -1;
        for (size_t i = 0; i < s->size(); ++i) {
            const std::string w = where + ".fastSections[" + std::to_string(i) + "]";
            TrackData::Section section;
            const Json& e = (*s)[i];
            if (!e.is_object() || !check.Integer(e, "from", w, section.from, true) ||
                !check.Integer(e, "to", w, section.to, true))
                continue;
            // `last` holds the previous section's end, so sections cannot touch or overlap: after
            // 5 to 12 the next may start at 13. Starting from -1 allows a first section at
            // waypoint 0.
            if (section.from <= last || section.to - section.from < 2 || section.to >= count) {
                check.Report(w, "sections must follow each other, span 2 or more waypoints and end before " +
                                    std::to_string(count) + "; dropped");
                continue;
            }
            last = section.to;
            dir.fastSections.push_back(section);
        }
    }
}

// Reads the coin and the nitro lists. A missing list is fine and adds nothing.
void ReadPlacements(const Json& json, const std::string& key, std::vector<TrackData::Placement>& out, Checker& check) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_array()) {
        check.Report(key, "is not a list");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string w = key + "[" + std::to_string(i) + "]";
        const Json& e = (*it)[i];
        TrackData::Placement p;
        if (!e.is_object() || !check.Number(e, "at", w, p.at, true)) continue;
        // The results are ignored on purpose: an absent or bad optional value leaves the
        // Placement's own default, and the range check below then runs on whatever stands.
        check.Number(e, "side", w, p.side, false);
        check.Integer(e, "count", w, p.count, false);
        check.Number(e, "spacing", w, p.spacing, false);
        if (p.at < 0.0f || p.count < 1 || p.count > 50 || p.spacing <= 0.0f) {
            check.Report(w, "needs a position of 0 or more, 1 to 50 props and a positive spacing; dropped");
            continue;
        }
        out.push_back(p);
    }
}

void ReadScenery(const Json& json, TrackData& data, Checker& check) {
    auto it = json.find("scenery");
    if (it == json.end() || !it->is_array()) return;
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string w = "scenery[" + std::to_string(i) + "]";
        const Json& e = (*it)[i];
        TrackData::Scenery s;
        if (!e.is_object() || !check.Number(e, "at", w, s.at, true) || !check.Number(e, "side", w, s.side, true))
            continue;
        auto size = e.find("size");
        // ReadVector comes before the sign checks, which need a fully read size.
        if (size == e.end() || !ReadVector(*size, s.size) || s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0) {
            check.Report(w, "needs a 'size' of 3 positive numbers; dropped");
            continue;
        }
        data.scenery.push_back(s);
    }
}

}  // namespace

// Carries on after a fault instead of returning at once, so one load reports the problems of the
// whole file; a root that is not an object is the exception. `problems` is added to and not
// cleared. A value of 0 in `expectedWaypoints` means that there is no table to match for that
// direction.
std::optional<TrackData> ParseTrackData(const Json& json, const int expectedWaypoints[2],
                                        std::vector<std::string>& problems) {
    Checker check{problems};
    if (!json.is_object()) {
        check.Report("track", "not a JSON object");
        return std::nullopt;
    }
    TrackData data;
    bool usable = true;
    if (auto name = engine::ReadString(json, "name"); name && !name->empty()) data.name = *name;
    else {
        check.Report("track", "missing 'name'");
        usable = false;
    }
    check.Positive(json, "roadWidth", data.roadWidth);
    check.Positive(json, "wallHeight", data.wallHeight);
    check.Positive(json, "kerbWidth", data.kerbWidth);
    // Positive lets a small width such as 3 through, so the lower limit is applied here, before
    // the track is handed on.
    if (data.roadWidth <= 4.0f) {
        check.Report("track", "'roadWidth' must be more than 4 m; 14 used");
        data.roadWidth = 14.0f;
    }
    if (auto grid = json.find("grid"); grid != json.end() && grid->is_object()) {
        check.Number(*grid, "at", "grid", data.gridAt, true);
        check.Number(*grid, "rowSpacing", "grid", data.gridRowSpacing, false);
        check.Number(*grid, "sideOffset", "grid", data.gridSideOffset, false);
        // One value out of range resets all three, so the grid is not a mix of the file's numbers
        // and the defaults.
        if (data.gridAt < 0.0f || data.gridRowSpacing < 5.0f || data.gridSideOffset < 1.0f) {
            check.Report("grid", "needs a position of 0 or more, rows 5 m apart or more and cars 1 m aside or "
                                 "more; defaults used");
            data.gridAt = 30.0f;
            data.gridRowSpacing = 8.0f;
            data.gridSideOffset = 3.0f;
        }
    } else {
        check.Report("track", "missing 'grid'");
    }
    ReadCenterLine(json, data, check);
    if (data.centerLine.size() < 4) {
        check.Report("centerLine", "needs at least 4 usable points");
        usable = false;
    }
    for (int d = 0; d < 2; ++d) {
        ReadDirection(json, d, expectedWaypoints[d], data, check);
        // ReadDirection leaves 0 for a direction with fewer than 3 waypoints. Both directions are
        // needed.
        if (data.directions[d].waypoints == 0) usable = false;
    }
    ReadPlacements(json, "coins", data.coins, check);
    ReadPlacements(json, "nitro", data.nitro, check);
    ReadScenery(json, data, check);
    if (!usable) return std::nullopt;
    return data;
}

// Returns the first candidate that is a directory, or an empty string. The installed layout beside
// the program's directory is tried first, then content/data/tracks in the program's own directory
// and in each one above it, and last the source directory if the build defines one.
std::string TrackDataDirectory() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    std::error_code ec;
    // The link names the running program, so the search does not depend on the working directory.
    // If it cannot be read, these candidates are left out.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path bin = exe.parent_path();
        candidates.push_back(bin.parent_path() / "share/torvane/data/tracks");
        for (fs::path dir = bin; !dir.empty(); dir = dir.parent_path()) {
            candidates.push_back(dir / "content/data/tracks");
            // The parent of the root is the root itself, so without this the loop would not end.
            if (dir == dir.root_path()) break;
        }
    }
#ifdef TORVANE_SOURCE_DIR
    candidates.push_back(fs::path(TORVANE_SOURCE_DIR) / "content/data/tracks");
#endif
    // With the error code passed in, a path that cannot be examined counts as no directory instead
    // of throwing.
    for (const fs::path& c : candidates)
        if (fs::is_directory(c, ec)) return c.string();
    return {};
}

TrackData FallbackTrackData(int track, const std::string& sceneName) {
    TrackData data;
    data.name = sceneName;
    // Two 300 m straights joined by half circles of 90 m: every speed factor fits it.
    const float half = 150.0f;
    const float radius = 90.0f;
    // Four points 100 m apart, at z = -150, -50, 50 and 150.
    for (int i = 0; i <= 3; ++i) data.centerLine.push_back({Vector3(0.0f, 0.0f, -half + i * 100.0f), 0.0f});
    // Steps of 30 degrees, without the ends at 0 and 180 because the straights already have those
    // points. The middle one, i = 3, lies at x = 90, z = 240.
    for (int i = 1; i < 6; ++i) {
        const float a = engine::Mathf::PI * static_cast<float>(i) / 6.0f;
        data.centerLine.push_back({Vector3(radius - radius * std::cos(a), 0.0f, half + radius * std::sin(a)), 0.0f});
    }
    for (int i = 0; i <= 3; ++i)
        data.centerLine.push_back({Vector3(2.0f * radius, 0.0f, half - i * 100.0f), 0.0f});
    // The second half circle leads from x = 180 back towards x = 0 and stops one step short of the
    // first point, as the line closes by itself.
    for (int i = 1; i < 6; ++i) {
        const float a = engine::Mathf::PI * static_cast<float>(i) / 6.0f;
        data.centerLine.push_back({Vector3(radius + radius * std::cos(a), 0.0f, -half - radius * std::sin(a)), 0.0f});
    }
    data.gridAt = 60.0f;
    for (int d = 0; d < 2; ++d) {
        const int n = static_cast<int>(WayPointsSpeedFactor(track, d).size());
        // Follows the speed-factor table where it has at least the 3 waypoints that ReadDirection
        // also asks for, and takes 60 otherwise.
        data.directions[d].waypoints = n >= 3 ? n : 60;
    }
    return data;
}

TrackData LoadTrackData(int track, const std::string& sceneName) {
    const std::string dir = TrackDataDirectory();
    // Without a data directory the path is relative to the working directory.
    const std::string path = (dir.empty() ? std::string("content/data/tracks") : dir) + "/" + sceneName + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Debug::LogWarning("[track] cannot read '" + path + "'; using a plain oval");
        return FallbackTrackData(track, sceneName);
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto json = engine::ParseJson(text.str(), &error);
    if (!json) {
        engine::Debug::LogWarning("[track] '" + path + "' is not valid JSON (" + error + "); using a plain oval");
        return FallbackTrackData(track, sceneName);
    }
    const int expected[2] = {static_cast<int>(WayPointsSpeedFactor(track, 0).size()),
                             static_cast<int>(WayPointsSpeedFactor(track, 1).size())};
    std::vector<std::string> problems;
    auto data = ParseTrackData(*json, expected, problems);
    // A wrong name is reported but does not reject the track.
    if (data && data->name != sceneName)
        problems.push_back("track: named '" + data->name + "' but loaded for '" + sceneName + "'");
    // Logged before the check for an unusable file, so the reasons come ahead of the message about
    // the oval.
    for (const auto& p : problems) engine::Debug::LogWarning("[track] " + path + ": " + p);
    if (!data) {
        engine::Debug::LogWarning("[track] '" + path + "' is unusable; using a plain oval");
        return FallbackTrackData(track, sceneName);
    }
    return *data;
}
