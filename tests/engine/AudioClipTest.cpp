#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/Content.h"
#include "content/audio/Clips.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessWorld.h"

void RegisterAudioContent();

using namespace engine;

// A lazy clip answers its count, length and rate from what it was declared with; only reading
// the samples makes them, and only once.
TEST(AudioClipTest, LazyClipKnowsItsLengthAndMakesSamplesOnceOnTheFirstRead) {
    int made = 0;
    auto clip = AudioClip::Lazy("beep", 4, [&made] {
        ++made;
        return std::vector<float>{0.0f, 0.5f, 2.0f, -1.0f};
    }, 4);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->frequency(), 4);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_FALSE(clip->realised());
    EXPECT_EQ(made, 0);
    ASSERT_EQ(clip->data().size(), 4u);
    EXPECT_TRUE(clip->realised());
    EXPECT_EQ(clip->data()[2], 32767) << "clipped like any float clip";
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(made, 1);
}

// A maker that makes another count than declared is held to the declared one, so a backend that
// timed the clip by its count and one that plays its samples agree.
TEST(AudioClipTest, LazyClipKeepsItsDeclaredCountWhateverTheMakerMakes) {
    struct Case {
        const char* name;
        int declared;
        std::vector<float> made;
        std::vector<std::int16_t> kept;
    } cases[] = {
        {"as declared", 3, {0.5f, -0.5f, 1.0f}, {16384, -16384, 32767}},
        {"too few", 3, {1.0f}, {32767, 0, 0}},
        {"too many", 2, {1.0f, 1.0f, 1.0f, 1.0f}, {32767, 32767}},
        {"none declared", 0, {1.0f}, {}},
        {"negative declared", -5, {}, {}},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::Lazy(c.name, c.declared, [m = c.made] { return m; }, 100);
        const int before = clip->samples();
        EXPECT_EQ(clip->data(), c.kept) << c.name;
        EXPECT_EQ(clip->samples(), before) << c.name;
        EXPECT_EQ(clip->samples(), static_cast<int>(c.kept.size())) << c.name;
    }
}

// The declared length of every game clip is what its maker makes, to the sample; and every
// registered clip is one of those.
TEST(AudioClipTest, EveryGameClipIsAsLongAsItsMakerMakes) {
    RegisterAudioContent();
    std::set<std::string> declared;
    for (const clips::Named& c : clips::All()) {
        declared.insert(c.name);
        const clips::Recipe r = c.recipe();
        EXPECT_GT(r.samples, 0) << c.name;
        EXPECT_EQ(r.make().size(), static_cast<size_t>(r.samples)) << c.name;
        auto clip = AudioClips::Find(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->samples(), r.samples) << c.name;
        EXPECT_EQ(clip->frequency(), synth::kRate) << c.name;
    }
    for (const std::string& name : AudioClips::RegisteredNames()) EXPECT_TRUE(declared.count(name)) << name;
}

// Without a sound device nothing reads samples: the null backend plays a game clip to its end by
// its declared length and the clip is never made.
TEST(AudioClipTest, HeadlessPlayKeepsTimeWithoutMakingTheClip) {
    testsupport::HeadlessWorld world{1.0 / 50.0};
    RegisterAudioContent();  // fresh, unmade clips
    ASSERT_EQ(Audio::backend().name(), "null");
    for (const char* name : {"Go", "CarColideWall"}) {
        auto clip = AudioClips::Find(name);
        ASSERT_TRUE(clip) << name;
        auto& source = GameObject::Create(std::string("Speaker") + name).AddComponent<AudioSource>();
        source.SetClip(clip);
        world.Step();
        source.Play();
        const int frames = static_cast<int>(clip->length() * 50.0f) - 1;  // whole frames inside the clip
        world.Step(frames);
        EXPECT_TRUE(source.isPlaying()) << name;
        world.Step(2);
        EXPECT_FALSE(source.isPlaying()) << name;
        EXPECT_FALSE(clip->realised()) << name;
    }
}

// Float samples become the nearest 16-bit step, halves away from zero, clipped to -1..1, and
// anything not finite becomes silence.
TEST(AudioClipTest, FloatSamplesRoundToTheNearestStep) {
    std::vector<float> in;
    for (float steps : {0.0f, 0.5f, -0.5f, 0.49999997f, -0.49999997f, 1.5f, 2.5f, -2.5f, 8191.75f, 16383.5f, 32766.5f})
        in.push_back(steps / 32767.0f);
    for (float s : {1.0f, -1.0f, 0.3f, -0.7f, 1e-7f}) in.push_back(s);
    const std::vector<float> out = {2.0f, -3.0f, NAN, INFINITY};
    in.insert(in.end(), out.begin(), out.end());
    auto clip = AudioClip::FromFloat("steps", in, 100);
    ASSERT_EQ(clip->data().size(), in.size());
    for (size_t i = 0; i + out.size() < in.size(); ++i)
        EXPECT_EQ(clip->data()[i], std::lround(in[i] * 32767.0f)) << "sample " << i << " = " << in[i];
    const size_t k = in.size() - out.size();
    EXPECT_EQ(clip->data()[k], 32767);
    EXPECT_EQ(clip->data()[k + 1], -32767);
    EXPECT_EQ(clip->data()[k + 2], 0);
    EXPECT_EQ(clip->data()[k + 3], 0);
}

namespace {
// Stands in for a sound device: it reads samples, and plays nothing.
class SampleReader final : public AudioBackend {
public:
    std::string name() const override { return "reader"; }
    int CreateVoice() override { return 0; }
    void DestroyVoice(int) override {}
    void SetClip(int, ClipRef) override {}
    void SetVolume(int, float) override {}
    void SetPitch(int, float) override {}
    void SetLoop(int, bool) override {}
    void Play(int) override {}
    void Resume(int) override {}
    void Pause(int) override {}
    void Stop(int) override {}
    VoiceState State(int) override { return VoiceState::Stopped; }
    float Time(int) override { return 0.0f; }
    void Update(float) override {}
};
}  // namespace

// Clips are made ahead on other cores only for a backend that reads samples, and once a run.
TEST(AudioClipTest, ClipsAreMadeAheadOnlyForABackendThatReadsSamples) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "no spare core";
    testsupport::HeadlessWorld world{1.0 / 50.0};
    RegisterAudioContent();
    ASSERT_FALSE(Audio::backend().readsSamples());
    EXPECT_FALSE(PrepareAudioInBackground());
    Audio::UseBackend(std::make_unique<SampleReader>());
    EXPECT_TRUE(PrepareAudioInBackground());
    EXPECT_FALSE(PrepareAudioInBackground()) << "started once";
    // Reading waits for a clip the workers are making; all come out whole.
    for (const clips::Named& c : clips::All()) {
        auto clip = AudioClips::Find(c.name);
        EXPECT_EQ(clip->data().size(), static_cast<size_t>(clip->samples())) << c.name;
    }
    Audio::UseBackend(std::make_unique<NullAudioBackend>());
}
