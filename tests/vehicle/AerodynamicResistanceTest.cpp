/*
 * Checks that AerodynamicResistance slows a body by the square of its speed along each of its own
 * axes, and only in GAME_PLAY_STATE. Each case builds a new world with one box and compares the
 * velocity before and after a single step. The race state is static, so every case sets it.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PhysicsFixture.h"
#include "vehicle/AerodynamicResistance.h"

using namespace engine;
using State = GameScenceState::GameState;

TEST(AerodynamicResistanceTest, QuadraticDragAlongEachAxisOnlyInPlay) {
    struct Case {
        const char* name;
        State state;
        Vector3 velocity;   // world, body unrotated
        Vector3 rotation;   // Euler degrees of the body
        Vector3 expectedChange;  // after one frame of one physics step, m/s
    };
    // Mass 100, one 0.02 s step: dv = -2 c v|v| x 0.02 / 100.
    const Case cases[] = {
        {"forward at 10 m/s", State::GAME_PLAY_STATE, {0, 0, 10}, {0, 0, 0}, {0, 0, -2 * 0.5f * 100 * 0.02f / 100}},
        {"sideways at -5 m/s", State::GAME_PLAY_STATE, {-5, 0, 0}, {0, 0, 0}, {2 * 3.0f * 25 * 0.02f / 100, 0, 0}},
        {"turned 90: world x is its forward", State::GAME_PLAY_STATE, {10, 0, 0}, {0, 90, 0}, {-2 * 0.5f * 100 * 0.02f / 100, 0, 0}},
        {"countdown: no drag", State::GAME_READGO_ANIMATION_STATE, {0, 0, 10}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HeadlessWorld world(0.02);
        GameScenceState::currentState = c.state;
        GameObject& body = physicsfixture::Box("Crate", {0, 50, 0}, 100.0f);
        body.transform().SetEulerAngles(c.rotation);
        auto* rb = body.GetComponent<Rigidbody>();
        // With gravity off, drag alone accounts for the change.
        rb->SetUseGravity(false);
        rb->SetVelocity(c.velocity);
        body.AddComponent<AerodynamicResistance>();
        world.Step(1);  // start
        // Taken after the starting step, so that step's effect isn't counted.
        const Vector3 before = rb->velocity();
        world.Step(1);
        const Vector3 change = rb->velocity() - before;
        // Forward drag gives 0.02 m/s and sideways 0.03, so the tolerance is a tenth of the
        // smaller. Using the sideways factor in the turned case would give 0.12.
        EXPECT_NEAR(change.x, c.expectedChange.x, 2e-3f);
        EXPECT_NEAR(change.y, c.expectedChange.y, 2e-3f);
        EXPECT_NEAR(change.z, c.expectedChange.z, 2e-3f);
    }
    // The static state outlives this test, so it isn't left at the last case's value.
    GameScenceState::currentState = State::GAME_START_ANIMATION_STATE;
}
