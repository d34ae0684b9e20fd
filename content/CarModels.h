#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
class Texture;
class Transform;
}  // namespace engine

// The procedural car models the race cars and the shop's showcase cars share: one look per car
// model 0..7, the shared body and tyre materials "BodyOne".."TyreEight" and the decal textures
// "tiehua1".."tiehua4".
namespace carmodels {

inline constexpr int kModelCount = 8;

// "One", "Two", "Third", ... "Eight": the suffix of the model's template and material names.
const std::string& NumberName(int model);

// The rotation of a colour about the grey axis by `turns` whole turns, clamped to 0..1 (the
// Diffuse shaders' "_HueShift").
engine::Vector3 HueShift(const engine::Vector3& rgb, float turns);

// Registers the body and tyre materials of every model and the decal textures.
void RegisterCarMaterials();

// The picture of decal option 1..4 ("tiehua1".."tiehua4"); none for 0 and unknown options.
std::shared_ptr<engine::Texture> Decal(int option);

// The drawn parts of a car built under its root object.
struct CarShell {
    engine::MeshRenderer* body = nullptr;         // paint, windows ("Tyre..."), trim and lamp materials
    std::array<engine::Transform*, 4> wheels{};   // front left, front right, rear left, rear right
    float wheelRadius = 0.3f;
    engine::Vector3 size{1.8f, 0.6f, 4.2f};        // body width x, height y, length z (metres)
};

// The meshes of one model, made on first use and shared: the body (paint, glass, trim, lamps
// submeshes) and one wheel (tyre, rim submeshes) about the x axis.
struct CarMeshes {
    std::shared_ptr<engine::Mesh> body;
    std::shared_ptr<engine::Mesh> wheel;
};
const CarMeshes& ModelMeshes(int model);

// Builds the body and the four wheels of `model` (0..7, others use 0) under `car`, on `layer`.
CarShell BuildCarShell(engine::GameObject& car, int model, int layer);

}  // namespace carmodels
