// The shop camera's orbit: the slow turn and its wrap, a finger on the car, a flick's coast and
// pause, a second finger, and the pitch and distance limits.
#include <cmath>

#include "engine/object/Transform.h"
#include "tests/shop/ShopFixture.h"

namespace {

// Each test starts on the car page with the first car standing, then drives the orbit by scripted
// touches or by setting its fields. Sixty steps are one second, and scripted frame 0 is the next
// frame stepped, so step counts decide which touch has been played when a check runs.
class ShopOrbit : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        Open(1);
        world.Step(60);  // the switch-in of the first car is over
    }
    // A point on the car and one beside it, in screen pixels.
    engine::Vector2 OnCar() const { return {400, 230}; }
    engine::Vector2 BesideCar() const { return {400, 450}; }
    std::string At(engine::Vector2 p) const { return std::to_string(p.x) + " " + std::to_string(p.y); }
};

TEST_F(ShopOrbit, TurnsByItselfAtTenDegreesASecondAndWraps) {
    ASSERT_EQ(shop->rotationType, 0);
    const float before = shop->x;
    world.Step(60);
    EXPECT_NEAR(shop->x - before, 10.0f, 0.3f);
    shop->x = 359.9f;
    // Three frames add 0.5 degrees, taking 359.9 to 360.4, which must wrap to about 0.4.
    world.Step(3);
    EXPECT_LT(shop->x, 1.0f) << "past 360 the angle wraps";
    EXPECT_GT(shop->x, -1.0f);
    // The camera circles the car at its distance, looking at it.
    const engine::Vector3 cam = shop->CameraObject->transform().position();
    // The car stands at the world origin, so the camera's position vector gives both its distance
    // and, negated, its view direction.
    EXPECT_NEAR(glm::length(cam), shop->distance, 1e-3f);
    const engine::Vector3 toCar = glm::normalize(-cam);
    EXPECT_GT(glm::dot(shop->CameraObject->transform().forward(), toCar), 0.999f);
}

TEST_F(ShopOrbit, AFingerBesideTheCarDoesNotStopTheTurn) {
    ASSERT_TRUE(shop->Raycast(OnCar()));
    ASSERT_FALSE(shop->Raycast(BesideCar()));
    Play("0 touch 0 " + At(BesideCar()) + "\n10 lift 0\n");
    world.Step(5);
    EXPECT_EQ(shop->rotationType, 0);
    EXPECT_EQ(shop->fingerId, -1);
    // Plays the lift at frame 10, which the five steps above did not reach.
    world.Step(10);
}

