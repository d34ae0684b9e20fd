#include "content/CarModels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/CarLooks.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace carmodels {

namespace {

// How one car model looks: the body box, the cabin on it, the wheels, and its stock colour.
struct CarLook {
    Vector3 size;      // body width x, height y, length z (metres)
    float noseDrop;    // how much lower the bonnet is than the body top
    float cabinStart;  // cabin from the tail, fraction of the length
    float cabinLength; // fraction of the length
    float cabinHeight;
    float wheelRadius;
    Color paint;
};

const std::array<CarLook, kModelCount> kLooks{{
    {{1.80f, 0.55f, 4.2f}, 0.10f, 0.22f, 0.42f, 0.45f, 0.33f, {0.85f, 0.12f, 0.10f, 1}},  // coupe
    {{1.90f, 0.65f, 4.6f}, 0.05f, 0.15f, 0.38f, 0.42f, 0.36f, {0.10f, 0.25f, 0.80f, 1}},  // muscle car, long bonnet
    {{1.70f, 0.70f, 3.8f}, 0.15f, 0.05f, 0.60f, 0.55f, 0.31f, {0.95f, 0.75f, 0.10f, 1}},  // hatchback
    {{1.95f, 0.45f, 4.4f}, 0.08f, 0.28f, 0.36f, 0.38f, 0.35f, {0.15f, 0.70f, 0.25f, 1}},  // low GT
    {{1.85f, 0.60f, 4.3f}, 0.12f, 0.30f, 0.30f, 0.40f, 0.34f, {0.95f, 0.45f, 0.05f, 1}},  // roadster
    {{1.80f, 0.75f, 4.5f}, 0.00f, 0.10f, 0.75f, 0.50f, 0.37f, {0.92f, 0.92f, 0.95f, 1}},  // estate
    {{2.00f, 0.50f, 4.7f}, 0.10f, 0.25f, 0.40f, 0.36f, 0.38f, {0.08f, 0.08f, 0.10f, 1}},  // supercar
    {{1.75f, 0.80f, 4.0f}, 0.20f, 0.08f, 0.45f, 0.50f, 0.40f, {0.55f, 0.20f, 0.75f, 1}},  // pickup
}};

const std::array<std::string, kModelCount> kNumberNames{"One", "Two", "Third", "Four", "Five", "Six", "Seven", "Eight"};

int CheckedModel(int model) { return model >= 0 && model < kModelCount ? model : 0; }

// Adds an axis-aligned box (centre c, size s) to the lists, with flat normals and a uv per face.
void AddBox(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<int>& tri,
            const Vector3& c, const Vector3& s) {
    const Vector3 h = s * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 normal = axes[a] * sign;
            const Vector3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            const int base = static_cast<int>(v.size());
            const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vector2& k : corners) {
                v.push_back(c + Vector3(normal.x * h.x, normal.y * h.y, normal.z * h.z) +
                            Vector3(u.x * h.x, u.y * h.y, u.z * h.z) * k.x + Vector3(w.x * h.x, w.y * h.y, w.z * h.z) * k.y);
                n.push_back(normal);
                uv.push_back(Vector2((k.x + 1) * 0.5f, (k.y + 1) * 0.5f));
            }
            // Outward winding for a left-handed frame: flip on the negative faces.
            if (sign > 0) tri.insert(tri.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            else tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
}

// Body and cabin in submesh 0 (body material), the window band in submesh 1 (tyre material).
std::shared_ptr<Mesh> BodyMesh(const CarLook& look) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> body, glass;
    const Vector3 s = look.size;
    const float L = s.z, tail = -L * 0.5f;
    const float bottom = -0.35f;
    // Rear part at full height, bonnet lowered by noseDrop.
    const float split = tail + L * (look.cabinStart + look.cabinLength);
    AddBox(v, n, uv, body, Vector3(0, bottom + s.y * 0.5f, (tail + split) * 0.5f), Vector3(s.x, s.y, split - tail));
    const float noseH = s.y - look.noseDrop;
    AddBox(v, n, uv, body, Vector3(0, bottom + noseH * 0.5f, (split + L * 0.5f) * 0.5f),
           Vector3(s.x, noseH, L * 0.5f - split));
    const float cabinZ = tail + L * (look.cabinStart + look.cabinLength * 0.5f);
    const float top = bottom + s.y;
    AddBox(v, n, uv, body, Vector3(0, top + look.cabinHeight * 0.85f, cabinZ),
           Vector3(s.x * 0.82f, look.cabinHeight * 0.3f, L * look.cabinLength * 0.9f));
    // The window band between the body and the roof.
    AddBox(v, n, uv, glass, Vector3(0, top + look.cabinHeight * 0.35f, cabinZ),
           Vector3(s.x * 0.86f, look.cabinHeight * 0.7f, L * look.cabinLength));
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(body), 0);
    mesh->SetTriangles(std::move(glass), 1);
    return mesh;
}

