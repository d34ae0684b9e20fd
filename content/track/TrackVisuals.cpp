/*
 * Paints the road, wall and ground textures from repeatable noise, keeps one shared set of track
 * materials, and hangs meshes and those materials on game objects. The material lookup by name is
 * the hub: its first call builds and registers the whole set, and later calls return the same
 * objects. A mesh's submeshes and its material list are paired by position, so their orders must
 * match. A theme reaches the ground by recolouring the one shared material, while the sky is set
 * on the camera alone.
 */
#include "content/track/TrackVisuals.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

using engine::Color;

namespace {

// A cheap repeatable noise in 0..1 for the generated textures.
float Noise(int x, int y, unsigned salt) {
    // Unsigned arithmetic wraps, so large products and negative coordinates still give a defined
    // value, the same on each call; a different salt gives a different pattern.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// A repeating, mip-mapped ground texture whose pixels `colour(x, y)` paints on first use.
template <class F>
std::shared_ptr<engine::Texture> WorldTexture(int w, int h, F colour) {
    // The painter can run after this function has returned, so it holds its own copies of the size
    // and of `colour`.
    auto t = engine::Texture::Lazy(w, h, [w, h, colour](std::vector<std::uint8_t>& px) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color c = colour(x, y);
                // Four bytes a pixel, row by row: in a 128 wide texture pixel (3, 2) starts at
                // byte (2 * 128 + 3) * 4 = 1036.
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
                p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
                p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
                p[3] = 255;
            }
    });
    t->filterMode = engine::FilterMode::Trilinear;
    t->wrapMode = engine::TextureWrapMode::Repeat;
    return t;
}

}  // namespace

std::shared_ptr<engine::Texture> AsphaltTexture() {
    // Across the road (u) and 10 m along it (v): edge lines and a dashed centre line.
    constexpr int w = 128, h = 128;
    return WorldTexture(w, h, [](int x, int y) {
        const float grain = 0.6f * Noise(x, y, 1) + 0.4f * Noise(x / 4, y / 4, 2);
        float g = 0.24f + 0.09f * grain;
        const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
        // At 128 pixels across, the edge lines fall on columns 4 to 7 and 120 to 123 and the
        // centre line on columns 63 and 64; a dash fills rows 0 to 63, so the repeat gives 5 m
        // painted and 5 m bare.
        const bool edge = (u > 0.035f && u < 0.06f) || (u > 0.94f && u < 0.965f);
        const bool centre = u > 0.49f && u < 0.51f && v < 0.5f;
        if (edge || centre) g = 0.82f + 0.08f * grain;
        return Color(g, g, g * 1.03f, 1);
    });
}

std::shared_ptr<engine::Texture> WallTexture() {
    // One 1.5 m slice of barrier: concrete below, a red or white block above, alternating per half.
    constexpr int w = 32, h = 32;
    return WorldTexture(w, h, [](int x, int y) {
        const float n = Noise(x, y, 3);
        Color c(0.70f + 0.1f * n, 0.70f + 0.1f * n, 0.68f + 0.1f * n, 1);
        // 32 * 0.62 is 19.84, so the painted block starts at row 20, and row 19, the last concrete
        // one, becomes the dark joint below; column 0 darkens the seam between slices.
        if (y >= h * 0.62f) c = x < w / 2 ? Color(0.82f, 0.12f + 0.05f * n, 0.10f, 1) : Color(0.94f, 0.94f, 0.94f, 1);
        if (x == 0 || y == static_cast<int>(h * 0.62f)) c = c * 0.75f;
        return c;
    });
}

std::shared_ptr<engine::Texture> GrassTexture() {
    constexpr int w = 64, h = 64;
    return WorldTexture(w, h, [](int x, int y) {
        const float n = 0.5f * Noise(x, y, 4) + 0.5f * Noise(x / 8, y / 8, 5);
        // The grey has no hue of its own, leaving that to the material's colour; noise above 0.6
        // is cut to plain white, since 0.82 + 0.3 * 0.6 = 1.
        const float g = std::min(0.82f + 0.3f * n, 1.0f);
        return Color(g, g, g, 1);
    });
}

namespace {

std::shared_ptr<engine::Material> TrackMaterial(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::Material>> cache;
    if (cache.empty()) {
        const std::pair<const char*, Color> colours[] = {
            {"TrackRoad", {1.0f, 1.0f, 1.0f, 1.0f}},        {"TrackWall", {1.0f, 1.0f, 1.0f, 1.0f}},
            {"TrackKerbRed", {0.80f, 0.10f, 0.10f, 1.0f}},  {"TrackKerbWhite", {0.95f, 0.95f, 0.95f, 1.0f}},
            {"TrackLineWhite", {1.0f, 1.0f, 1.0f, 1.0f}},   {"TrackLineBlack", {0.05f, 0.05f, 0.05f, 1.0f}},
            {"TrackGrass", {0.36f, 0.56f, 0.25f, 1.0f}},    {"TrackScenery", {1.0f, 1.0f, 1.0f, 1.0f}},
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
        cache["TrackRoad"]->SetMainTexture(AsphaltTexture());
        cache["TrackWall"]->SetMainTexture(WallTexture());
        cache["TrackGrass"]->SetMainTexture(GrassTexture());
        cache["TrackCoin"]->SetFloat("_Gloss", 0.8f);
        cache["TrackNitro"]->SetFloat("_Gloss", 0.8f);
        // Lamps and start lights glow from within: the shader reads the texture's alpha.
        auto glow = std::make_shared<engine::Material>("Self-Illumin/MyDiffuse");
        glow->name = "TrackLampGlow";
        auto white = std::make_shared<engine::Texture>(4, 4, Color::white);
        glow->SetMainTexture(white);
        glow->SetColor("_ChangeColor", Color::white);
        engine::Materials::Register(glow->name, glow);
        cache[glow->name] = glow;
    }
    // A name outside the set gives null rather than a new material.
    auto it = cache.find(name);
    return it == cache.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Mesh> ToMesh(const TrackMeshData& data) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(data.vertices);
    mesh->SetNormals(data.normals);
    mesh->SetUVs(data.uv);
    // The position in the list becomes the submesh number, which picks the material at the same
    // position in the renderer.
    for (size_t s = 0; s < data.submeshes.size(); ++s) mesh->SetTriangles(data.submeshes[s], static_cast<int>(s));
    return mesh;
}

}  // namespace

void AddTrackVisual(engine::GameObject& object, const TrackMeshData& data, std::initializer_list<const char*> materials) {
    object.AddComponent<engine::MeshFilter>().mesh = ToMesh(data);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    for (const char* m : materials) renderer.materials.push_back(TrackMaterial(m));
}

// Any name would do: the first lookup fills the whole set.
void RegisterTrackMaterials() { TrackMaterial("TrackRoad"); }

void AddSceneryVisual(engine::GameObject& object, const ProcMesh& mesh) {
    object.AddComponent<engine::MeshFilter>().mesh = mesh.ToMesh();
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.materials = {TrackMaterial("TrackScenery"), TrackMaterial("TrackLampGlow")};
}

// Changes the one material that ground meshes share, so the last theme applied shows on each mesh
// drawn with it, also those built earlier.
void ApplyTrackTheme(const TrackTheme& theme) { TrackMaterial("TrackGrass")->SetColor(theme.ground); }

void ApplyTrackSky(engine::Camera& camera, const TrackTheme& theme) {
    camera.clearFlags = engine::CameraClearFlags::Skybox;
    camera.backgroundColor = theme.horizon;
    camera.skyTopColor = theme.skyTop;
    camera.fogDensity = theme.fogDensity;
}
