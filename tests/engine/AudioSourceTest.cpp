/*
 * Checks how an AudioSource plays, pauses, loops and ends, without a sound device. A fixture
 * builds a world with fixed 20 ms frames and one source on a speaker object; the tests set a
 * silent clip, start it, step whole frames and compare isPlaying and time with the sum of the
 * frames. That makes the frame counts exact statements about clip length, so changing the frame
 * time or a clip length means working them out again. The last tests leave the fixture aside and
 * check clip conversion and the clip registry directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// A silent clip of the given length at 1000 samples a second, so lengths are exact.
ClipRef Clip(float seconds, const char* name = "test") {
    // The added half makes the cast round to the nearest count instead of cutting off: 0.5 s gives
    // 500.5, so 500 samples.
    return AudioClip::FromFloat(name, std::vector<float>(static_cast<size_t>(seconds * 1000.0f + 0.5f), 0.0f), 1000);
}

// Members initialise in the order written, so the world must stand before the source: the speaker
// object is created in it.
struct AudioSourceTest : ::testing::Test {
    testsupport::HeadlessWorld world{1.0 / 50.0};  // 20 ms frames
    AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
};

}  // namespace

// The timings in the tests below rest on this backend, which moves a voice on by stepped frames
// and not by a device's clock.
TEST_F(AudioSourceTest, HeadlessRunUsesTheNullBackend) { EXPECT_EQ(Audio::backend().name(), "null"); }

TEST_F(AudioSourceTest, VolumeIsKeptToZeroToOne) {
    // NAN is in the table because plain comparisons with it are false, so a simple clamp could let
    // it through; it has to come out as 0.
    struct Case {
        float in, out;
    } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {7.0f, 1.0f}, {NAN, 0.0f}};
    for (auto c : cases) {
        source.SetVolume(c.in);
        EXPECT_FLOAT_EQ(source.volume(), c.out) << c.in;
    }
}

TEST_F(AudioSourceTest, PitchIsKeptToZeroAndAbove) {
    source.SetPitch(-2.0f);
    EXPECT_FLOAT_EQ(source.pitch(), 0.0f);
    source.SetPitch(2.5f);
    EXPECT_FLOAT_EQ(source.pitch(), 2.5f);
}

// 24 frames of 20 ms leave the voice at 0.48 s of 0.5 s. The 25th reaches the length exactly,
// which already counts as the end, and the time goes back to 0.
TEST_F(AudioSourceTest, OneShotEndsAfterItsLength) {
    source.SetClip(Clip(0.5f));
    world.Step();
    source.Play();
    world.Step(24);  // 0.48 s
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.48f, 1e-4f);
    world.Step(1);  // 0.5 s
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchScalesTheClock) {
    source.SetClip(Clip(0.5f));
    source.SetPitch(2.0f);
    source.Play();
    world.Step(12);  // 0.24 s real, 0.48 s of clip
    EXPECT_TRUE(source.isPlaying());
    // 13 frames are 0.26 s, at double pitch 0.52 s of clip, past its 0.5 s.
    world.Step(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndKeepsPlaying) {
    source.SetClip(Clip(0.1f));
    source.SetLoop(true);
    source.Play();
    world.Step(13);  // 0.26 s
    EXPECT_TRUE(source.isPlaying());
    // 0.26 s less two full rounds of 0.1 s leaves 0.06 s: the wrap keeps the remainder instead of
    // starting again from 0.
    EXPECT_NEAR(source.time(), 0.06f, 1e-4f);
}

TEST_F(AudioSourceTest, PitchZeroIsSilentButStillPlaying) {
    source.SetClip(Clip(0.2f));
    source.Play();
    world.Step(5);  // 0.1 s
    source.SetPitch(0.0f);
    // Two seconds at pitch 0 add nothing to the 0.1 s already played. Back at pitch 1, four frames
    // bring it to 0.18 s and the fifth to the full 0.2 s.
    world.Step(100);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
    source.SetPitch(1.0f);
    world.Step(4);
    EXPECT_TRUE(source.isPlaying());
    world.Step(1);
    EXPECT_FALSE(source.isPlaying());
}

// The 50 paused frames must not count: the source resumes at 0.2 s, and five more frames make it
// 0.3 s.
TEST_F(AudioSourceTest, PlayOnAPausedSourceContinues) {
    source.SetClip(Clip(1.0f));
    source.Play();
    world.Step(10);  // 0.2 s
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    world.Step(50);
    EXPECT_NEAR(source.time(), 0.2f, 1e-4f);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 1e-4f);
    world.Step(5);
    EXPECT_NEAR(source.time(), 0.3f, 1e-4f);
}

TEST_F(AudioSourceTest, PlayOnAPlayingSourceRestarts) {
    source.SetClip(Clip(1.0f));
    source.Play();
    world.Step(11);
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(source.isPlaying());
}

// Stop leaves nothing to resume, so UnPause has no effect after it and the next Play begins at 0.
TEST_F(AudioSourceTest, StopRewindsAndUnPauseNeedsAPause) {
    source.SetClip(Clip(1.0f));
    source.Play();
    world.Step(11);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, AssigningAClipStopsAndRewinds) {
    ClipRef a = Clip(1.0f, "a");
    source.SetClip(a);
    source.Play();
    world.Step(11);
    source.SetClip(a);  // the same clip again still stops it
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    source.Pause();
    source.SetClip(Clip(1.0f, "b"));
    source.Play();  // not a continue: the pause went with the old clip
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(source.isPlaying());
}

// A missing clip and a clip with no samples are treated alike: Play is accepted but the source
// does not count as playing.
TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    source.SetClip(AudioClip::FromFloat("empty", {}, 1000));
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, RealTimeRunsOnThroughAGamePause) {
    source.SetClip(Clip(0.2f));
    source.Play();
    // With clip time scaled by this, ten frames would cover about 2 microseconds and the source
    // would still be playing; it ends after 0.2 s because sound follows unscaled time.
    Time::SetTimeScale(0.00001f);
    world.Step(9);
    EXPECT_TRUE(source.isPlaying());
    world.Step(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SwitchingTheObjectOffStopsAndPlayOnAwakePlaysOnReturn) {
    source.SetClip(Clip(1.0f));
    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Play on a switched-off object does nothing and is not remembered. What starts the source
    // later is playOnAwake, looked at when the object comes back on.
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    source.playOnAwake = true;
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

// The clip and the flag are set after AddComponent has returned, and still take effect: the check
// comes once the scope has closed.
TEST_F(AudioSourceTest, PlayOnAwakeStartsABuiltSource) {
    GameObject* speaker = nullptr;
    {
        BuildScope scope;
        speaker = &GameObject::Create("Built");
        auto& s = speaker->AddComponent<AudioSource>();
        s.SetClip(Clip(1.0f));
        s.playOnAwake = true;
    }
    EXPECT_TRUE(speaker->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceReleasesItsVoice) {
    source.SetClip(Clip(1.0f));
    source.Play();
    Ref<AudioSource> ref(source);
    Destroy(&source.gameObject());
    world.Step();
    EXPECT_FALSE(ref);
    // 60 frames are 1.2 s, beyond the 1 s clip, so the backend also steps past the moment the
    // voice would have ended.
    world.Step(60);  // the backend goes on without it
}

TEST(AudioClipTest, LengthAndSamples) {
    auto clip = AudioClip::FromFloat("c", {0.0f, 2.0f, -2.0f, NAN}, 4);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // -2 clips to -1 and becomes -32767, not -32768, so the scale is the same on both sides of
    // zero.
    EXPECT_EQ(clip->data(), (std::vector<std::int16_t>{0, 32767, -32767, 0}));
    // A rate of 0 is raised to 1, so working out the length has no division by zero.
    EXPECT_EQ(AudioClip::FromFloat("z", {0.0f}, 0)->frequency(), 1);
}

TEST(AudioClipTest, RegistryFindsByNameAndAnswersEmptyForAnUnknownOne) {
    // The registry is shared by the whole process, so names left by other tests are cleared first.
    AudioClips::ClearRegistry();
    auto clip = AudioClip::FromFloat("beep", {0.0f}, 100);
    AudioClips::Register("beep", clip);
    EXPECT_EQ(AudioClips::Find("beep"), clip);
    EXPECT_EQ(AudioClips::Find("nope"), nullptr);
    // Registering a null clip leaves the name unregistered.
    AudioClips::Register("empty", nullptr);
    EXPECT_FALSE(AudioClips::IsRegistered("empty"));
}
