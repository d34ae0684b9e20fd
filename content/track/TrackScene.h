#pragma once
#include <string>

#include "content/track/TrackData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

// Physics layers of the track's objects.
namespace TrackLayers {
constexpr int Ground = 8;
constexpr int Walls = 9;
constexpr int Nitro = 11;
constexpr int SwitchToFast = 14;
constexpr int SwitchToMedian = 15;
constexpr int CheckPoint = 18;
constexpr int Coins = 22;
}  // namespace TrackLayers

// What a track scene's builder made, for the race scene to wire up.
struct TrackSceneObjects {
    engine::Ref<engine::GameObject> road;       // "Road": the only object on layer 8
    engine::Ref<engine::GameObject> walls;      // "Walls", layer 9
    engine::Ref<engine::GameObject> checkPoint; // "CheckPoint": the survival gate, built switched off
    float gateWidth = 0.0f;                     // width of the gate's trigger, metres
};

// Builds the track of index `track` (0..4) from content/data/tracks/<scene name>.json, in the
// current scene: road and walls with their colliders and meshes, kerbs, start line and scenery,
// the racing lines of both directions ("WayPoints_Fast" ... "WayPoints_Slow_1"), the grid points
// "RaceSpawn1".."RaceSpawn6", coins, nitro canisters, the line-switch zones of the direction
// GameManager::isReversalTrack selects, the gate and the two corner objects tagged
// "sceneCorner_TL" and "sceneCorner_BR". Problems of the data are logged once here.
TrackSceneObjects BuildTrackScene(int track);

// The same from data already read (tests build broken or hand-made tracks this way).
TrackSceneObjects BuildTrackScene(int track, const TrackData& data);



