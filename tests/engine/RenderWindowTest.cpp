// The window backend under a real display (CI runs the suite under xvfb-run); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScreenPicture.h"
// The one definition of the image reader the test pictures use.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"
#include "tests/support/Processes.h"
#include "engine/store/Prefs.h"
#include "engine/store/WindowSettings.h"
#ifdef TORVANE_WINDOW
#include <SDL.h>

#include "engine/render/sdl/GameWindow.h"
#endif

void RegisterRenderTestContent();

using namespace engine;

namespace {

#ifdef TORVANE_WINDOW
using Picture = testsupport::ScreenPicture;

int Diff(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

using testsupport::TempPng;

// The first display's usable area, as the window sees it.
SDL_Rect UsableArea() {
    SDL_Rect area{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) area = {};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return area;
}
#endif

TEST(RenderWindow, ScreenshotShowsTheLitCubeTheImageAndTheText) {
#ifndef TORVANE_WINDOW
    GTEST_SKIP() << "built without the window";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    Screen::SetSize(800, 480);
    testsupport::HeadlessWorld world;
    std::string why;
    auto window = GameWindow::Open("torvane test", nullptr, &why);
    ASSERT_TRUE(window) << why;
    EXPECT_TRUE(Behaviour::AnythingDraws()) << "the window draws every frame, with or without a picture asked for";
    RegisterRenderTestContent();
    ASSERT_TRUE(SceneManager::LoadSceneNow("RenderTest"));
    Picture pic;
    ASSERT_TRUE(pic.Shoot(world, "render-test"));
    ASSERT_EQ(pic.w, 800);
    ASSERT_EQ(pic.h, 480);

    // The sky above the ground is the camera's background colour (0.10, 0.12, 0.30).
    const unsigned char* sky = pic.At(400, 475);
    EXPECT_NEAR(sky[0], 26, 3);
    EXPECT_NEAR(sky[1], 31, 3);
    EXPECT_NEAR(sky[2], 77, 3);

    // The cube's centre is lit red and stands out from the sky and the ground.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 c = cam->WorldToScreenPoint(GameObject::Find("Cube")->transform().position());
    const unsigned char* cube = pic.At(c.x, c.y);
    EXPECT_GT(cube[0], 100);
    EXPECT_GT(cube[0], cube[1] + 60);
    EXPECT_GT(cube[0], cube[2] + 60);
    EXPECT_GT(Diff(cube, sky), 150);
    Vector3 g = cam->WorldToScreenPoint({-4.0f, 0.0f, 1.0f});
    const unsigned char* ground = pic.At(g.x, g.y);
    EXPECT_GT(ground[1], ground[0]) << "the ground is green";
    EXPECT_GT(Diff(cube, ground), 100);

    // The screen image shows its texture unchanged at the neutral tint: texture x 2 x 0.5.
    Rect r = GameObject::Find("Badge")->GetComponent<ScreenImage>()->GetScreenRect();
    for (Vector2 p : {r.center(), Vector2(r.xMin() + 2, r.yMin() + 2), Vector2(r.xMax() - 2, r.yMax() - 2)}) {
        const unsigned char* px = pic.At(p.x, p.y);
        EXPECT_NEAR(px[0], 255, 3);
        EXPECT_NEAR(px[1], 230, 3);
        EXPECT_NEAR(px[2], 0, 3);
    }
    EXPECT_LT(pic.At(r.xMax() + 3, r.center().y)[0], 100) << "nothing yellow beyond the image's right edge";

    // The text draws white glyphs inside its block, over the sky.
    Rect t = GameObject::Find("Label")->GetComponent<ScreenText>()->GetScreenRect();
    int inked = 0;
    for (int y = static_cast<int>(t.yMin()); y < static_cast<int>(t.yMax()); ++y)
        for (int x = static_cast<int>(t.xMin()); x < static_cast<int>(t.xMax()); ++x) {
            const unsigned char* px = pic.At(static_cast<float>(x), static_cast<float>(y));
            inked += px[0] > 200 && px[1] > 200 && px[2] > 200;
        }
    EXPECT_GT(inked, 300);
#endif
}

TEST(RenderWindow, ProgramWritesTheFrameGivenWithFrames) {
#ifndef TORVANE_WINDOW
    GTEST_SKIP() << "built without the window";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    const auto path = TempPng("torvane-shot");
    const auto data = std::filesystem::temp_directory_path() / ("torvane-shot-data-" + std::to_string(::getpid()));
    std::string cmd = std::string(TORVANE_TORVANE_EXE) + " --frames 3 --size 320x240 --data-dir " + data.string() +
                      " --screenshot " + path.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Picture pic;
    ASSERT_TRUE(pic.Load(path.string()));
    EXPECT_EQ(pic.w, 320);
    EXPECT_EQ(pic.h, 240);
    std::filesystem::remove(path);
    std::filesystem::remove_all(data);
#endif
}

// Asked for a frame it never reaches (the player quits first), the program still writes the
// frame drawn at quit.
TEST(RenderWindow, ProgramWritesTheFrameAtQuitWhenItQuitsBeforeTheFrameGiven) {
#ifndef TORVANE_WINDOW
    GTEST_SKIP() << "built without the window";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    const auto path = TempPng("torvane-quit-shot");
    const auto data = std::filesystem::temp_directory_path() / ("torvane-quit-shot-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    std::ofstream(data / "quit.txt") << "20 quit\n";
    std::string cmd = std::string(TORVANE_TORVANE_EXE) + " --frames 200 --input-script " + (data / "quit.txt").string() +
                      " --data-dir " + data.string() + " --screenshot " + path.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    std::filesystem::remove_all(data);
#endif
}

// Larger than any test display: a window asked for at this size, or remembered at it from a
// larger screen, must open within the display.
constexpr int kHugeW = 6000, kHugeH = 5000;

TEST(RenderWindow, OpensNoLargerThanTheDisplaysUsableAreaAndRemembersThat) {
#ifndef TORVANE_WINDOW
    GTEST_SKIP() << "built without the window";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    const SDL_Rect area = UsableArea();
    ASSERT_GT(area.w, 0);
    ASSERT_LT(area.w, kHugeW);
    ASSERT_LT(area.h, kHugeH);
    {
        // Asked for (as --size asks).
        Screen::SetSize(kHugeW, kHugeH);
        testsupport::HeadlessWorld world;
        std::string why;
        auto window = GameWindow::Open("torvane test", nullptr, &why);
        ASSERT_TRUE(window) << why;
        EXPECT_EQ(Screen::width(), area.w);
        EXPECT_EQ(Screen::height(), area.h);
        EXPECT_EQ(window->windowedWidth(), area.w);
        EXPECT_EQ(window->windowedHeight(), area.h);
        window.reset();
        Screen::SetSize(800, 480);
    }
    // Remembered by the program from an earlier run.
    const auto path = TempPng("torvane-huge-shot");
    const auto data = std::filesystem::temp_directory_path() / ("torvane-huge-data-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    ASSERT_TRUE((WindowSettings{kHugeW, kHugeH, false}.Save(data / "window.json")));
    const std::string cmd = std::string(TORVANE_TORVANE_EXE) + " --frames 3 --data-dir " + data.string() +
                            " --screenshot " + path.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Picture pic;
    ASSERT_TRUE(pic.Load(path.string()));
    EXPECT_EQ(pic.w, area.w);
    EXPECT_EQ(pic.h, area.h);
    const auto remembered = WindowSettings::Load(data / "window.json");
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->width, area.w);
    EXPECT_EQ(remembered->height, area.h);
    std::filesystem::remove(path);
    std::filesystem::remove_all(data);
#endif
}

// One game per store: a second window on a store another game holds plays on without storing,
// and tells the player so.
TEST(RenderWindow, ASecondWindowOnAHeldStoreSaysSoAndStoresNothing) {
#ifndef TORVANE_WINDOW
    GTEST_SKIP() << "built without the window";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    const auto data = std::filesystem::temp_directory_path() / ("torvane-held-window-" + std::to_string(::getpid()));
    const auto logFile = data.string() + ".log";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::string stored = "{\n  \"player_conis\": 12345\n}\n";
    std::ofstream(data / "prefs.json") << stored;
    // This test process is the game that holds the store, through the same store the game opens.
    Prefs::UseFile(data / "prefs.json");
    ASSERT_EQ(Prefs::saveProblem(), "");
    auto second = testsupport::Process::Start(
        {TORVANE_TORVANE_EXE, "--frames", "30", "--size", "800x480", "--data-dir", data.string()}, logFile);
    const auto code = second.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    const std::string log = second.Log();
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(testsupport::CountLinesWith(log, "[notice] progress cannot be saved: another game is using it"), 1) << log;
    EXPECT_FALSE(std::filesystem::exists(data / "window.json")) << "the window size is not its to remember either";
    std::ifstream in(data / "prefs.json");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), stored);
    Prefs::UseMemory();
    std::filesystem::remove_all(data);
    std::filesystem::remove(logFile);
#endif
}

}  // namespace
