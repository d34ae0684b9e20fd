#include "content/track/TrackVisuals.h"

#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::Color;

namespace {

std::shared_ptr<engine::Material> TrackMaterial(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::Material>> cache;
    if (cache.empty()) {
        const std::pair<const char*, Color> colours[] = {
            {"TrackRoad", {0.28f, 0.28f, 0.30f, 1.0f}},     {"TrackWall", {0.75f, 0.75f, 0.72f, 1.0f}},
            {"TrackKerbRed", {0.80f, 0.10f, 0.10f, 1.0f}},  {"TrackKerbWhite", {0.95f, 0.95f, 0.95f, 1.0f}},
            {"TrackLineWhite", {1.0f, 1.0f, 1.0f, 1.0f}},   {"TrackLineBlack", {0.05f, 0.05f, 0.05f, 1.0f}},
            {"TrackGrass", {0.25f, 0.50f, 0.20f, 1.0f}},    {"TrackScenery", {0.55f, 0.45f, 0.35f, 1.0f}},
            {"TrackCoin", {1.0f, 0.80f, 0.10f, 1.0f}},      {"TrackNitro", {0.10f, 0.40f, 1.0f, 1.0f}},
            {"TrackGate", {1.0f, 0.55f, 0.0f, 1.0f}},
        };
        for (const auto& [n, c] : colours) {
            auto m = std::make_shared<engine::Material>("Diffuse");
            m->name = n;
            m->SetColor(c);
            engine::Materials::Register(n, m);
            cache[n] = m;
        }
    }
    auto it = cache.find(name);
    return it == cache.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Mesh> ToMesh(const TrackMeshData& data) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(data.vertices);
    mesh->SetNormals(data.normals);
    mesh->SetUVs(data.uv);
    for (size_t s = 0; s < data.submeshes.size(); ++s) mesh->SetTriangles(data.submeshes[s], static_cast<int>(s));
    return mesh;
}

}  // namespace

void AddTrackVisual(engine::GameObject& object, const TrackMeshData& data, std::initializer_list<const char*> materials) {
    object.AddComponent<engine::MeshFilter>().mesh = ToMesh(data);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    for (const char* m : materials) renderer.materials.push_back(TrackMaterial(m));
}

void RegisterTrackMaterials() { TrackMaterial("TrackRoad"); }
