#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Math.h"

// A track as described in content/data/tracks/<Scene>.json. Positions along the track ("at") are
// metres along the closed centre line from its first control point, in the forward direction.
struct TrackData {
    struct ControlPoint {
        engine::Vector3 position{0.0f};
        float width = 0.0f; // road width between the walls here, metres (0: the track's default)
    };
    // A waypoint placed at a given position along the track; the stations between two anchors are
    // spread by curvature.
    struct Anchor {
        int waypoint = 0;
        float at = 0.0f;
    };
    // Waypoints from..to (numbers of that direction) where the fast line leaves the median line and
    // cuts the inside; outside the sections it runs on the median line.
    struct Section {
        int from = 0;
        int to = 0;
    };
    struct Direction {
        int waypoints = 0;
        std::vector<Anchor> anchors;
        std::vector<Section> fastSections;
    };
    // A row of props along the track, `side` metres right of the centre line.
    struct Placement {
        float at = 0.0f;
        float side = 0.0f;
        int count = 1;
        float spacing = 4.0f;
    };
    struct Scenery {
        float at = 0.0f;
        float side = 0.0f;
        engine::Vector3 size{1.0f};
    };

    std::string name;            // the scene name, "TrackOne" ...
    float roadWidth = 14.0f;     // metres between the walls
    float wallHeight = 1.2f;     // metres above the road edge
    float kerbWidth = 1.0f;      // painted strip inside each edge in corners
    float gridAt = 30.0f;        // position of the grid's front row
    float gridRowSpacing = 8.0f; // metres between grid rows
    float gridSideOffset = 3.0f; // metres from the centre line to each car of a row
    std::vector<ControlPoint> centerLine;
    Direction directions[2];     // 0 forward, 1 reversed
    std::vector<Placement> coins;
    std::vector<Placement> nitro;
    std::vector<Scenery> scenery;
};

// Reads and checks a track description: NaNs and infinities, missing names, too few control points,
// waypoint counts that differ from the track's speed-factor table (`expectedWaypoints` per direction),
// anchors and sections out of range. Each problem is one line in `problems`; nullopt when the data
// cannot be used at all. A usable description may still carry repaired problems (a duplicate
// control point dropped, a bad section skipped).
std::optional<TrackData> ParseTrackData(const engine::Json& json, const int expectedWaypoints[2],
                                        std::vector<std::string>& problems);

// The folder of the track files: the installed share/torvane/data/tracks beside the executable's
// bin/, else content/data/tracks under the executable's folder or its parents, else the source
// tree's (known at build time). Empty when none exists.
std::string TrackDataDirectory();

// Loads content/data/tracks/<sceneName>.json for track index `track`; every problem is logged as a
// warning. Falls back to a plain oval with the right waypoint counts when the file is missing or
// unusable, so a race can always run.
TrackData LoadTrackData(int track, const std::string& sceneName);

// The stand-in oval of a track whose file cannot be used.
TrackData FallbackTrackData(int track, const std::string& sceneName);
