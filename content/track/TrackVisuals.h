#pragma once
#include <initializer_list>

#include <memory>

#include "content/ProcMesh.h"
#include "content/track/TrackMeshes.h"
#include "content/track/TrackTheme.h"
#include "engine/object/GameObject.h"

namespace engine {
class Camera;
class Texture;
}

// Gives `object` a mesh of `data` drawn with the shared track materials named (one per submesh).
// Kept apart from the collider code: the render and physics headers each declare their own Bounds.
void AddTrackVisual(engine::GameObject& object, const TrackMeshData& data, std::initializer_list<const char*> materials);

// Registers the shared track materials ("TrackRoad", "TrackWall", ...) once.
void RegisterTrackMaterials();

// Gives `object` the scenery mesh, drawn lit (submesh 0) and glowing (submesh 1).
void AddSceneryVisual(engine::GameObject& object, const ProcMesh& mesh);

// Sets the shared ground material to the theme's colour for the scene being built.
void ApplyTrackTheme(const TrackTheme& theme);

// The theme's sky on `camera`: a gradient to the horizon, whose colour the haze takes on.
void ApplyTrackSky(engine::Camera& camera, const TrackTheme& theme);

// The generated track textures (pure functions, made once by the materials).
std::shared_ptr<engine::Texture> AsphaltTexture();
std::shared_ptr<engine::Texture> WallTexture();
std::shared_ptr<engine::Texture> GrassTexture();
