// The OpenAL backend on OpenAL Soft's wave-file writer, so the test needs no sound card. Each
// case runs in a fresh process: OpenAL reads its configuration once per process.
#ifdef TORVANE_WINDOW
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/openal/OpenALAudioBackend.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// The process id in the name keeps runs that happen at the same time out of one another's folder.
// Asking for a directory that already exists is not an error here.
std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("torvane-al-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Ends the child process with status 1, which the waiting EXPECT_EXIT reports as a failure because
// it wants 0. _Exit runs no destructors or exit handlers, so it can be called with the backend
// still open.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    std::_Exit(1);
}

// Polls the voice about every 5 ms until the state shows up or the time is over. The last read
// after the loop counts a change that came during the final sleep.
bool WaitFor(AudioBackend& b, int voice, VoiceState state, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (b.State(voice) == state) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return b.State(voice) == state;
}

void PlayOnTheWaveWriter() {
    auto dir = TempDir();
    auto wav = dir / "out.wav";
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the backend opens its device.
    std::ofstream(dir / "alsoft.conf") << "drivers=wave\n[wave]\nfile=" << wav.string() << "\n";
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    {
        auto b = CreateOpenALAudioBackend();
        if (!b) Fail("the wave writer did not open");
        std::vector<float> tone(2205);  // 0.1 s of 440 Hz
        // Half scale peaks near 16383 as 16-bit, well above the 3000 that counts as loud further
        // down.
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(6.2831853f * 440.0f * i / 22050.0f);
        auto clip = AudioClip::FromFloat("tone", tone, 22050);
        int v = b->CreateVoice();
        if (!v) Fail("no voice");
        b->SetClip(v, clip);
        b->SetVolume(v, 1.0f);
        b->SetPitch(v, 1.0f);
        b->Play(v);
        if (b->State(v) != VoiceState::Playing) Fail("not playing after Play");
        // About 20 ms of the 100 ms tone have played when the pitch drops to 0. The 250 ms wait
        // after that is longer than the whole tone, so a voice that ran on would have ended by
        // then.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        b->SetPitch(v, 0.0f);
        const float held = b->Time(v);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (b->State(v) != VoiceState::Playing) Fail("pitch 0 stopped the voice");
        if (std::abs(b->Time(v) - held) > 1e-4f) Fail("pitch 0 did not hold the place");
        b->Pause(v);
        b->SetPitch(v, 1.0f);
        if (b->State(v) != VoiceState::Paused) Fail("a pitch change woke a paused voice");
        b->Resume(v);
        if (!WaitFor(*b, v, VoiceState::Stopped, 3.0)) Fail("the one-shot did not end");
        b->SetLoop(v, true);
        b->Play(v);
        // 250 ms is two and a half rounds of the 0.1 s tone, so a voice that ignored the loop flag
        // would have stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (b->State(v) != VoiceState::Playing) Fail("the loop ended");
        b->DestroyVoice(v);
        if (b->State(v) != VoiceState::Stopped) Fail("a destroyed voice answers");
    }
    // The writer closed the file with the device: it must hold sound, not silence.
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    int loud = 0;
    // Reads two bytes at a time from offset 44, the size of a plain WAV header, low byte first:
    // 0x34 0x12 becomes 0x1234, or 4660, and counts as loud. The unsigned casts keep a byte above
    // 127 from smearing its sign over the other one, and the bound skips an odd last byte.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int s = static_cast<std::int16_t>((static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i]));
        if (std::abs(s) > 3000) ++loud;
    }
    in.close();
    std::filesystem::remove_all(dir);
    if (loud < 100) Fail("the written sound is silent");
    std::_Exit(0);
}

// Starts the world twice in one process, the first gone before the second is built. The log line
// they leave on stderr is judged by the parent's matcher, not here.
void NoDeviceRunsSilent() {
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    Application::headless = false;
    {
        testsupport::HeadlessWorld w;
        if (Audio::backend().name() != "null") Fail("no device should leave the null backend");
    }
    testsupport::HeadlessWorld again;  // a second start does not try (and log) again
    if (Audio::backend().name() != "null") Fail("second start");
    std::_Exit(0);
}

}  // namespace

TEST(AudioOpenALTest, PlaysHoldsAtPitchZeroAndEndsAOneShot) {
    // The threadsafe style runs the test binary anew for the child instead of only forking, so the
    // environment set there is in place before OpenAL first reads it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayOnTheWaveWriter(), ::testing::ExitedWithCode(0), "");
}

TEST(AudioOpenALTest, NoSoundDeviceLogsOneLineAndRunsOnTheNullBackend) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Finds the message once, then searches again from one character further on; a second hit
    // means the second start logged too.
    auto oneLine = ::testing::Truly([](const std::string& err) {
        size_t first = err.find("no sound device");
        return first != std::string::npos && err.find("no sound device", first + 1) == std::string::npos;
    });
    EXPECT_EXIT(NoDeviceRunsSilent(), ::testing::ExitedWithCode(0), oneLine);
}
#endif