TEST_F(ShopOrbit, AFlickCoastsSlowsPausesAndTurnsAgain) {
    const engine::Vector2 p = OnCar();
    std::string script = "0 touch 0 " + At(p) + "\n";
    for (int k = 1; k <= 6; ++k) script += std::to_string(k) + " touch 0 " + At({p.x + 12.0f * k, p.y}) + "\n";
    script += "7 lift 0\n";
    Play(script);
    // Plays frames 0 and 1, the touch and the first move; the six steps after the check reach the
    // lift at frame 7.
    world.Step(2);
    EXPECT_EQ(shop->rotationType, 3) << "held by the finger";
    world.Step(6);
    EXPECT_EQ(shop->rotationType, 1) << "coasting after the lift";
    EXPECT_GT(shop->lastV, 20.0f) << "12 px a frame to the right is a fast turn";
    int frames = 0;
    // The bound of 30 seconds makes a coast that never ends fail the next check instead of
    // hanging.
    while (shop->rotationType == 1 && frames < 60 * 30) {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(shop->rotationType, 2) << "paused once the speed is below 0.1 degree/s";
    EXPECT_LE(std::abs(shop->lastV), 0.1f);
    // The 0.3 second pause is about 18 frames, so 17 steps fall just short of its end and three
    // more pass it.
    world.Step(17);
    EXPECT_EQ(shop->rotationType, 2);
    world.Step(3);
    EXPECT_EQ(shop->rotationType, 0) << "turning by itself after 0.3 s";
}

// A flick the system cancels (the window lost the focus with the mouse held) is a lost hold: the
// car lets go where it is, with no coast.
TEST_F(ShopOrbit, ACancelledFlickLetsGoWithoutACoast) {
    const engine::Vector2 p = OnCar();
    std::string script = "0 touch 0 " + At(p) + "\n";
    for (int k = 1; k <= 6; ++k) script += std::to_string(k) + " touch 0 " + At({p.x + 12.0f * k, p.y}) + "\n";
    script += "7 cancel 0\n";
    Play(script);
    world.Step(2);
    ASSERT_EQ(shop->rotationType, 3) << "held by the finger";
    world.Step(6);
    EXPECT_EQ(shop->fingerId, -1);
    EXPECT_EQ(shop->rotationType, 0) << "a cancelled hold does not coast";
    const float before = shop->x;
    world.Step(60);
    EXPECT_NEAR(shop->x - before, 10.0f, 0.3f) << "only the slow turn of its own";
}

// The second finger lands at frame 4, between the two checks after frames 2 and 5. The last six
// steps cover both lifts, so a late coast would show.
TEST_F(ShopOrbit, ASecondFingerReleasesTheCarAtOnce) {
    Play("0 touch 0 " + At(OnCar()) + "\n3 touch 0 420 230\n4 touch 1 600 100\n6 touch 1 610 100\n8 lift 1\n9 lift 0\n");
    world.Step(3);
    ASSERT_EQ(shop->rotationType, 3);
    world.Step(3);
    EXPECT_EQ(shop->rotationType, 0);
    EXPECT_EQ(shop->fingerId, -1);
    world.Step(6);
    EXPECT_EQ(shop->rotationType, 0) << "no coast after the release";
}

TEST_F(ShopOrbit, DragsStopAtThePitchAndDistanceLimits) {
    // The limits are relative to the starting pitch: 20 degrees above it and 5 below.
    const float startPitch = shop->orginAngel.x;
    const engine::Vector2 p = OnCar();
    // Far down, then far up.
    std::string script = "0 touch 0 " + At(p) + "\n";
    for (int k = 1; k <= 20; ++k) script += std::to_string(k) + " touch 0 " + At({p.x, p.y - 30.0f * k}) + "\n";
    // Starts from the 600 px reached by the first drag and travels 1200 px back, far enough to
    // cross the whole range to the other limit.
    for (int k = 1; k <= 40; ++k) script += std::to_string(20 + k) + " touch 0 " + At({p.x, p.y - 600 + 30.0f * k}) + "\n";
    script += "62 lift 0\n";
    Play(script);
    // Frames 0 to 20 end with the downward drag; the next 40 steps play the upward one.
    world.Step(21);
    EXPECT_NEAR(shop->y, startPitch + 20.0f, 1e-3f) << "dragging down raises the camera to its limit";
    EXPECT_NEAR(shop->distance, shop->originDistance + 0.5f, 1e-4f);
    EXPECT_NEAR(shop->CameraObject->transform().eulerAngles().x, startPitch + 20.0f, 0.01f);
    world.Step(40);
    EXPECT_NEAR(shop->y, startPitch - 5.0f, 1e-3f);
    EXPECT_NEAR(shop->distance, shop->originDistance - 0.5f, 1e-4f);
    world.Step(5);
}

TEST_F(ShopOrbit, ALockedCarStandsStillAndIgnoresTouches) {
    shop->SelectRightButtonUIOnClick();
    world.Step(70);
    ASSERT_TRUE(shop->isLock);
    // Compared exactly afterwards, because a locked car must not move at all; the slow turn alone
    // would add 5 degrees in 30 frames.
    const float x = shop->x;
    const engine::Vector3 pose = shop->CameraObject->transform().position();
    EXPECT_EQ(pose, shop->originPosition);
    Play("0 touch 0 " + At(OnCar()) + "\n2 touch 0 500 230\n4 lift 0\n");
    world.Step(30);
    EXPECT_EQ(shop->x, x);
    EXPECT_EQ(shop->fingerId, -1);
    EXPECT_EQ(shop->CameraObject->transform().position(), pose);
}

TEST_F(ShopOrbit, ReleaseVelocityUsesTheLastFifthOfASecond) {
    ShopScreenManger& s = *shop;
    // A time of -1 marks an empty slot, so only the sample at mLastTouch could count, and its slot
    // is empty too.
    s.preTime = {-1, -1, -1, -1, -1};
    s.mLastTouch = 0;
    EXPECT_EQ(s.GetCurrentVeloity(), engine::Vector2(0, 0)) << "one sample has no speed";
    // Samples 0.125 s apart: only those within 0.2 s of the newest count.
    const float times[] = {1.0f, 1.125f, 1.25f, 1.375f};
    const float xs[] = {0, 100, 110, 130};
    for (int i = 0; i < 4; ++i) {
        s.mLastTouch = i;
        s.prePosition[i] = {xs[i], 0};
        s.preTime[i] = times[i];
    }
    const engine::Vector2 v = s.GetCurrentVeloity();
    EXPECT_NEAR(v.x, (130.0f - 110.0f) / 0.125f, 1e-2f);
    // Two samples of the same moment give no speed rather than a division by zero.
    s.preTime[2] = s.preTime[3];
    // Slots 2 and 3 now share the time 1.375 and the older ones are outside the window, so the
    // time span is zero.
    EXPECT_EQ(s.GetCurrentVeloity(), engine::Vector2(0, 0));
}

}  // namespace

