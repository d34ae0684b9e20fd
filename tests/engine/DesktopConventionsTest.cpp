// The desktop's conventions in the engine: the gamepad as the race's keys and axis, scripted pad
// and resize commands, a live resize of the screen layer, and the remembered window size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/runtime/Application.h"
#include "engine/store/WindowSettings.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Parses the script and installs it as the input backend. ASSERT_TRUE leaves only this helper, so
// after a refused script the calling test goes on without the new backend, and the parse error
// stands in the failure message.
void PlayScript(const std::string& text) {
    std::string error;
    auto backend = ScriptedInput::FromString(text, &error);
    ASSERT_TRUE(backend) << error;
    Input::SetBackend(std::move(backend));
}

// One pad script with the key states and the axis value expected after a single frame.
struct PadCase {
    const char* name;
    const char* script;  // applied on frame 0
    bool throttle, brake, nitro, back;
    float horizontal;
};

}  // namespace

TEST(Gamepad, PlaysTheRaceKeysAndTheSteeringAxis) {
    // Pad commands count only while a pad is connected, so the first case presses everything and
    // still reads nothing. A stick value is rescaled beyond the dead zone, not just cut off: 0.6
    // reads as 0.5, which fits a zone of 0.2, as (0.6 - 0.2) / 0.8 = 0.5. A stick at 0.15 reads 0.
    const PadCase cases[] = {
        {"unplugged pad reports nothing", "0 pad trigger right 1\n0 pad button south down\n0 pad stick -1\n", false,
         false, false, false, 0.0f},
        {"right trigger is the throttle", "0 pad connect\n0 pad trigger right 0.8\n", true, false, false, false, 0.0f},
        {"a light touch of a trigger is nothing", "0 pad connect\n0 pad trigger left 0.1\n", false, false, false, false,
         0.0f},
        {"left trigger is the brake", "0 pad connect\n0 pad trigger left 1\n", false, true, false, false, 0.0f},
        {"south is the nitro", "0 pad connect\n0 pad button south down\n", false, false, true, false, 0.0f},
        {"east is the back key", "0 pad connect\n0 pad button east down\n", false, false, false, true, 0.0f},
        {"start is the back key", "0 pad connect\n0 pad button start down\n", false, false, false, true, 0.0f},
        {"full left stick", "0 pad connect\n0 pad stick -1\n", false, false, false, false, -1.0f},
        {"half right stick beyond the dead zone", "0 pad connect\n0 pad stick 0.6\n", false, false, false, false, 0.5f},
        {"a resting stick inside the dead zone", "0 pad connect\n0 pad stick 0.15\n", false, false, false, false, 0.0f},
        {"pulled out mid-press", "0 pad connect\n0 pad trigger right 1\n0 pad disconnect\n", false, false, false, false,
         0.0f},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Input is static, so without this a pad connected by one case would still be there for
        // the next.
        Input::Reset();
        PlayScript(c.script);
        // Every command is for frame 0, so this one call applies the whole script in its written
        // order. That is how the last case can connect, press and disconnect before anything is
        // read.
        Input::NewFrame(0, 1.0f / 60.0f);
        EXPECT_EQ(Input::GetKey(KeyCode::UpArrow), c.throttle);
        EXPECT_EQ(Input::GetKey(KeyCode::DownArrow), c.brake);
        EXPECT_EQ(Input::GetKey(KeyCode::Space), c.nitro);
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), c.back);
        // The stick sets the axis at once. A key ramping at three per second would have reached
        // only 0.05 after a frame of 1/60 s, while the full stick must already read -1.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-5f);
    }
    Input::Reset();
}

