/*
 * Plays animation clips on a game object in a headless world and checks the resulting pose, the
 * events sent and the playing state. Each test adds clips to the Animation component, starts one
 * and steps the world by frames of fixed length. A started clip is sampled at time 0 on its first
 * frame, so after n frames it stands at (n - 1) steps. Clip curves write into the object's
 * transform, its material or a custom setter, while events reach the EventLog component on the
 * same object by message name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Records the events it receives, with the game time and the animated x at that moment.
class EventLog : public Behaviour {
public:
    // Clip events name their receiver by text, so each handler is registered under the name that
    // the tests put into their events.
    EventLog() {
        OnMessage("Hit", &EventLog::Hit);
        OnMessage("Halt", &EventLog::Halt);
        OnMessage("Swap", &EventLog::Swap);
    }
    void Hit(int id) { hits.push_back(id); }
    // The marker -1 goes into the log before the player stops, so the position of the stop among
    // the other events can be checked.
    void Halt() {
        hits.push_back(-1);
        GetComponent<Animation>()->Stop();
    }
    // Switches clips from inside an event, with -2 as the marker. A clip called Other has to be on
    // the player by then.
    void Swap() {
        hits.push_back(-2);
        GetComponent<Animation>()->Play("Other");
    }
    std::vector<int> hits;
};

// Samples x in LateUpdate to show where the animation runs in the frame.
class LateProbe : public Behaviour {
public:
    void LateUpdate() override { seen.push_back(transform().localPosition().x); }
    std::vector<float> seen;
};

// Builds a clip that moves x in a straight line, which lets a test read the clip time directly
// from the position. With the Default mode, the component's own wrap mode decides.
AnimationClip MoveX(const char* name, float from, float to, float seconds, WrapMode mode = WrapMode::Default) {
    AnimationClip c(name);
    c.wrapMode = mode;
    c.SetCurve("localPosition.x", AnimationCurve::Linear(0.0f, from, seconds, to));
    return c;
}

// An object with a player and an event log. The world is built in the initializer list, before the
// body creates the object in it. The three pointers are plain observers and own nothing.
struct Fixture {
    explicit Fixture(double step) : world(step) {
        obj = &GameObject::Create("Anim");
        anim = &obj->AddComponent<Animation>();
        log = &obj->AddComponent<EventLog>();
    }
    float x() const { return obj->transform().localPosition().x; }
    testsupport::HeadlessWorld world;
    GameObject* obj;
    Animation* anim;
    EventLog* log;
};

}  // namespace

TEST(Animation, ClipBuiltAtRunTimeMovesWithSmoothstepAndStopsAtItsEnd) {
    Fixture f(0.25);
    AnimationClip c("LookCar");
    c.SetCurve("localPosition.x", AnimationCurve::EaseInOut(0.0f, 0.0f, 3.0f, 30.0f));
    c.SetCurve("localPosition.z", AnimationCurve::EaseInOut(0.0f, 5.0f, 3.0f, -5.0f));
    c.SetCurve("localPosition.y", AnimationCurve::EaseInOut(0.0f, 1.0f, 3.0f, 1.0f));
    f.anim->AddClip(c, "LookCar");
    EXPECT_FLOAT_EQ(f.anim->GetClip("LookCar")->length(), 3.0f);
    ASSERT_TRUE(f.anim->Play("LookCar"));
    f.world.Step();  // sampled at 0 on the frame it was started
    EXPECT_FLOAT_EQ(f.x(), 0.0f);
    f.world.Step();  // u = 0.25 / 3
    const float u = 0.25f / 3.0f;
    // With u = 1/12 this comes to about 0.59, well below the 2.5 of a straight line.
    EXPECT_NEAR(f.x(), 30.0f * (3 * u * u - 2 * u * u * u), 1e-4f);
    // Seven frames in total, so six steps of 0.25 have passed.
    f.world.Step(5);  // t = 1.5, the midpoint
    EXPECT_NEAR(f.x(), 15.0f, 1e-4f);
    EXPECT_NEAR(f.obj->transform().localPosition().z, 0.0f, 1e-4f);
    EXPECT_TRUE(f.anim->IsPlaying("LookCar"));
    f.world.Step(8);  // t = 3.5: past the end
    EXPECT_FLOAT_EQ(f.x(), 30.0f);
    EXPECT_FLOAT_EQ(f.obj->transform().localPosition().z, -5.0f);
    // Without a wrap mode, a clip stops at its end and leaves the last pose in place.
    EXPECT_FALSE(f.anim->IsPlaying("LookCar"));
    EXPECT_FALSE(f.anim->isPlaying());
}

TEST(Animation, EventsFireOnceEachInOrderWhenAFrameSkipsPastSeveral) {
    Fixture f(0.3);
    AnimationClip c = MoveX("Intro", 0.0f, 1.0f, 1.0f);
    // Added out of order on purpose: the clip keeps them sorted by time.
    c.AddEvent({0.25f, "Hit", 3});
    c.AddEvent({0.0f, "Hit", 0});
    c.AddEvent({0.1f, "Hit", 1});
    c.AddEvent({0.2f, "Hit", 2});
    c.AddEvent({1.0f, "Hit", 9});
    f.anim->AddClip(c);
    f.anim->Play("Intro");
    f.world.Step();  // t = 0
    EXPECT_EQ(f.log->hits, (std::vector<int>{0}));
    f.world.Step();  // t = 0.3: three events at once
    EXPECT_EQ(f.log->hits, (std::vector<int>{0, 1, 2, 3}));
    // The frames go from 0.9 to 1.2 without touching 1.0, yet the event at the very end must still
    // fire, and only once.
    f.world.Step(10);  // well past the end
    EXPECT_EQ(f.log->hits, (std::vector<int>{0, 1, 2, 3, 9}));
}

TEST(Animation, LoopRepeatsPoseAndEventsEveryCycle) {
    Fixture f(0.25);
    AnimationClip c = MoveX("Spin", 0.0f, 8.0f, 1.0f, WrapMode::Loop);
    c.AddEvent({0.5f, "Hit", 5});
    f.anim->AddClip(c);
    f.anim->Play("Spin");
    f.world.Step(11);  // t = 2.5
    // Time 2.5 is half way through the third cycle, so x is 8 * 0.5. The event has been passed at
    // 0.5, 1.5 and 2.5.
    EXPECT_NEAR(f.x(), 4.0f, 1e-4f);
    EXPECT_EQ(f.log->hits, (std::vector<int>{5, 5, 5}));
    EXPECT_TRUE(f.anim->IsPlaying("Spin"));
}

TEST(Animation, LoopEventsSurviveAFrameThatSkipsAWholeCycle) {
    Fixture f(0.3);
    Time::SetTimeScale(4.0f);  // 1.2 s of game time a frame on a 1 s loop
    AnimationClip c = MoveX("Fast", 0.0f, 1.0f, 1.0f, WrapMode::Loop);
    c.AddEvent({0.5f, "Hit", 1});
    c.AddEvent({0.9f, "Hit", 2});
    f.anim->AddClip(c);
    f.anim->Play("Fast");
    f.world.Step(3);  // t = 0, 1.2, 2.4
    // The step from 0 to 1.2 passes 0.5 and 0.9. The next one to 2.4 passes 1.5 and 1.9, with the
    // 2.0 boundary in between.
    EXPECT_EQ(f.log->hits, (std::vector<int>{1, 2, 1, 2}));
}

TEST(Animation, PingPongRunsBackAndFiresOnTheWayBack) {
    Fixture f(0.25);
    AnimationClip c = MoveX("Bob", 0.0f, 10.0f, 1.0f, WrapMode::PingPong);
    c.AddEvent({0.25f, "Hit", 1});
    f.anim->AddClip(c);
    f.anim->Play("Bob");
    f.world.Step(6);  // t = 1.25: going back
    // Time 1.25 is mirrored to 0.75 in the clip, which gives 10 * 0.75.
    EXPECT_NEAR(f.x(), 7.5f, 1e-4f);
    EXPECT_EQ(f.log->hits, (std::vector<int>{1}));
    f.world.Step(2);  // t = 1.75 passes the event again
    // Time 1.75 is mirrored to 0.25, landing exactly on the event, which counts as passing it.
    EXPECT_NEAR(f.x(), 2.5f, 1e-4f);
    EXPECT_EQ(f.log->hits, (std::vector<int>{1, 1}));
}

TEST(Animation, ClampForeverHoldsTheLastPoseAndKeepsPlaying) {
    Fixture f(0.3);
    f.anim->AddClip(MoveX("Hold", 2.0f, 6.0f, 1.0f, WrapMode::ClampForever));
    f.anim->Play("Hold");
    // Eight frames reach 2.1 s, more than twice the clip's length.
    f.world.Step(8);
    EXPECT_FLOAT_EQ(f.x(), 6.0f);
    EXPECT_TRUE(f.anim->IsPlaying("Hold"));
}

TEST(Animation, TheComponentWrapModeAppliesToClipsWithoutTheirOwn) {
    Fixture f(0.25);
    f.anim->wrapMode = WrapMode::Loop;
    f.anim->AddClip(MoveX("Idle", 0.0f, 4.0f, 1.0f));
    // Naming the clip without calling Play leaves the start to the component.
    f.anim->clip = "Idle";
    f.world.Step(6);  // played automatically: t = 1.25
    // The loop brings 1.25 back to 0.25, so x is 4 * 0.25. Without it the clip would have stopped
    // at 4.
    EXPECT_NEAR(f.x(), 1.0f, 1e-4f);
    EXPECT_TRUE(f.anim->IsPlaying("Idle"));
}

TEST(Animation, PlayingAPlayingClipContinuesAndAnotherClipTakesOver) {
    Fixture f(0.25);
    f.anim->AddClip(MoveX("A", 0.0f, 4.0f, 2.0f));
    f.anim->AddClip(MoveX("B", 100.0f, 200.0f, 1.0f));
    f.anim->Play("A");
    f.world.Step(3);  // t = 0.5
    EXPECT_NEAR(f.x(), 1.0f, 1e-4f);
    // Play on the running clip succeeds but does not rewind it, which the time of 0.75 on the next
    // frame confirms.
    EXPECT_TRUE(f.anim->Play("A"));
    f.world.Step();  // continues to 0.75
    EXPECT_NEAR(f.anim->time(), 0.75f, 1e-5f);
    EXPECT_NEAR(f.x(), 1.5f, 1e-4f);
    f.anim->Play("B");
    // The change of clip takes effect at once, before the next frame is stepped.
    EXPECT_FALSE(f.anim->IsPlaying("A"));
    f.world.Step();
    // The new clip is sampled at its own time 0.
    EXPECT_FLOAT_EQ(f.x(), 100.0f);
    EXPECT_TRUE(f.anim->IsPlaying("B"));
}

TEST(Animation, StopFreezesThePoseAndAFreshPlayStartsOver) {
    Fixture f(0.25);
    f.anim->AddClip(MoveX("A", 0.0f, 4.0f, 2.0f));
    f.anim->Play("A");
    f.world.Step(3);
    f.anim->Stop();
    f.world.Step(3);
    // The pose is still the one from t = 0.5, when the clip was stopped.
    EXPECT_NEAR(f.x(), 1.0f, 1e-4f);
    EXPECT_FALSE(f.anim->isPlaying());
    f.anim->Play("A");
    f.world.Step();
    EXPECT_FLOAT_EQ(f.x(), 0.0f);
}

// The automatic start waits for the player's first frame; a stop before it calls it off, while
// without a stop the clip starts on its own.
TEST(Animation, AStopBeforeTheFirstFrameCallsOffTheAutomaticStart) {
    // The run without a stop is the control: it shows that the clip would really have started and
    // reached x = 1 at t = 0.5.
    for (bool stop : {false, true}) {
        Fixture f(0.25);
        f.anim->AddClip(MoveX("A", 0.0f, 4.0f, 2.0f));
        f.anim->clip = "A";
        if (stop) f.anim->Stop();
        f.world.Step(3);
        EXPECT_EQ(f.anim->isPlaying(), !stop) << (stop ? "stopped" : "left alone");
        EXPECT_NEAR(f.x(), stop ? 0.0f : 1.0f, 1e-4f);
    }
}

TEST(Animation, AnEventThatStopsOrSwitchesTheClipDropsTheRest) {
    Fixture f(0.3);
    AnimationClip a = MoveX("A", 0.0f, 1.0f, 1.0f);
    a.AddEvent({0.1f, "Hit", 1});
    // The second frame reaches 0.3 and so has all three events due at once. Halt comes second, and
    // the third must not be sent, neither in this frame nor later.
    a.AddEvent({0.2f, "Halt", {}});
    a.AddEvent({0.3f, "Hit", 3});
    f.anim->AddClip(a);
    f.anim->Play("A");
    f.world.Step(4);
    EXPECT_EQ(f.log->hits, (std::vector<int>{1, -1}));
    EXPECT_FALSE(f.anim->isPlaying());

    AnimationClip b = MoveX("B", 0.0f, 1.0f, 1.0f);
    b.AddEvent({0.1f, "Swap", {}});
    b.AddEvent({0.2f, "Hit", 4});
    AnimationClip other = MoveX("Other", 50.0f, 60.0f, 1.0f);
    // An event at time 0 shows that the clip started by Swap sends its own events, while the
    // remaining one of B is dropped.
    other.AddEvent({0.0f, "Hit", 7});
    f.anim->AddClip(b);
    f.anim->AddClip(other);
    f.log->hits.clear();
    f.anim->Play("B");
    f.world.Step(3);
    EXPECT_EQ(f.log->hits, (std::vector<int>{-2, 7}));
    EXPECT_TRUE(f.anim->IsPlaying("Other"));
}

TEST(Animation, ClipsAreAddedReplacedAndRemovedByName) {
    Fixture f(0.25);
    EXPECT_FALSE(f.anim->Play("Missing"));
    EXPECT_EQ(f.anim->GetClip("Missing"), nullptr);
    f.anim->AddClip(MoveX("LookCar", 0.0f, 1.0f, 1.0f));
    f.anim->Play("LookCar");
    // Removing the clip that is playing also ends the playback.
    f.anim->RemoveClip("LookCar");
    EXPECT_FALSE(f.anim->isPlaying());
    EXPECT_EQ(f.anim->GetClipCount(), 0);
    f.anim->AddClip(MoveX("LookCar", 0.0f, 1.0f, 1.0f));
    // The name given here wins over the clip's own. It replaces the clip already stored under that
    // name, and the stored copy is renamed to match.
    f.anim->AddClip(MoveX("Other", 0.0f, 1.0f, 5.0f), "LookCar");
    EXPECT_EQ(f.anim->GetClipCount(), 1);
    EXPECT_FLOAT_EQ(f.anim->GetClip("LookCar")->length(), 5.0f);
    EXPECT_EQ(f.anim->GetClip("LookCar")->name, "LookCar");
}

TEST(Animation, RunsInScaledTimeAfterUpdateAndBeforeLateUpdate) {
    Fixture f(0.25);
    auto& probe = f.obj->AddComponent<LateProbe>();
    f.anim->AddClip(MoveX("A", 0.0f, 4.0f, 1.0f));
    f.anim->Play("A");
    f.world.Step(2);
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_NEAR(probe.seen[1], 1.0f, 1e-4f);  // LateUpdate saw this frame's sample
    // Game time nearly stands still, so ten frames add only 0.000025 s. The clip must stay playing
    // and barely move.
    Time::SetTimeScale(0.00001f);
    f.world.Step(10);
    EXPECT_NEAR(f.x(), 1.0f, 1e-3f);
    EXPECT_TRUE(f.anim->isPlaying());
}

TEST(Animation, PropertyCurvesReachAnySetterAndScaleCurvesTheScale) {
    Fixture f(0.25);
    // A value outside the curve's range, so a setter that is not called would be noticed.
    float written = -1.0f;
    AnimationClip c("Fade");
    c.SetCurve("material._TintColor.a", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f),
               [&written](GameObject&, float v) { written = v; });
    c.SetCurve("localScale.y", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f));
    // A property that is not built in needs a setter. Without one, SetCurve refuses the curve and
    // returns false.
    EXPECT_FALSE(c.SetCurve("rotation.w", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)));
    f.anim->AddClip(c);
    f.anim->Play("Fade");
    f.world.Step(3);
    EXPECT_NEAR(written, 0.5f, 1e-5f);
    EXPECT_NEAR(f.obj->transform().localScale().y, 2.0f, 1e-5f);
    // A curve for one axis leaves the others as they were.
    EXPECT_FLOAT_EQ(f.obj->transform().localScale().x, 1.0f);
}

TEST(Animation, InactiveObjectsAndDestroyedPlayersAreLeftAlone) {
    Fixture f(0.25);
    f.anim->AddClip(MoveX("A", 0.0f, 4.0f, 1.0f));
    f.anim->Play("A");
    f.world.Step();
    f.obj->SetActive(false);
    f.world.Step(3);
    f.obj->SetActive(true);
    f.world.Step();
    // One frame at time 0 and one step after reactivation make 0.25 s, so x is 4 * 0.25.
    EXPECT_NEAR(f.x(), 1.0f, 1e-4f);  // time did not run while it was off
    Destroy(f.anim);
    // The world has to keep running after the player is destroyed in the middle of its clip.
    f.world.Step(3);
    EXPECT_EQ(f.obj->GetComponent<Animation>(), nullptr);
}

TEST(Animation, MaterialCurvesDriveTheRenderersFirstMaterial) {
    Fixture f(0.25);
    auto mat = std::make_shared<Material>();
    mat->SetColor("_TintColor", {0.2f, 0.4f, 0.6f, 0.0f});
    f.obj->AddComponent<MeshFilter>();
    // The test keeps its own pointer to the material and reads the results through it, so the
    // curves have to write into this object.
    f.obj->AddComponent<MeshRenderer>().SetMaterial(mat);
    AnimationClip c("Cover");
    ASSERT_TRUE(c.SetCurve("material._TintColor.a", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)));
    ASSERT_TRUE(c.SetCurve("material._Progress", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f)));
    f.anim->AddClip(c);
    f.anim->Play("Cover");
    f.world.Step(3);  // t = 0.5
    const Color tint = mat->GetColor("_TintColor");
    // The alpha curve replaces one channel of the stored colour, starting from 0 and reaching half
    // way at t = 0.5.
    EXPECT_NEAR(tint.a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(tint.g, 0.4f);  // the other channels stay
    EXPECT_NEAR(mat->GetFloat("_Progress"), 0.5f, 1e-5f);
}