// A wheel: an octagonal prism about the x axis.
std::shared_ptr<Mesh> WheelMesh(float radius, float width) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    constexpr int sides = 8;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * 3.14159265f * i / sides, a1 = 2.0f * 3.14159265f * (i + 1) / sides;
        const Vector3 p0(0, std::sin(a0) * radius, std::cos(a0) * radius), p1(0, std::sin(a1) * radius, std::cos(a1) * radius);
        const Vector3 out = (p0 + p1) * 0.5f;
        const int base = static_cast<int>(v.size());
        const Vector3 hw(width * 0.5f, 0, 0);
        v.insert(v.end(), {p0 - hw, p0 + hw, p1 + hw, p1 - hw});
        for (int k = 0; k < 4; ++k) n.push_back(out / radius);
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        for (float side : {1.0f, -1.0f}) {
            const int c = static_cast<int>(v.size());
            const Vector3 off(side * width * 0.5f, 0, 0);
            v.insert(v.end(), {off, p0 + off, p1 + off});
            for (int k = 0; k < 3; ++k) n.push_back(Vector3(side, 0, 0));
            uv.insert(uv.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
            if (side > 0) tri.insert(tri.end(), {c, c + 2, c + 1});
            else tri.insert(tri.end(), {c, c + 1, c + 2});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(tri));
    return mesh;
}

// Decal pictures: stripes, a chequer, a band of chevrons and a circle, white on clear.
std::shared_ptr<engine::Texture> DecalTexture(int kind) {
    constexpr int size = 64;
    auto t = std::make_shared<engine::Texture>(size, size, Color::clear);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool on = false;
            switch (kind) {
                case 1: on = (x / 8) % 2 == 0 && x > 16 && x < 48; break;
                case 2: on = ((x / 8) + (y / 8)) % 2 == 0 && y > 24 && y < 40; break;
                case 3: on = std::abs((x % 16) - 8) + 24 > y && std::abs((x % 16) - 8) + 16 < y; break;
                default: on = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 20 * 20; break;
            }
            if (on) t->SetPixel(x, y, Color(1, 1, 1, 1));
        }
    t->Apply();
    return t;
}

std::shared_ptr<engine::Texture> Solid(const Color& c) {
    auto t = std::make_shared<engine::Texture>(4, 4, c);
    t->Apply();
    return t;
}

}  // namespace

const std::string& NumberName(int model) { return kNumberNames[CheckedModel(model)]; }

Vector3 HueShift(const Vector3& c, float turns) {
    const float a = turns * 6.2831853f;
    const Vector3 k(0.57735f);
    const float ca = std::cos(a);
    const Vector3 r = c * ca + glm::cross(k, c) * std::sin(a) + k * glm::dot(k, c) * (1.0f - ca);
    return glm::clamp(r, Vector3(0.0f), Vector3(1.0f));
}

void RegisterCarMaterials() {
    for (int m = 0; m < kModelCount; ++m) {
        // The paint lives in the texture, turned back by the stock hue shift, so the stock shift
        // shows the model's colour and the paint options turn it; "_Color" stays a neutral tint.
        const Color& p = kLooks[m].paint;
        const Vector3 base = HueShift(Vector3(p.r, p.g, p.b), -CarLooks::kStockHueShift[m]);
        auto body = std::make_shared<engine::Material>("MyDiffuse");
        body->name = "Body" + kNumberNames[m];
        body->SetMainTexture(Solid(Color(base.x, base.y, base.z, 1)));
        body->SetFloat("_HueShift", CarLooks::kStockHueShift[m]);
        engine::Materials::Register(body->name, body);
        auto tyre = std::make_shared<engine::Material>("MyDiffuse");
        tyre->name = "Tyre" + kNumberNames[m];
        tyre->SetMainTexture(Solid(Color(0.12f, 0.12f, 0.13f, 1)));
        tyre->SetColor("_ChangeColor", Color(1, 1, 1, 1));
        engine::Materials::Register(tyre->name, tyre);
    }
    for (int d = 1; d <= 4; ++d) engine::Textures::Register("tiehua" + std::to_string(d), DecalTexture(d));
}

CarShell BuildCarShell(GameObject& car, int model, int layer) {
    const CarLook& look = kLooks[CheckedModel(model)];
    const std::string& number = NumberName(model);
    auto bodyMaterial = engine::Materials::Find("Body" + number);
    auto tyreMaterial = engine::Materials::Find("Tyre" + number);
    CarShell shell;
    shell.size = look.size;
    shell.wheelRadius = look.wheelRadius;
    GameObject& bodyObject = GameObject::Create("Body", &car);
    bodyObject.SetLayer(layer);
    bodyObject.AddComponent<engine::MeshFilter>().mesh = BodyMesh(look);
    auto& render = bodyObject.AddComponent<engine::MeshRenderer>();
    render.materials = {bodyMaterial, tyreMaterial};
    shell.body = &render;

    const float halfTrack = look.size.x * 0.5f - 0.12f;
    const float axle = look.size.z * 0.5f - look.wheelRadius - 0.35f;
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    const Vector3 places[4] = {{-halfTrack, -0.3f, axle}, {halfTrack, -0.3f, axle}, {-halfTrack, -0.3f, -axle},
                               {halfTrack, -0.3f, -axle}};
    auto wheel = WheelMesh(look.wheelRadius, 0.26f);
    for (int i = 0; i < 4; ++i) {
        GameObject& w = GameObject::Create(names[i], &car);
        w.SetLayer(layer);
        w.transform().SetLocalPosition(places[i]);
        w.AddComponent<engine::MeshFilter>().mesh = wheel;
        w.AddComponent<engine::MeshRenderer>().SetMaterial(tyreMaterial);
        shell.wheels[i] = &w.transform();
    }
    return shell;
}

}  // namespace carmodels