TEST(Gamepad, PluggedInMidRunAndTheBackButtonIsOnePress) {
    Input::Reset();
    PlayScript("2 pad connect\n3 pad button east down\n6 pad button east up\n8 pad disconnect\n");
    std::vector<bool> connected, backDown;
    for (int f = 0; f < 10; ++f) {
        Input::NewFrame(f, 1.0f / 60.0f);
        connected.push_back(Input::padConnected());
        backDown.push_back(Input::GetKeyDown(KeyCode::Escape));
    }
    // The pad counts as connected from the frame of its connect command, 2, up to the frame before
    // its disconnect, 7.
    EXPECT_EQ(connected, (std::vector<bool>{false, false, true, true, true, true, true, true, false, false}));
    // The button is held on frames 3 to 5, but GetKeyDown reports just the edge on frame 3.
    // Neither holding nor releasing it may look like a second press of Escape.
    EXPECT_EQ(backDown, (std::vector<bool>{false, false, false, true, false, false, false, false, false, false}));
    Input::Reset();
}

TEST(Gamepad, MalformedPadAndResizeLinesAreRefused) {
    // Covers missing arguments, unknown words, wrong counts and values out of range: a stick of 2,
    // a trigger of 1.5, a resize to 100 by 50.
    const char* bad[] = {"1 pad",          "1 pad plug",           "1 pad button north down", "1 pad button south held",
                         "1 pad stick 2",  "1 pad stick",          "1 pad trigger up 1",     "1 pad trigger left 1.5",
                         "1 resize 100 50", "1 resize 800", "1 resize wide 480"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(ScriptedInput::FromString(text, &error)) << text;
        // The error must name the line even when the script has only one.
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST(ScreenResize, AdaptedImagesAndTextsFollowAndOthersKeepTheirPixels) {
    testsupport::HeadlessWorld world;
    // The starting size comes before the components, as the factors checked below are relative to
    // 800 by 480.
    Screen::SetSize(800, 480);
    auto& a = GameObject::Create("Stretched").AddComponent<ScreenImage>();
    a.pixelInset = {-50, -20, 100, 40};
    a.fit = ScreenFit::Stretch;
    GameObject& offObject = GameObject::Create("EqualOff");
    auto& b = offObject.AddComponent<ScreenImage>();
    b.pixelInset = {-50, -20, 100, 40};
    b.fit = ScreenFit::EqualRatio;
    offObject.SetActive(false);  // switched off screens follow too
    auto& c = GameObject::Create("Fixed").AddComponent<ScreenImage>();
    c.pixelInset = {-50, -20, 100, 40};
    auto& t = GameObject::Create("Caption").AddComponent<ScreenText>();
    t.fontSize = 20;
    t.pixelOffset = {10, 4};
    t.fit = ScreenFit::Stretch;
    // The counter is static and may have moved in earlier tests, so the checks compare with this
    // value and not with a fixed number.
    const int before = Screen::generation();

    Screen::Resize(1280, 720);  // (1.6, 1.5), equal ratio 1.5
    EXPECT_EQ(Screen::generation(), before + 1);
    // Stretch scales each side by its own factor: x by 1280 / 800 = 1.6, so -50 becomes -80 and
    // 100 becomes 160, and y by 720 / 480 = 1.5, so -20 becomes -30.
    EXPECT_EQ(a.pixelInset, Rect(-80, -30, 160, 60));
    // EqualRatio takes the smaller factor, 1.5, for both sides, so the width grows from 100 to 150
    // and the shape is kept.
    EXPECT_EQ(b.pixelInset, Rect(-75, -30, 150, 60));
    // No fit was set on this image, and with the default a resize leaves its pixels alone.
    EXPECT_EQ(c.pixelInset, Rect(-50, -20, 100, 40));
    // A font has one size, so even a stretched text grows by the smaller factor, 20 * 1.5 = 30,
    // while its offset follows both: 10 * 1.6 = 16 and 4 * 1.5 = 6.
    EXPECT_EQ(t.fontSize, 30);
    EXPECT_NEAR(t.pixelOffset.x, 16.0f, 1e-4f);
    EXPECT_NEAR(t.pixelOffset.y, 6.0f, 1e-4f);

    Screen::Resize(1280, 720);  // the same size again changes nothing
    EXPECT_EQ(Screen::generation(), before + 1);
    Screen::Resize(800, 480);
    // Returning to the first size must give back the exact first values, so that resizing to and
    // fro does not make the layout drift.
    EXPECT_EQ(a.pixelInset, Rect(-50, -20, 100, 40));
    EXPECT_EQ(b.pixelInset, Rect(-50, -20, 100, 40));
    EXPECT_EQ(t.fontSize, 20);
}

TEST(ScreenResize, AScriptedResizeTakesEffectOnItsFrame) {
    testsupport::HeadlessWorld world;
    Screen::SetSize(800, 480);
    PlayScript("2 resize 1600 960\n");
    world.Step(1);
    // The command waits for frame 2, so one step must leave the old width in place.
    EXPECT_EQ(Screen::width(), 800);
    world.Step(4);
    EXPECT_EQ(Screen::width(), 1600);
    EXPECT_EQ(Screen::height(), 960);
    // The screen size is static and outlives this test, so it is put back for the ones that
    // follow.
    Screen::SetSize(800, 480);
}

TEST(WindowSettingsFile, RemembersTheSizeAndRefusesBadFiles) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "torvane-window-settings-test";
    // Files left by an interrupted run would make the first Load below succeed.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = WindowSettings::FileBeside(dir / "prefs.json");
    EXPECT_EQ(file, dir / "window.json");
    EXPECT_FALSE(WindowSettings::Load(file)) << "a first run has nothing remembered";

    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    ASSERT_TRUE((WindowSettings{1280, 720, true}.Save(file)));
    auto back = WindowSettings::Load(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1280);
    EXPECT_EQ(back->height, 720);
    EXPECT_TRUE(back->fullscreen);

    // In order: a width too small, a height too large, a missing height, a width given as a
    // string, text that is no JSON, and an array where an object is expected.
    struct Bad {
        const char* text;
    } bad[] = {{"{\"width\": 100, \"height\": 480}"},     {"{\"width\": 800, \"height\": 99999}"},
               {"{\"width\": 800}"},                      {"{\"width\": \"800\", \"height\": 480}"},
               {"not json"},                              {"[800, 480]"}};
    for (const Bad& b : bad) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file. Opening it also replaces what the previous case wrote.
        std::ofstream(file) << b.text;
        EXPECT_FALSE(WindowSettings::Load(file)) << b.text;
    }
    fs::remove_all(dir);
}

