#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race/MiniMap.h"

using namespace engine;

namespace {
// A 400 x 200 m track: top-left corner at (-200, 0, -100), bottom-right at (200, 0, 100).
const Vector3 TL(-200.0f, 0.0f, -100.0f);
const Vector3 BR(200.0f, 0.0f, 100.0f);
}  // namespace

TEST(MiniMapTest, MapPositionsRunFromTheTopLeftCorner) {
    struct Case {
        Vector3 world;
        Vector2 map;
    };
    for (const Case& c : {Case{{-200, 5, -100}, {0.0f, 1.0f}}, Case{{200, 0, 100}, {1.0f, 0.0f}},
                          Case{{0, 0, 0}, {0.5f, 0.5f}}, Case{{100, 0, 50}, {0.75f, 0.25f}}}) {
        const Vector2 m = MiniMap::Normalised(c.world, TL, BR);
        EXPECT_FLOAT_EQ(m.x, c.map.x);
        EXPECT_FLOAT_EQ(m.y, c.map.y);
    }
    // Corners on one line give the middle instead of a division by zero.
    const Vector2 m = MiniMap::Normalised({5, 0, 5}, TL, Vector3(-200.0f, 0.0f, -100.0f));
    EXPECT_EQ(m, Vector2(0.5f, 0.5f));
}

TEST(MiniMapTest, TrackWindowsAndTheirFadeRates) {
    const MiniMap::TrackWindow w0 = MiniMap::WindowOf(0);
    EXPECT_FLOAT_EQ(w0.xx, 0.25f);
    EXPECT_FLOAT_EQ(w0.ry, 6.1538f);
    const MiniMap::TrackWindow w4 = MiniMap::WindowOf(4);
    EXPECT_FLOAT_EQ(w4.xx, 0.13125f);
    EXPECT_FLOAT_EQ(w4.rx, 7.6f);
    for (int t = 0; t < 5; ++t) {
        const MiniMap::TrackWindow w = MiniMap::WindowOf(t);
        EXPECT_NEAR(w.rx * w.xx, 1.0f, 0.01f) << t;
        EXPECT_NEAR(w.ry * w.yy, 1.0f, 0.01f) << t;
    }
    // A stored track number out of range falls back to the first track's window.
    EXPECT_FLOAT_EQ(MiniMap::WindowOf(9).xx, 0.25f);
}

TEST(MiniMapTest, PlaneShowsTheWindowAroundTheCarClampedToTheMap) {
    Vector2 s, e;
    MiniMap::Window({0.1f, 0.5f}, 0.25f, 0.1625f, s, e);
    EXPECT_FLOAT_EQ(s.x, -0.15f);
    EXPECT_FLOAT_EQ(e.y, 0.6625f);
    EXPECT_EQ(MiniMap::WindowUV({0.0f, 0.0f}, s, e), Vector2(0.0f, s.y));  // left edge clamped
    const Vector2 far = MiniMap::WindowUV({1.0f, 1.0f}, s, e);
    EXPECT_FLOAT_EQ(far.x, 0.35f);
    EXPECT_FLOAT_EQ(far.y, 0.6625f);
    EXPECT_EQ(MiniMap::PlaneAngles(90.0f), Vector3(170.0f, 90.0f, 270.0f));
}

TEST(MiniMapTest, FlagsPlacedAndFadedInsideTheWindowOnly) {
    const MiniMap::TrackWindow w = MiniMap::WindowOf(0);  // xx 0.25, yy 0.1625
    const Vector2 player(0.5f, 0.5f);
    Vector2 s, e;
    MiniMap::Window(player, w.xx, w.yy, s, e);
    const Vector3 plane(10.0f, 0.0f, 6.5f);
    struct Case {
        Vector2 car;
        bool shown;
        Vector3 position;
        float alpha;
    };
    const std::vector<Case> cases = {
        // Same place: full opacity, centre of the plane.
        {{0.5f, 0.5f}, true, {0.0f, 0.5f, 0.0f}, 1.0f},
        // Straight ahead at half the window's height: the vertical offset dominates, half opacity.
        {{0.5f, 0.5f - 0.08125f}, true, {0.0f, 0.5f, 0.08125f / 0.325f * 6.5f}, 1.0f - 0.08125f * 6.1538f},
        // A quarter of the window to the right: x offset placed by the window's width.
        {{0.5f + 0.125f, 0.5f}, true, {-0.125f / 0.5f * 10.0f, 0.5f, 0.0f}, 0.5f},
        // Exactly on the window's edge: hidden.
        {{0.75f, 0.5f}, false, {}, 0.0f},
        {{0.5f, 0.5f + 0.1625f}, false, {}, 0.0f},
        {{0.9f, 0.9f}, false, {}, 0.0f},
        // Off both axes the map is round: nearer its rim than either offset alone says, and gone in
        // the window's corners.
        {{0.5f + 0.15f, 0.5f - 0.1f}, true, {-0.15f / 0.5f * 10.0f, 0.5f, 0.1f / 0.325f * 6.5f},
         1.0f - std::hypot(0.15f * 4.0f, 0.1f * 6.1538f)},
        {{0.5f + 0.2f, 0.5f + 0.13f}, false, {}, 0.0f},
        {{std::nanf(""), 0.5f}, false, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.car.x << ", " << c.car.y);
        const MiniMap::Flag f = MiniMap::FlagFor(player, c.car, s, e, w, plane);
        EXPECT_EQ(f.shown, c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(f.localPosition.x, c.position.x, 1e-4f);
        EXPECT_FLOAT_EQ(f.localPosition.y, 0.5f);
        EXPECT_NEAR(f.localPosition.z, c.position.z, 1e-4f);
        EXPECT_NEAR(f.alpha, c.alpha, 1e-3f);
    }
    EXPECT_NEAR(MiniMap::FlagFor(player, {0.5f, 0.5f - 0.08125f}, s, e, w, plane).alpha, 0.5f, 1e-3f);
}
