#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"

void RegisterAudioContent();

using namespace engine;

// A lazy clip makes its samples once, on the first question about them (length, count or data).
TEST(AudioClipTest, LazySamplesAreMadeOnceOnTheFirstQuestion) {
    struct Case {
        const char* name;
        float (*ask)(const AudioClip&);
    } cases[] = {
        {"length", [](const AudioClip& c) { return c.length(); }},
        {"samples", [](const AudioClip& c) { return static_cast<float>(c.samples()); }},
        {"data", [](const AudioClip& c) { return static_cast<float>(c.data().size()); }},
    };
    for (const Case& c : cases) {
        int made = 0;
        auto clip = AudioClip::Lazy("beep", [&made] {
            ++made;
            return std::vector<float>{0.0f, 0.5f, 2.0f, -1.0f};
        }, 4);
        EXPECT_FALSE(clip->realised()) << c.name;
        EXPECT_EQ(clip->frequency(), 4) << c.name;
        EXPECT_EQ(clip->name(), "beep") << c.name;
        EXPECT_GT(c.ask(*clip), 0.0f) << c.name;
        EXPECT_TRUE(clip->realised()) << c.name;
        EXPECT_FLOAT_EQ(clip->length(), 1.0f) << c.name;
        EXPECT_EQ(clip->data()[2], 32767) << c.name << ": clipped like any float clip";
        EXPECT_EQ(made, 1) << c.name;
    }
}

TEST(AudioClipTest, TheGameClipsAreMadeOnlyWhenFirstUsed) {
    RegisterAudioContent();  // fresh clips under every name
    for (const char* name : {"MusicRace", "CarEngine", "CountDown1", "Go"}) {
        auto clip = AudioClips::Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_FALSE(clip->realised()) << name;
        EXPECT_GT(clip->length(), 0.05f) << name;
        EXPECT_TRUE(clip->realised()) << name;
    }
}
