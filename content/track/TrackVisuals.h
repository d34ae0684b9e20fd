#pragma once
#include <initializer_list>

#include "content/track/TrackMeshes.h"
#include "engine/object/GameObject.h"

// Gives `object` a mesh of `data` drawn with the shared track materials named (one per submesh).
// Kept apart from the collider code: the render and physics headers each declare their own Bounds.
void AddTrackVisual(engine::GameObject& object, const TrackMeshData& data, std::initializer_list<const char*> materials);

// Registers the shared track materials ("TrackRoad", "TrackWall", ...) once.
void RegisterTrackMaterials();
