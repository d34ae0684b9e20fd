/*
 * Checks a pool of particle effects that is filled once from a named template, lends instances out
 * on a collision or a dust call, and gets them back through the passing of time. An instance's
 * enabled flag marks it as in use: a start sets it, and about half a second of stepped world time
 * clears it. The fixture registers the effects, hangs a spark pool under a car and runs Init, in
 * that order; the tests then report contacts, step the world and read the flags, positions and
 * emission rates.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/runtime/Scene.h"
#include "race/DestoryMyself.h"
#include "race/ObjectPooling.h"
#include "tests/support/HeadlessWorld.h"

void RegisterEffectsContent();

namespace {

using namespace engine;

struct PoolFixture : ::testing::Test {
    testsupport::HeadlessWorld world;
    GameObject* car = nullptr;
    ObjectPooling* pool = nullptr;

    void SetUp() override {
        RegisterEffectsContent();
        car = &GameObject::Create("Car");
        // The holder sits under the car because the pool parents its instances to its own parent,
        // not to itself.
        GameObject& holder = GameObject::Create("SparkPool", car);
        pool = &holder.AddComponent<ObjectPooling>();
        pool->ObjectPrefab = "CarSpark";
        pool->Init();
    }
    // Adds up the enabled flags, each counting as 0 or 1, so an instance that has run out drops
    // from the count without being removed from the pool.
    int Busy() const {
        int n = 0;
        for (auto& r : pool->objectPooling) n += r->enabled();
        return n;
    }
    // Contact i lies at x = i, so an instance's x position later tells which contact it was given.
    static Collision Hit(GameObject& other, int points) {
        Collision c;
        c.gameObject = &other;
        for (int i = 0; i < points; ++i) {
            ContactPoint p;
            p.point = Vector3(float(i), 1.0f, 2.0f);
            c.contacts.push_back(p);
        }
        return c;
    }
    GameObject& Other(int layer) {
        GameObject& g = GameObject::Create("Other");
        g.SetLayer(layer);
        return g;
    }
};

TEST_F(PoolFixture, InitMakesFifteenIdleInstancesFarAwayUnderThePoolsParent) {
    ASSERT_EQ(pool->objectPooling.size(), 15u);
    for (auto& r : pool->objectPooling) {
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->enabled());
        EXPECT_FALSE(r->gameObject().activeSelf());
        EXPECT_EQ(r->transform().parent(), &car->transform());
        EXPECT_FLOAT_EQ(r->transform().position().x, -9999.0f);
    }
    pool->Init();  // a second start makes no more
    EXPECT_EQ(pool->objectPooling.size(), 15u);
}

// The emission range follows from s: its minimum is s / 2 and its maximum 10 more. Speed 100 gives
// s = 8 and so 4 to 14; speed 62.5 gives exactly 5 and still sparks, while 60 gives 4.8 and does
// not.
struct SparkCase {
    int layer;
    float carSpeed;
    bool sparks;
    float minEmission, maxEmission;
};

// s = speed x 0.08 must reach 5; only walls (9) and cars (10) spark.
const SparkCase kSparkCases[] = {
    {9, 100.0f, true, 4.0f, 14.0f},
    {10, 100.0f, true, 4.0f, 14.0f},
    {9, 62.5f, true, 2.5f, 12.5f},
    {9, 60.0f, false, 0, 0},
    {8, 100.0f, false, 0, 0},
    {0, 200.0f, false, 0, 0},
};

TEST_F(PoolFixture, SparksFollowTheLayerAndTheSpeed) {
    for (const SparkCase& c : kSparkCases) {
        GameObject& other = Other(c.layer);
        pool->CollisionSpark(Hit(other, 2), c.carSpeed);
        if (!c.sparks) {
            EXPECT_EQ(Busy(), 0) << c.layer << " " << c.carSpeed;
            continue;
        }
        ASSERT_EQ(Busy(), 2) << c.layer << " " << c.carSpeed;
        for (int i = 0; i < 2; ++i) {
            // Instances are handed out from the front of the list, so contact i gets instance i as
            // long as the pool was idle before the hit.
            DestoryMyself& d = *pool->objectPooling[static_cast<std::size_t>(i)];
            auto* e = d.GetComponent<ParticleEmitter>();
            EXPECT_TRUE(d.gameObject().activeInHierarchy());
            EXPECT_TRUE(e->emit);
            EXPECT_FLOAT_EQ(e->minEmission, c.minEmission);
            EXPECT_FLOAT_EQ(e->maxEmission, c.maxEmission);
            EXPECT_FLOAT_EQ(d.transform().position().x, float(i));  // at its contact point
        }
        // Longer than the half second an instance runs; without this wait the next case would
        // start on instances 2 and 3 and its count would be wrong.
        world.StepSeconds(0.6);  // the sparks run out and free their instances
        EXPECT_EQ(Busy(), 0);
    }
}

TEST_F(PoolFixture, SixteenContactPointsSparkFifteenTimes) {
    GameObject& wall = Other(9);
    pool->CollisionSpark(Hit(wall, 16), 100.0f);
    EXPECT_EQ(Busy(), 15);
    EXPECT_EQ(pool->GetNextAvailiableInstance(), nullptr);
    // The pool hands the 15th instance out last, to contact point 14.
    EXPECT_EQ(pool->tempDestory.get(), pool->objectPooling[14].get());
    // Instance 14 at x = 14 shows that the sixteenth contact, at x = 15, was dropped and did not
    // take over an instance already in use.
    EXPECT_FLOAT_EQ(pool->tempDestory->transform().position().x, 14.0f);
    // A further contact while all are busy is skipped.
    pool->CollisionSpark(Hit(wall, 1), 100.0f);
    EXPECT_EQ(Busy(), 15);
}

TEST_F(PoolFixture, AnInstanceIsFreeAgainHalfASecondAfterItStarted) {
    GameObject& wall = Other(9);
    pool->CollisionSpark(Hit(wall, 1), 100.0f);
    DestoryMyself* d = pool->objectPooling[0].get();
    // The two steps bracket the half second: still busy at 0.45 s, free at 0.55 s.
    world.StepSeconds(0.45);
    EXPECT_TRUE(d->enabled());
    world.StepSeconds(0.1);
    EXPECT_FALSE(d->enabled());
    EXPECT_FALSE(d->gameObject().activeSelf());
    EXPECT_FALSE(d->GetComponent<ParticleEmitter>()->emit);
    EXPECT_EQ(pool->GetNextAvailiableInstance(), d);
}

TEST_F(PoolFixture, DustTurnsEmitsBySlipAndFlipsTheForceEachStart) {
    GameObject& holder = GameObject::Create("DustPool", car);
    auto& dust = holder.AddComponent<ObjectPooling>();
    dust.ObjectPrefab = "CarDust";
    // With a single instance every Dust call restarts the same one, so the force flips add up on
    // one animator. The limit has to be set before Init, which creates the instances.
    dust.maximumInstanceCount = 1;
    dust.Init();
    ASSERT_EQ(dust.objectPooling.size(), 1u);
    DestoryMyself& d = *dust.objectPooling[0];
    auto* animator = d.GetComponent<ParticleAnimator>();
    const Vector3 before = animator->force;
    // A force of 0 would look the same after a flip, and the checks below would prove nothing.
    ASSERT_NE(before.y, 0.0f);

    dust.Dust(Vector3(1.0f, 0.0f, 2.0f), 0.3f, Vector3(0.0f, 90.0f, 0.0f), true);
    auto* e = d.GetComponent<ParticleEmitter>();
    // The slip of 0.3 is doubled for the minimum and taken four times for the maximum.
    EXPECT_FLOAT_EQ(e->minEmission, 0.6f);
    EXPECT_FLOAT_EQ(e->maxEmission, 1.2f);
    EXPECT_NEAR(d.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(animator->force.y, -before.y);
    EXPECT_FLOAT_EQ(animator->force.x, before.x);
    EXPECT_FLOAT_EQ(animator->force.z, before.z);

    // The only instance must run out first, or the next Dust call would find none free and start
    // nothing.
    world.StepSeconds(0.6);
    dust.Dust(Vector3(0.0f), 0.3f, Vector3(0.0f), true);
    EXPECT_FLOAT_EQ(animator->force.y, before.y);  // started twice: back where it was

    world.StepSeconds(0.6);
    dust.Dust(Vector3(0.0f), 0.3f, Vector3(0.0f), false);
    EXPECT_FLOAT_EQ(animator->force.y, before.y);  // not left: untouched

    world.StepSeconds(0.6);
    dust.Dust(Vector3(0.0f), 0.3f, Vector3(0.0f));  // the uncalled form: 3 to 5, spark start
    EXPECT_FLOAT_EQ(e->minEmission, 3.0f);
    EXPECT_FLOAT_EQ(e->maxEmission, 5.0f);
    EXPECT_FLOAT_EQ(animator->force.y, before.y);
}

TEST_F(PoolFixture, AMissingTemplateLeavesAnEmptyPoolThatSparksNothing) {
    GameObject& holder = GameObject::Create("Broken");
    auto& broken = holder.AddComponent<ObjectPooling>();
    broken.ObjectPrefab = "NoSuchEffect";
    broken.Init();
    EXPECT_TRUE(broken.objectPooling.empty());
    // A wall hit at 150 gives s = 12, well above the threshold, so only the empty pool can be what
    // prevents the sparks.
    GameObject& wall = Other(9);
    broken.CollisionSpark(Hit(wall, 3), 150.0f);
    broken.Dust(Vector3(0.0f), 1.0f, Vector3(0.0f), true);
    EXPECT_EQ(broken.GetNextAvailiableInstance(), nullptr);
}

}  // namespace
