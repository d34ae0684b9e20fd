#pragma once
#include <string>

#include "content/track/TrackData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

// What a track scene's builder made, for the race scene to wire up.
struct TrackSceneObjects {
    engine::Ref<engine::GameObject> road;       // "Road": the only object on Layers::kGround
    engine::Ref<engine::GameObject> walls;      // "Walls", on Layers::kWalls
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



