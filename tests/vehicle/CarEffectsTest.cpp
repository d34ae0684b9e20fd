/*
 * Checks what a car shows on screen: skid marks, dust, nitro trails and flame, shadow, rank plate
 * and turning wheels, and also the camera's cull distances and the mesh trail. EffectsWorld
 * dresses a test car, gives it a body and a chasing camera, and sets the quality grade before the
 * car starts, since the start decides which effects are prepared. Slide then forces the car into a
 * skid frame by frame, and the tests read the mark mesh, the pools and the object switches. The
 * trail tests use a bare world and move one object by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/effects/CarEffectsContent.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "race/DestoryMyself.h"
#include "race/ObjectPooling.h"
#include "tests/vehicle/CarTestWorld.h"
#include "vehicle/CullDistance.h"
#include "vehicle/QualitySet.h"
#include "vehicle/Skidmarks.h"
#include "engine/render/DrawnQuery.h"
#include "vehicle/TrailLender.h"

// Declared outside the unnamed namespace, because inside it the name would mean a different
// function local to this file.
void RegisterEffectsContent();

namespace {

using namespace engine;
using State = GameScenceState::GameState;

// The test car dressed with the game's effect objects, a body to be seen by a chasing camera and
// the track's skid-mark object; the race stands still so only the calls of a test draw effects.
struct EffectsWorld {
    // The order matters. The grade, the low-end switch and the skid-mark object must be in place
    // before the first Step, because the car's start reads the settings and looks the marks up.
    // The race state is also set before that Step, so that the race does not drive the car.
    explicit EffectsWorld(int grade, bool lowEnd = false) {
        RenderSystem::Install(nullptr);  // the null backend still works out what each camera sees
        DrawnQuery::SetRecording(true);  // and, with frames looked at, builds the marks' mesh
        QualitySet::SetQulity(grade);
        GameManager::isgalaxyY = lowEnd;
        RegisterEffectsContent();
        marks = BuildSkidmarks().GetComponent<Skidmarks>();
        CarControl& car = *cars.car;
        GameObject& body = GameObject::Create("Body", &car.gameObject());
        body.AddComponent<MeshFilter>().mesh = Primitives::CubeMesh();
        body.AddComponent<MeshRenderer>().SetMaterial(std::make_shared<Material>("Diffuse"));
        body.transform().SetLocalScale(Vector3(1.8f, 1.2f, 4.2f));
        car.render = body.GetComponent<MeshRenderer>();
        DressCarEffects(car.gameObject(), car);
        GameObject& cam = GameObject::Create("ChaseCamera");
        cam.AddComponent<Camera>();
        camera = &cam.transform();
        GameScenceState::currentState = State::GAME_START_ANIMATION_STATE;
        cars.world.Step(2);  // the car starts; the camera sees it
    }
    // The render system and the low-end switch are global and would carry over into the next test.
    // This body runs before the members are destroyed, so the car's world still exists here.
    ~EffectsWorld() {
        GameManager::isgalaxyY = false;
        RenderSystem::Reset();
    }

    void Follow() {
        const Vector3 p = cars.car->transform().position();
        camera->SetPosition(p + Vector3(0.0f, 4.0f, -12.0f));
        camera->LookAt(p);
    }
    // One frame of a hard slide at 20 m/s: the ground probe draws the marks and the dust.
    void Slide(int frames, float slip = 2.0f) {
        CarControl& car = *cars.car;
        // The slide values are written again in each frame, since a step may change them.
        // DetectGround comes first and lays marks and dust from them; the camera then follows, so
        // that the step sees the car and it counts as visible in the next round. A carSpeed of 72
        // km/h matches the 20 m/s of the body.
        for (int i = 0; i < frames; ++i) {
            car.GetComponent<Rigidbody>()->SetVelocity(car.transform().forward() * 20.0f);
            car.slipLateral = slip;
            car.drifState = true;
            car.carSteer = 0.5f;
            car.carSpeed = 72.0f;
            car.DetectGround();
            Follow();
            cars.world.Step();
        }
    }
    int DustBusy() const {
        int n = 0;
        for (auto& r : cars.car->DustObjectPoolingSripts->objectPooling) n += r->enabled();
        return n;
    }
    int DrawnQuads() const {
        const auto t = marks->mesh->triangles();
        int n = 0;
        // Six indices make one quad. A slot of the mesh without a mark has its first three indices
        // equal, a triangle without area, and is not counted.
        for (std::size_t i = 0; i + 5 < t.size(); i += 6) n += !(t[i] == t[i + 1] && t[i] == t[i + 2]);
        return n;
    }

    // Declared first so that the world exists before the constructor body creates objects in it.
    cartest::CarWorld cars;
    Skidmarks* marks = nullptr;
    Transform* camera = nullptr;
};

TEST(CarEffects, TheStartSetUpFindsTheSkidMarksAndFillsThePools) {
    EffectsWorld w(3);
    CarControl& car = *w.cars.car;
    for (auto& s : car.skid) EXPECT_EQ(s.get(), w.marks);
    EXPECT_EQ(car.ObjectPoolingSripts->objectPooling.size(), 15u);
    EXPECT_EQ(car.DustObjectPoolingSripts->objectPooling.size(), 15u);
    EXPECT_TRUE(car.carShadow->GetComponent<MeshRenderer>()->enabled);
    EXPECT_TRUE(car.RankPlane->GetComponent<MeshRenderer>()->enabled);
    // Trails and flame start off.
    EXPECT_FALSE(car.leftTrailObject->activeSelf());
    EXPECT_FLOAT_EQ(car.leftTrailRender->time, 0.0f);
    EXPECT_FALSE(car.trailFire->activeSelf());
}

// The grade is 3, the highest used here, so the low-end switch has to override it. The slide also
// shows that the ground probe copes with empty skid references.
TEST(CarEffects, LowEndModePreparesNoEffects) {
    EffectsWorld w(3, true);
    CarControl& car = *w.cars.car;
    for (auto& s : car.skid) EXPECT_FALSE(s);
    EXPECT_TRUE(car.ObjectPoolingSripts->objectPooling.empty());
    EXPECT_FALSE(car.carShadow->GetComponent<MeshRenderer>()->enabled);
    EXPECT_FALSE(car.RankPlane->GetComponent<MeshRenderer>()->enabled);
    w.Slide(10);
    EXPECT_EQ(w.marks->numMarks, 0);
    car.OpenTrailRender();
    car.SetTrailFire(true);
    EXPECT_FALSE(car.leftTrailObject->activeSelf());
    EXPECT_FALSE(car.trailFire->activeSelf());
}

struct GradeCase {
    int grade;
    bool marks, dust, nitro;
};
// Marks and nitro begin at grade 1, dust at grade 2.
const GradeCase kGrades[] = {
    {0, false, false, false},
    {1, true, false, true},
    {2, true, true, true},
    {3, true, true, true},
};

TEST(CarEffects, SkidMarksDustAndNitroFollowTheQualityGrade) {
    for (const GradeCase& c : kGrades) {
        EffectsWorld w(c.grade);
        CarControl& car = *w.cars.car;
        w.Slide(6);
        // The mark count and the mesh are checked apart: marks could be recorded and still not
        // reach the drawn triangles.
        EXPECT_EQ(w.marks->numMarks > 0, c.marks) << c.grade;
        EXPECT_EQ(w.DrawnQuads() > 0, c.marks) << c.grade;
        EXPECT_EQ(w.DustBusy() > 0, c.dust) << c.grade;

        car.OpenTrailRender();
        car.SetTrailFire(true);
        EXPECT_EQ(car.leftTrailObject->activeSelf(), c.nitro) << c.grade;
        EXPECT_EQ(car.rightTrailObject->activeSelf(), c.nitro) << c.grade;
        EXPECT_FLOAT_EQ(car.rightTrailRender->time, c.nitro ? 1.5f : 0.0f) << c.grade;
        EXPECT_EQ(car.trailFire->activeSelf(), c.nitro) << c.grade;
        for (Transform* child : car.trailFire->transform().children())
            EXPECT_EQ(child->gameObject().activeSelf(), c.nitro) << c.grade;

        car.CloseTrailRender();
        car.SetTrailFire(false);
        EXPECT_FALSE(car.leftTrailObject->activeSelf());
        EXPECT_FLOAT_EQ(car.leftTrailRender->time, 0.0f);
        EXPECT_FALSE(car.trailFire->activeSelf());
    }
}

TEST(CarEffects, FourWheelsMarkAndTheOuterSideOfTheSlideIsDarker) {
    EffectsWorld w(3);
    CarControl& car = *w.cars.car;
    car.previousVelo = 20.0f;  // already rolling at the slide's speed: no braking jolt
    w.Slide(20);
    ASSERT_GT(car.tt, 0.5f);
    // Entries 0 and 1 are the front left and right wheels, 2 and 3 the rear ones. The value is the
    // wheel's latest mark number, which is taken modulo 128 below because the marks are stored in
    // a ring: number 130 lies in slot 2.
    for (int k = 0; k < 4; ++k) ASSERT_GE(car.lastSkid[static_cast<std::size_t>(k)], 0);
    const auto& s = w.marks->skidmarks;
    const float fl = s[static_cast<std::size_t>(car.lastSkid[0] % 128)].intensity;
    const float fr = s[static_cast<std::size_t>(car.lastSkid[1] % 128)].intensity;
    const float rl = s[static_cast<std::size_t>(car.lastSkid[2] % 128)].intensity;
    // For L = 1 the left wheel gets 0.9 - 0.5 = 0.4 and the right one 1.1 - 0.5 = 0.6.
    EXPECT_LT(fl, fr);  // tt > 0: 0.9 L - 0.5 on the left, 1.1 L - 0.5 on the right
    EXPECT_LT(fl, rl);  // the rear wheels mark 0.1 stronger
    // Each wheel's marks form their own strip on the ground under the wheel.
    const Vector3 mark = s[static_cast<std::size_t>(car.lastSkid[0] % 128)].pos;
    EXPECT_NEAR(mark.y, w.cars.car->rayCastHitGround.point.y + 0.12f, 1e-4f);
    // Grip again: the strips end.
    w.Slide(40, 0.0f);
    // -1 means that no strip is open, so the next slide starts a new one instead of joining the
    // old.
    EXPECT_EQ(car.lastSkid[0], -1);
}

// The camera stands at z = 200 and looks further along +z, with the car behind it. One step is
// needed before the probe, as visibility comes from the last rendered frame. Slide cannot be used
// here: it would bring the camera back to the car.
TEST(CarEffects, AnUnseenCarLeavesNoMarks) {
    EffectsWorld w(3);
    w.camera->SetPosition(Vector3(0.0f, 5.0f, 200.0f));
    w.camera->LookAt(Vector3(0.0f, 5.0f, 400.0f));
    w.cars.world.Step();
    CarControl& car = *w.cars.car;
    car.slipLateral = 2.0f;
    for (int i = 0; i < 5; ++i) {
        car.DetectGround();
        w.cars.world.Step();
    }
    EXPECT_FALSE(car.render->isVisible());
    EXPECT_EQ(w.marks->numMarks, 0);
}

TEST(CarEffects, AfterTheCrashResetClearsTheMarksNoStreakJoinsTheCrashSite) {
    EffectsWorld w(3);
    CarControl& car = *w.cars.car;
    w.Slide(8);
    ASSERT_GE(car.lastSkid[0], 0);
    const float crashZ = car.transform().position().z;
    // The crash reset: the marks are cleared and the car is put back elsewhere.
    for (auto& s : car.skid) s->InitMark();
    // The car jumps 300 m. If a wheel still held its old mark number, the next mark would be
    // joined to it by a quad 300 m long.
    car.transform().SetPosition(car.transform().position() + Vector3(0.0f, 0.0f, 300.0f));
    w.cars.world.Step();
    EXPECT_EQ(w.DrawnQuads(), 0);
    w.Slide(4);
    ASSERT_GT(w.DrawnQuads(), 0);
    const auto& v = w.marks->mesh->vertices();
    const auto t = w.marks->mesh->triangles();
    for (std::size_t i = 0; i + 5 < t.size(); i += 6) {
        if (t[i] == t[i + 1] && t[i] == t[i + 2]) continue;
        // A quad's four corners are consecutive vertices starting at its first index. The 50 m of
        // slack below the jump is far more than four frames of sliding can cover.
        for (int k = 0; k < 4; ++k)
            EXPECT_GT(v[static_cast<std::size_t>(t[i]) + k].z, crashZ + 250.0f) << "a mark reaches back to the crash site";
    }
}

// Ranks count from 0, so seven textures serve 0 to 6. A rank outside the list hides the plate
// instead of reading past its end, and the limit is the present list size: after the cut to three,
// rank 4 hides it and rank 2 brings it back. ShowRank switches the renderer, EnableCarRank the
// whole object.
TEST(CarEffects, TheRankPlateShowsTheRanksItHasTexturesFor) {
    EffectsWorld w(3);
    CarControl& car = *w.cars.car;
    MeshRenderer* plate = car.RankPlane->GetComponent<MeshRenderer>();
    ASSERT_EQ(car.RankNum.size(), 7u);
    for (int r = 0; r < 7; ++r) {
        car.ShowRank(r);
        EXPECT_TRUE(plate->enabled);
        EXPECT_EQ(plate->material()->mainTexture(), car.RankNum[static_cast<std::size_t>(r)]);
    }
    for (int r : {7, -1, 100}) {
        car.ShowRank(r);
        EXPECT_FALSE(plate->enabled) << r;
    }
    car.RankNum.resize(3);
    car.ShowRank(4);
    EXPECT_FALSE(plate->enabled);
    car.ShowRank(2);
    EXPECT_TRUE(plate->enabled);
    car.EnableCarRank(false);
    EXPECT_FALSE(car.RankPlane->activeSelf());
}

TEST(CarEffects, FrontWheelsSteerAndAllWheelsRollWithTheSpeed) {
    EffectsWorld w(3);
    CarControl& car = *w.cars.car;
    car.GetComponent<Rigidbody>()->SetVelocity(car.transform().forward() * 10.0f);
    car.carSteer = 0.5f;
    car.UpdateTireGraphic();
    // Speed times 3.125 is the wheel's turn in radians per second. At 1/60 s a frame this makes
    // about 30 degrees, below 90, so the angle can be read back from the Euler angles without
    // ambiguity.
    const float roll = 10.0f * 3.125f * Time::deltaTime() * 57.29578f;
    for (int i = 0; i < 2; ++i) {
        const Vector3 front = car.frontWheels[static_cast<std::size_t>(i)]->localEulerAngles();
        EXPECT_NEAR(front.y, 0.5f * car.maximumTurn * 0.8f, 1e-3f);
        EXPECT_NEAR(front.x, roll, 1e-2f);
        EXPECT_NEAR(car.rearWheels[static_cast<std::size_t>(i)]->localEulerAngles().x, roll, 1e-2f);
    }
}

// The speed in velo has to be refreshed even when no frame is looked at, because the engine
// depends on it; just the turning of the wheel objects may be skipped.
TEST(CarEffects, UndrawnWheelsStayPutButTheEngineStillLearnsTheSpeed) {
    EffectsWorld w(3);
    DrawnQuery::SetRecording(false);  // a plain headless run: no frame is looked at
    CarControl& car = *w.cars.car;
    const Quaternion before = car.frontWheels[0]->localRotation();
    car.GetComponent<Rigidbody>()->SetVelocity(car.transform().forward() * 10.0f);
    car.carSteer = 0.5f;
    car.UpdateTireGraphic();
    EXPECT_NEAR(car.velo.z, 10.0f, 1e-3f);
    EXPECT_EQ(car.frontWheels[0]->localRotation(), before);
    DrawnQuery::SetRecording(true);
    car.UpdateTireGraphic();
    EXPECT_NEAR(car.frontWheels[0]->localEulerAngles().y, 0.5f * car.maximumTurn * 0.8f, 1e-3f);
}

TEST(CarEffects, TheShadowShowsWhileTheCarIsOnTheGround) {
    EffectsWorld w(3);
    CarControl& car = *w.cars.car;
    car.DetectGround();
    EXPECT_TRUE(car.carShadow->activeSelf());
    // No step follows the move, so the car cannot fall before the probe looks for the ground.
    car.transform().SetPosition(Vector3(0.0f, 8.0f, 0.0f));
    car.DetectGround();
    EXPECT_FALSE(car.carShadow->activeSelf());
}

TEST(CarEffects, TheCullDistancesOfTheCamera) {
    testsupport::HeadlessWorld world;
    GameObject& g = GameObject::Create("Cam");
    auto& cam = g.AddComponent<Camera>();
    // Layer 3 starts with a value of its own to prove that CullDistance writes the whole table and
    // leaves no old entry behind.
    cam.layerCullDistances[3] = 50.0f;
    g.AddComponent<CullDistance>();
    world.Step();
    for (int layer = 0; layer < 32; ++layer) {
        const float expected = (layer >= 8 && layer <= 10) ? 1000.0f : layer == 21 ? 600.0f : 0.0f;
        EXPECT_FLOAT_EQ(cam.layerCullDistances[static_cast<std::size_t>(layer)], expected) << layer;
    }
}

// The mesh trail: sections are laid as the object moves and expire `time` seconds later.
struct TrailFixture : ::testing::Test {
    // Frames of 0.1 s keep the section ages in round numbers.
    testsupport::HeadlessWorld world{0.1};
    GameObject* g = nullptr;
    TrailLender* trail = nullptr;
    void SetUp() override {
        g = &GameObject::Create("Trail");
        trail = &g->AddComponent<TrailLender>();
    }
    void Move(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            g->transform().SetPosition(g->transform().position() + Vector3(0.0f, 0.0f, step));
            world.Step();
        }
    }
};

// A quad needs two sections, so one alone gives no vertices.
TEST_F(TrailFixture, AStillObjectLaysOneSectionAndDrawsNothing) {
    world.Step(5);
    EXPECT_EQ(trail->len, 1);
    EXPECT_EQ(trail->mesh->vertexCount(), 0);
}

// Five sections with two vertices each give 10, and the four gaps between them 4 x 6 = 24 indices.
// The oldest section has used 0.4 / 2 = 0.2 of its life, which is its u coordinate, and its alpha
// is 1 - 0.2 = 0.8.
TEST_F(TrailFixture, AMovingObjectDrawsAQuadBetweenEachPairOfSections) {
    Move(5, 1.0f);
    EXPECT_EQ(trail->len, 5);
    EXPECT_EQ(trail->mesh->vertexCount(), 10);
    EXPECT_EQ(trail->mesh->triangles().size(), 24u);
    // Newest first, across the object's right, width 2; the oldest is 0.4 s old of 2 s.
    const auto& v = trail->mesh->vertices();
    EXPECT_NEAR(v[0].x, -1.0f, 1e-4f);
    EXPECT_NEAR(v[1].x, 1.0f, 1e-4f);
    EXPECT_NEAR(v[8].z, -4.0f, 1e-4f);  // in the object's own axes
    EXPECT_NEAR(trail->mesh->uv()[8].x, 0.2f, 1e-4f);
    EXPECT_NEAR(trail->mesh->colors()[8].a, 0.8f, 1e-4f);
}

// The three small moves add up to 0.09 from the last section, still too little for a new one.
TEST_F(TrailFixture, SmallMovesAddNoSection) {
    Move(3, 1.0f);
    Move(3, 0.03f);
    EXPECT_EQ(trail->len, 3);
}

// After 2.5 s the sections laid while moving are past their 2 s. The mesh is not rebuilt from a
// single section, so it keeps the 4 vertices of the last pair. The vertices are copied into
// before; a reference would compare the mesh with itself.
TEST_F(TrailFixture, SectionsExpireAndTheLastPictureStays) {
    Move(4, 1.0f);
    EXPECT_EQ(trail->mesh->vertexCount(), 8);
    world.Step(25);  // 2.5 s standing still: the sections run out one by one
    EXPECT_EQ(trail->len, 1);
    // The last picture drawn was of the last two sections; one section alone redraws nothing.
    const auto before = trail->mesh->vertices();
    EXPECT_EQ(before.size(), 4u);
    world.Step(5);
    EXPECT_EQ(trail->mesh->vertices(), before);
}

// The ring holds one section less than its size, and 30 moves are enough to fill it. From then on
// a new section pushes out the oldest, while the count and the two vertices per section stay
// constant.
TEST_F(TrailFixture, AFullRingDropsTheOldestSection) {
    trail->time = 100.0f;  // nothing expires
    Move(30, 1.0f);
    EXPECT_EQ(trail->len, TrailLender::MAX_SECTION - 1);
    EXPECT_EQ(trail->mesh->vertexCount(), 2 * (TrailLender::MAX_SECTION - 1));
}

}  // namespace
