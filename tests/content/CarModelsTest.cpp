/*
 * Measures the car meshes themselves and then checks the race car templates built with them. The
 * helpers turn a mesh into numbers: a row of heights along its length, and a count of triangles
 * whose winding disagrees with their normals. The order of the body's submeshes ties the parts
 * together, since the template's material list is read by the same index. The mesh tests call
 * ModelMeshes directly; the template test needs a world and the registered race content first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "content/CarModels.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

void RegisterRaceContent();

using engine::GameObject;
using engine::Vector3;

namespace {

// Both the body's submesh count and the length of its material list must equal this, and index 1
// is the glass in both.
constexpr int kParts = 4;  // paint, glass, trim, lamps

// The side view of a body: the highest point in each of `bins` slices along its length.
std::vector<float> SideProfile(const engine::Mesh& mesh, int bins) {
    // A slice that holds no vertex keeps the value -1.
    std::vector<float> top(static_cast<std::size_t>(bins), -1.0f);
    for (const Vector3& v : mesh.vertices()) {
        // Maps z from -2.5..2.5 onto the slices. With 12 bins, z = 0 falls in slice 6, while z =
        // 2.5 would give 12 and is clamped to 11, as are vertices beyond either end.
        const int b = std::clamp(static_cast<int>((v.z + 2.5f) / 5.0f * bins), 0, bins - 1);
        top[static_cast<std::size_t>(b)] = std::max(top[static_cast<std::size_t>(b)], v.y);
    }
    return top;
}

// Triangles wound against their own vertex normals show their back to the camera.
int InsideOutTriangles(const engine::Mesh& mesh, int submesh) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.GetTriangles(submesh);
    int wrong = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the triangle's area.
        const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // A triangle squeezed to almost no area has no dependable direction, so it is not judged.
        if (glm::length(face) < 1e-7f) continue;
        // The sum is left unnormalised because just the sign of the dot product matters.
        const Vector3 normal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        // Zero counts as wrong too, which catches normals that cancel out or lie in the triangle's
        // plane.
        if (glm::dot(face, normal) <= 0.0f) ++wrong;
    }
    return wrong;
}

}  // namespace

TEST(CarModels, EveryModelHasPaintGlassTrimAndLampsFacingOutwards) {
    for (int model = 0; model < carmodels::kModelCount; ++model) {
        const auto& meshes = carmodels::ModelMeshes(model);
        // Asserted rather than expected, because the lines below dereference both meshes.
        ASSERT_TRUE(meshes.body && meshes.wheel);
        ASSERT_EQ(meshes.body->subMeshCount(), kParts) << model;
        for (int part = 0; part < kParts; ++part) {
            // Six indices are two triangles, the least a part may have.
            EXPECT_GE(meshes.body->GetTriangles(part).size(), 6u) << "model " << model << " part " << part;
            EXPECT_EQ(InsideOutTriangles(*meshes.body, part), 0) << "model " << model << " part " << part;
        }
        for (int part = 0; part < meshes.wheel->subMeshCount(); ++part)
            EXPECT_EQ(InsideOutTriangles(*meshes.wheel, part), 0) << "wheel of model " << model << " part " << part;
    }
}

TEST(CarModels, EachModelHasItsOwnSideView) {
    constexpr int bins = 12;
    std::vector<std::vector<float>> profiles;
    for (int model = 0; model < carmodels::kModelCount; ++model)
        profiles.push_back(SideProfile(*carmodels::ModelMeshes(model).body, bins));
    for (int a = 0; a < carmodels::kModelCount; ++a)
        for (int b = a + 1; b < carmodels::kModelCount; ++b) {
            // Adds up the height differences over the 12 slices. Two cars 0.05 apart in every
            // slice reach 0.6 and pass; 0.04 apart gives 0.48 and fails.
            float difference = 0.0f;
            for (int i = 0; i < bins; ++i) difference += std::fabs(profiles[a][i] - profiles[b][i]);
            EXPECT_GT(difference, 0.5f) << "models " << a << " and " << b << " look alike from the side";
        }
    // A car is lower at the bonnet than over the cabin.
    for (int model = 0; model < carmodels::kModelCount; ++model) {
        // The last slice holds the highest z, the bonnet end, and the tallest slice has to rise
        // more than 0.3 above it.
        const auto& p = profiles[model];
        EXPECT_GT(*std::max_element(p.begin(), p.end()), p.back() + 0.3f) << model;
    }
}

TEST(CarModels, WheelsAreRoundWithRimsAndTyres) {
    for (int model = 0; model < carmodels::kModelCount; ++model) {
        const auto& wheel = *carmodels::ModelMeshes(model).wheel;
        ASSERT_EQ(wheel.subMeshCount(), 2) << "tyre and rim";
        float radius = 0.0f;
        // The wheel turns about the x axis, so its radius is measured in the y-z plane.
        for (const Vector3& v : wheel.vertices()) radius = std::max(radius, std::hypot(v.y, v.z));
        std::set<int> angles;
        // Keeps vertices within one percent of the full radius and counts their distinct angles in
        // hundredths of a radian. Vertices side by side across the tread share an angle and count
        // once, while the corners of a 16-sided wheel lie about 39 steps apart and stay separate.
        for (const Vector3& v : wheel.vertices())
            if (std::hypot(v.y, v.z) > radius * 0.99f) angles.insert(static_cast<int>(std::lround(std::atan2(v.y, v.z) * 100.0f)));
        EXPECT_GE(angles.size(), 16u) << "model " << model << ": the tread is a polygon of too few sides";
        EXPECT_FALSE(wheel.GetTriangles(1).empty()) << "rim";
    }
}

TEST(CarModels, RaceCarTemplatesWearTheSharedMaterialsAndWheelsFitTheBody) {
    testsupport::HeadlessWorld world;
    RegisterRaceContent();
    for (int model = 0; model < carmodels::kModelCount; ++model) {
        // The same suffix names the template and its own materials, so a mix-up between models
        // shows in the comparisons below.
        const std::string number = carmodels::NumberName(model);
        GameObject* made = engine::Instantiate("RaceCar" + number);
        ASSERT_NE(made, nullptr);
        GameObject& car = *made;
        // A missing Body becomes a null pointer here, so the assertion reports it instead of the
        // test crashing.
        GameObject* body = car.transform().Find("Body") ? &car.transform().Find("Body")->gameObject() : nullptr;
        ASSERT_NE(body, nullptr);
        const auto& mats = body->GetComponent<engine::MeshRenderer>()->materials;
        ASSERT_EQ(mats.size(), static_cast<std::size_t>(kParts));
        EXPECT_EQ(mats[0], engine::Materials::Find("Body" + number));
        EXPECT_EQ(mats[1], engine::Materials::Find("Tyre" + number)) << "the window tint's material draws the glass";
        for (const char* name : {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"}) {
            engine::Transform* w = car.transform().Find(name);
            ASSERT_NE(w, nullptr) << name;
            const auto& wm = w->GetComponent<engine::MeshRenderer>()->materials;
            ASSERT_EQ(wm.size(), 2u);
            EXPECT_EQ(wm[0], engine::Materials::Find("CarWheelRubber"));
            // Compares the material objects themselves: the glass wears the numbered Tyre
            // material, so a wheel sharing that object would change along with the tint.
            EXPECT_NE(wm[0], mats[1]) << "a window tint must not colour the tyres";
            // The wheel stands under the body's side, not inside its middle or off beside it.
            const Vector3 p = w->localPosition();
            // The absolute value lets one range serve both sides: x = -0.8 and x = 0.8 both pass.
            EXPECT_GT(std::fabs(p.x), 0.6f) << name;
            EXPECT_LT(std::fabs(p.x), 1.05f) << name;
        }
    }
}