// A damaged window file must not break every start: one nested past any sense is moved aside like
// any corrupt file, and the next run opens at the default size.
TEST(WindowSettingsFile, ADeeplyNestedFileIsMovedAside) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("torvane-window-nested-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "window.json";
    // The value of width is 100000 arrays inside each other, deep enough to exhaust the stack of a
    // parser that recurses without a limit.
    std::ofstream(file) << "{\"width\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WindowSettings::Load(file));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("nests deeper"), std::string::npos) << log;
    // The file holds over 200000 characters, so this bound shows that the message gives the reason
    // without quoting the content.
    EXPECT_LT(log.size(), 500u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(WindowSettings::Load(file)) << "nothing is left to read";
    fs::remove_all(dir);
}

TEST(WindowSettingsFile, TheOpeningSizeFitsTheUsableArea) {
    // A remembered size, the usable area of the screen and the size the window should open with.
    struct Case {
        int w, h, areaW, areaH;
        std::pair<int, int> expected;
        const char* what;
    };
    // Each side is limited on its own, so the shape is not kept: 2560 by 600 opens at 1920 by 600.
    // The smallest window, 160 by 120, wins even over an area of 100 by 90, and an area of 0 by 0
    // counts as unknown and leaves the size as it was.
    const Case cases[] = {
        {800, 480, 1920, 1160, {800, 480}, "fits already"},
        {16384, 16384, 1920, 1160, {1920, 1160}, "a size remembered from a huge screen"},
        {2560, 600, 1920, 1160, {1920, 600}, "only too wide"},
        {800, 1400, 1920, 1160, {800, 1160}, "only too tall"},
        {800, 480, 100, 90, {160, 120}, "a tiny area still gets the smallest window"},
        {1600, 960, 0, 0, {1600, 960}, "an unknown area"},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowSettings::FitInside(c.w, c.h, c.areaW, c.areaH), c.expected) << c.what;
}
