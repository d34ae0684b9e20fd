/*
 * Checks render data without a window: mesh bounds and normals, material properties and shader
 * registration, then trails and particles stepped through a headless world. The effect tests share
 * a fixture that turns frame recording on, and they advance time only through world.Step at 1/60 s
 * a frame. Expected counts and speeds therefore follow from frames divided by 60. Two tests turn
 * recording off to see what still happens when no frame is looked at.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Frames are looked at (as a window or a screenshot run does), so the effects are simulated.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSystem::Install(nullptr);
        // Set again for each test, since one test ends with recording off.
        DrawnQuery::SetRecording(true);
    }
    // gtest calls this before it destroys the fixture, so world still exists during the reset.
    void TearDown() override { RenderSystem::Reset(); }
    testsupport::HeadlessWorld world;  // 1/60 s frames
};

TEST(RenderMesh, VerticesSetTheBoundsAndNormalsFaceTheClockwiseSide) {
    Mesh m;
    // x runs from -1 to 3, which gives centre 1 and extent 2: extents are half sizes.
    m.SetVertices({{-1, 0, -2}, {-1, 0, 2}, {3, 0, 2}, {3, 0, -2}});
    EXPECT_EQ(m.bounds.center, Vector3(1, 0, 0));
    EXPECT_EQ(m.bounds.extents, Vector3(2, 0, 2));
    // Vertices 0, 1, 2 have edges (0, 0, 4) and (4, 0, 4), whose cross product is (0, 16, 0),
    // hence the upward normal. Index 9 is past the four vertices, and that triangle must not
    // disturb the normals of the others.
    m.SetTriangles({0, 1, 2, 0, 2, 3, 0, 9, 1});  // the last names a vertex that does not exist
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    for (auto& n : m.normals()) EXPECT_EQ(n, Vector3(0, 1, 0));
    // The version has to rise even when only colours change, so that a holder of an older number
    // can tell the mesh is different.
    unsigned v = m.version();
    m.SetColors({Color::black, Color::black, Color::black, Color::black});
    EXPECT_GT(m.version(), v);
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_TRUE(m.triangles().empty());
}

TEST(RenderMaterial, NamedPropertiesAndShadersByName) {
    Material m("Self-Illumin/Diffuse");
    EXPECT_EQ(m.shader()->kind(), Shader::Kind::SelfIllumDiffuse);
    EXPECT_EQ(m.GetColor("_Paint"), Color::white) << "unset colours read white";
    m.SetFloat("_Turn", 0.46f);
    m.SetColor("_TintColor", {0, 0, 0, 0.25f});
    EXPECT_FLOAT_EQ(m.GetFloat("_Turn"), 0.46f);
    EXPECT_FLOAT_EQ(m.GetColor("_TintColor").a, 0.25f);
    // An unknown name still leaves the material with a usable shader, Diffuse, whereas
    // Shader::Find reports the same name as null.
    Material bad("No/Such");
    EXPECT_EQ(bad.shader()->name(), "Diffuse");
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    auto shared = std::make_shared<Material>("Unlit/Texture");
    Materials::Register("SpeedGauge", shared);
    // Written through the registry and read back through the local pointer, which shows that
    // Register and Find make no copy.
    Materials::Find("SpeedGauge")->SetFloat("_Fill", 0.5f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fill"), 0.5f) << "a shared material is one object";
    EXPECT_EQ(Materials::Find("Missing"), nullptr);
}

TEST(RenderMaterial, ContentRegistersItsOwnShadersOnTheEnginesKinds) {
    Shader::Register("Test/Sheen", {Shader::Kind::Diffuse, "_Sheen", {}});
    Material m("Test/Sheen");
    ASSERT_EQ(m.shader()->name(), "Test/Sheen");
    EXPECT_EQ(m.shader()->kind(), Shader::Kind::Diffuse);
    EXPECT_FALSE(m.shader()->transparent());
    EXPECT_EQ(m.shader()->tint(), "_Sheen");
    EXPECT_EQ(m.shader()->code(), nullptr);
    // Redefined: the materials that have it follow, and new code gets an id of its own.
    Shader::Code fade;
    fade.glsl = "vec4 shade(vec2 uv, vec4 texel) { return texel * _Fade; }";
    fade.floats = {"_Fade"};
    // The material is not touched here; its shader() must show the new kind, transparency and code
    // by itself.
    Shader::Register("Test/Sheen", {Shader::Kind::Unlit, "", fade});
    EXPECT_EQ(m.shader()->kind(), Shader::Kind::Unlit);
    EXPECT_TRUE(m.shader()->transparent());
    ASSERT_NE(m.shader()->code(), nullptr);
    EXPECT_EQ(m.shader()->code()->floats, std::vector<std::string>{"_Fade"});
    // Registering identical code again must still change the id, so an id stands for one
    // registration and not for the text of the code.
    const int first = m.shader()->codeId();
    EXPECT_GT(first, 0);
    Shader::Register("Test/Sheen", {Shader::Kind::Unlit, "", fade});
    EXPECT_NE(m.shader()->codeId(), first) << "a program made for the old code is not taken for the new";
}

TEST_F(Effects, TrailLaysPointsAsItMovesAndForgetsThemAfterItsTime) {
    auto& g = GameObject::Create("NitroTrail");
    auto& trail = g.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    // Thirty frames last 0.5 s, the same as the trail time, so about one point per frame is still
    // alive. The bounds of 25 and 32 leave room for the edges. The last point lies at 0.5 * 29 =
    // 14.5.
    for (int i = 0; i < 30; ++i) {
        g.transform().SetPosition({0, 0, 0.5f * static_cast<float>(i)});
        world.Step();
    }
    EXPECT_GE(trail.points().size(), 25u);
    EXPECT_LE(trail.points().size(), 32u);
    EXPECT_FLOAT_EQ(trail.points().back().position.z, 14.5f);
    // Sixty frames are 1 s, twice the trail time. Up to two points may remain.
    world.Step(60);  // standing still: no new points, old ones expire
    EXPECT_LE(trail.points().size(), 2u);
    trail.time = 0.0f;
    world.Step();
    EXPECT_TRUE(trail.points().empty()) << "trail time 0 shows nothing";
}

TEST_F(Effects, BurstParticlesLiveTheirEnergyUnderTheAnimatorsForce) {
    auto& g = GameObject::Create("Burst");
    auto& e = g.AddComponent<ParticleEmitter>();
    auto& a = g.AddComponent<ParticleAnimator>();
    // With steady emission off, the count comes from Emit alone.
    e.emit = false;
    e.minEnergy = e.maxEnergy = 1.0f;
    e.minSize = 0.5f;
    e.maxSize = 1.5f;
    a.force = {0, -10, 0};
    e.Emit(5);
    EXPECT_EQ(e.particleCount(), 5);
    // Half a second under a force of -10 gives a velocity of -5. The tolerance of 0.2 covers one
    // frame's change, about 0.17.
    world.Step(30);
    ASSERT_EQ(e.particleCount(), 5);
    for (const Particle& p : e.particles()) {
        EXPECT_NEAR(p.velocity.y, -5.0f, 0.2f);
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 1.5f);
    }
    // Brings the total to 62 frames, about 1.03 s, just past the energy of 1 s.
    world.Step(32);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(Effects, EmittingParticlesFollowTheRateAndClear) {
    auto& g = GameObject::Create("Dust");
    auto& e = g.AddComponent<ParticleEmitter>();
    // At 60 a second, 60 frames give about 60 particles. The energy of 10 s outlasts the test, so
    // none expire and the count shows emission alone.
    e.minEmission = e.maxEmission = 60.0f;
    e.minEnergy = e.maxEnergy = 10.0f;
    world.Step(60);
    EXPECT_NEAR(e.particleCount(), 60, 2);
    // Turning emission off stops new particles but leaves the living ones; ClearParticles is what
    // removes those at once.
    e.emit = false;
    world.Step(10);
    EXPECT_NEAR(e.particleCount(), 60, 2);
    e.ClearParticles();
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(Effects, ParticlesWaitForAFrameThatIsDrawn) {
    DrawnQuery::SetRecording(false);  // a plain headless run: nothing looks at a frame
    auto& g = GameObject::Create("Dust");
    auto& e = g.AddComponent<ParticleEmitter>();
    e.minEmission = e.maxEmission = 60.0f;
    e.minEnergy = e.maxEnergy = 10.0f;
    world.Step(30);
    EXPECT_EQ(e.particleCount(), 0);
    e.Emit(5);  // a burst nobody will see is gone by the next frame
    world.Step();
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_TRUE(RenderSystem::Gather().particles.empty());
    DrawnQuery::SetRecording(true);
    // Thirty drawn frames at 60 a second give about 30 particles, so the undrawn half second
    // before is not made up for.
    world.Step(30);
    EXPECT_NEAR(e.particleCount(), 30, 2);
    ASSERT_EQ(RenderSystem::Gather().particles.size(), 1u);
    // Gather hands out the emitter itself, compared here by address.
    EXPECT_EQ(RenderSystem::Gather().particles[0], &e);
}

TEST_F(Effects, AutodestructRemovesTheObjectOnceItsParticlesAreGoneDrawnOrNot) {
    for (const bool drawn : {true, false}) {
        DrawnQuery::SetRecording(drawn);
        auto& g = GameObject::Create("Sparks");
        // The handle turns false once the object is destroyed, which the plain references g and e
        // cannot show.
        Ref<GameObject> ref(g);
        auto& e = g.AddComponent<ParticleEmitter>();
        g.AddComponent<ParticleAnimator>().autodestruct = true;
        e.emit = false;
        e.minEnergy = e.maxEnergy = 0.1f;
        // Having no particles is not enough to remove the object: it must have emitted first, or a
        // new emitter would vanish before its burst.
        world.Step(3);
        EXPECT_TRUE(ref) << "never emitted: stays; drawn " << drawn;
        e.Emit(3);
        // Three frames are 0.05 s, half the particles' energy. The seven that follow bring it to
        // about 0.17 s, past the 0.1 s they live.
        world.Step(3);
        EXPECT_TRUE(ref) << "its particles live 0.1 s; drawn " << drawn;
        world.Step(7);
        EXPECT_FALSE(ref) << "drawn " << drawn;
    }
}

TEST_F(Effects, AutodestructRemovesTheObjectOnceItsParticlesAreGone) {
    auto& g = GameObject::Create("Sparks");
    Ref<GameObject> ref(g);
    auto& e = g.AddComponent<ParticleEmitter>();
    g.AddComponent<ParticleAnimator>().autodestruct = true;
    e.emit = false;
    e.minEnergy = e.maxEnergy = 0.1f;
    world.Step(3);
    EXPECT_TRUE(ref) << "never emitted: stays";
    e.Emit(3);
    // Goes straight past the 0.1 s lifetime in one call, with recording left on by the fixture.
    world.Step(10);
    EXPECT_FALSE(ref);
}

}  // namespace
