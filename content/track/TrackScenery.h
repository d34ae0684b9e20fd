#pragma once
#include <vector>

#include "content/ProcMesh.h"
#include "content/track/TrackGeometry.h"
#include "content/track/TrackTheme.h"

// One drawn piece of the scenery: trackside items of one stretch merged into one mesh (submesh 0
// lit by the sun, submesh 1 glowing lamps), so culling and drawing stay cheap.
struct SceneryChunk {
    const char* name = "Scenery";
    ProcMesh mesh;
};

// How much stands beside the road: 0 sparse .. 3 full (the effect quality grade; the low-end mode uses 0).
int SceneryDetail(int qualityGrade, bool lowEnd);

// The scenery of a track, placed from its centre line and widths only: trees, rocks, buildings,
// grandstands and lamp posts beside the walls by theme, hills or a skyline round the whole
// track, and the start gantry over the grid's line at `startAt`. Nothing lies within `clearance`
// metres of the road's edge (walls included). A pure function of its inputs.
// The items stand on the flat ground at `groundY`.
std::vector<SceneryChunk> BuildScenery(const TrackGeometry& g, const TrackTheme& theme, float startAt, float groundY,
                                       int detail, unsigned seed, float clearance = 1.5f);

// The smallest horizontal distance from any vertex of `mesh` to the road's outer wall face
// (negative over the road), over the track's samples; samples the vertex stands more than
// `overhead` metres above (a gantry's beam, a lamp's arm) don't count: no car reaches that high.
float SceneryDistanceToRoad(const TrackGeometry& g, const ProcMesh& mesh, float overhead = 5.0f);

// A building of `size` standing on `base`, turned to `forward`, in the theme's colours.
void AddLandmark(ProcMesh& mesh, const engine::Vector3& base, const engine::Vector3& size, const engine::Vector3& forward,
                 const TrackTheme& theme);