namespace {

class ShopOrbitSizes : public ShopFixture {
protected:
    void TearDown() override {
        engine::Screen::Resize(800, 480);
        ShopFixture::TearDown();
    }
    // The yaw a slow drag across a quarter of the window's width turns, from a point on the car
    // (the middle of the window); held still before the lift, so nothing coasts.
    float QuarterDrag() {
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        const engine::Vector2 from{w * 0.5f, h * (230.0f / 480.0f)};
        std::string script = "0 touch 0 " + std::to_string(from.x) + " " + std::to_string(from.y) + "\n";
        for (int k = 1; k <= 20; ++k)
            script += std::to_string(k) + " touch 0 " + std::to_string(from.x + w * 0.25f * k / 20.0f) + " " +
                      std::to_string(from.y) + "\n";
        script += "40 lift 0\n";
        Play(script);
        world.Step(1);
        EXPECT_EQ(shop->rotationType, 3) << "the finger holds the car";
        const float start = shop->x;
        world.Step(30);
        const float turned = shop->x - start;
        world.Step(60);
        return turned;
    }
};

}  // namespace

// The same drag across the window turns the car the same angle whatever the window's size, also
// after the window was resized while the shop was open: a quarter of the width is 20 degrees.
TEST_F(ShopOrbitSizes, TheSameDragTurnsTheCarTheSameAngleAtAnySize) {
    struct Case {
        const char* name;
        int w, h;        // the window the shop opens in
        int toW, toH;    // resized to, once open (0: not resized)
    } cases[] = {
        {"800 x 480", 800, 480, 0, 0},
        {"1600 x 960", 1600, 960, 0, 0},
        {"800 x 480 resized to 1600 x 960", 800, 480, 1600, 960},
        {"1600 x 960 resized to 800 x 480", 1600, 960, 800, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::Resize(c.w, c.h);
        GameManager::InitScreenScale(c.w, c.h);
        Open(1);
        world.Step(60);
        if (c.toW > 0) {
            engine::Screen::Resize(c.toW, c.toH);
            world.Step(2);
        }
        EXPECT_NEAR(QuarterDrag(), 20.0f, 0.01f);
    }
}
