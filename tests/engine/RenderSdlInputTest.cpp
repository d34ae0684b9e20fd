// The SDL input backend fed with pushed SDL events (no display needed: only SDL's event queue).
#include <gtest/gtest.h>

#ifdef TORVANE_WINDOW
#include <SDL.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/store/Prefs.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/SdlEvents.h"

using namespace engine;

namespace {

// Gives each test a fresh world reading from SdlInputBackend. Pushed events wait in SDL's queue
// and show up in Input only after world->Step(), so the tests push first, step, then look.
class SdlInputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(800, 480);
        // The event queue has to exist before anything is pushed. If this ASSERT fails, gtest
        // skips the test body but still runs TearDown.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Held by pointer, unlike a plain member, so the world is made after the screen size and
        // SDL are ready and can be destroyed at a chosen moment.
        world = std::make_unique<testsupport::HeadlessWorld>();
        Input::SetBackend(std::make_unique<SdlInputBackend>());
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the world goes first, then the input state and backend, and
        // SDL's events last.
        world.reset();
        Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // SDL copies the event into its queue, so the address of this by-value parameter need not
    // outlive the call.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static void Mouse(Uint32 type, int x, int y) { testsupport::PushMouseEvent(type, x, y); }
    // SDL gives finger positions as fractions of the window from the top left, not in pixels as
    // for the mouse.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        Push(e);
    }
    static void Window(Uint8 what) { testsupport::PushWindowEvent(what); }
    std::unique_ptr<testsupport::HeadlessWorld> world;
};

TEST_F(SdlInputFixture, LeftMouseButtonIsFingerZeroFromTheBottomLeft) {
    // SDL counts y down from the top row, 0 to 479, so 429 becomes 479 - 429 = 50.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 429);
    world->Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 50);
    Mouse(SDL_MOUSEMOTION, 110, 429);
    world->Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10);
    Mouse(SDL_MOUSEBUTTONUP, 110, 429);
    world->Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is reported for one frame and is gone in the next.
    world->Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Both events are read in the same step, yet game code looks at touches once a frame. The release
// is therefore held over to the next frame; otherwise a quick tap would lose its Began or its
// Ended.
TEST_F(SdlInputFixture, ClickWithinOneFrameStillBeginsThenEnds) {
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    world->Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world->Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputFixture, SdlFingersKeepTheirOwnIdsBesideTheMouse) {
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    // Finger 77 becomes id 1 at 0.25 x 800 = 200 and (1 - 0.5) x 480 = 240. Finger 78 becomes id
    // 2, and its y of 0, the top edge, becomes 480. Id 0 belongs to the mouse.
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 78, 0.75f, 0.0f);
    world->Step();
    ASSERT_EQ(Input::touchCount(), 3);
    std::map<int, Vector2> byId;
    for (const Touch& t : Input::touches()) byId[t.fingerId] = t.position;
    // Two touches with the same id would fall into one map entry, so a size of 3 shows that the
    // ids differ.
    ASSERT_EQ(byId.size(), 3u);
    EXPECT_TRUE(byId.count(0));
    EXPECT_FLOAT_EQ(byId.at(1).x, 200);
    EXPECT_FLOAT_EQ(byId.at(1).y, 240);
    EXPECT_FLOAT_EQ(byId.at(2).y, 480);
    Finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    // The first step reports the finger as ended, the second drops it and frees id 1.
    world->Step();
    world->Step();
    Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f);  // takes the freed id
    world->Step();
    // The mouse and finger 78 began frames ago, so the new finger is the one touch expected in the
    // Began phase.
    bool sawNew = false;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) sawNew = t.fingerId == 1;
    EXPECT_TRUE(sawNew);
}

TEST_F(SdlInputFixture, EscapeIsTheBackKeyAndOnlyTheWindowCloseQuits) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_LEFT);
    world->Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::quitRequested());
    Key(SDL_KEYUP, SDLK_ESCAPE);
    world->Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // The left arrow was never released, so the axis still points left after Escape goes up.
    EXPECT_LT(Input::GetAxisRaw("Horizontal"), 0.0f);
    Window(SDL_WINDOWEVENT_CLOSE);
    world->Step();
    EXPECT_TRUE(Input::quitRequested());
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlInputFixture, LosingTheFocusSavesTheStore) {
    // The process id keeps test runs at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("torvane-focus-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Prefs::UseFile(dir / "prefs.json");
    Prefs::SetInt("player_conis", 1234);
    world->Step();
    // Setting a value and running a frame must not write the file by itself; the loss of focus
    // does.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    world->Step();
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
    // Takes the store off the file before its directory is removed, so later tests do not write
    // there.
    Prefs::UseMemory();
    std::filesystem::remove_all(dir);
}

// Releases made while another window has the focus never arrive: going to the background lets go
// of everything, so nothing is still held on return and the next click begins a new touch.
TEST_F(SdlInputFixture, GoingToTheBackgroundLetsGoOfTheMouseFingersAndKeys) {
    struct Case {
        const char* what;
        Uint8 away, back;
    };
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    // Both cases share one world, so each round must end with nothing held or the touch counts of
    // the next would be wrong.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mouse(SDL_MOUSEBUTTONDOWN, 700, 379);  // holding the throttle side
        Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
        Key(SDL_KEYDOWN, SDLK_LEFT);
        Key(SDL_KEYDOWN, SDLK_SPACE);
        world->Step();
        ASSERT_EQ(Input::touchCount(), 2);
        ASSERT_TRUE(Input::GetKey(KeyCode::LeftArrow));

        Window(c.away);
        Mouse(SDL_MOUSEBUTTONUP, 10, 10);  // a stray release that does reach us changes nothing
        world->Step();
        // Cancelled touches are still listed for one frame, so game code can see them end. The
        // mouse keeps x = 700 and y = 479 - 379 = 100 instead of jumping to the stray release at
        // (10, 10).
        ASSERT_EQ(Input::touchCount(), 2);
        for (const Touch& t : Input::touches()) {
            EXPECT_EQ(t.phase, TouchPhase::Canceled) << "finger " << t.fingerId;
            if (t.fingerId == 0) {
                EXPECT_FLOAT_EQ(t.position.x, 700) << "it ends where it was last seen";
                EXPECT_FLOAT_EQ(t.position.y, 100);
            }
        }
        EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
        // Letting go counts as a key release in this frame, so code that waits for GetKeyUp is not
        // left hanging.
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
        world->Step();
        EXPECT_EQ(Input::touchCount(), 0);

        Window(c.back);
        world->Step();
        // Coming back must not revive what was held. Finger 77 gets no release event here, yet the
        // next round can press it again.
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 429);
        world->Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        Mouse(SDL_MOUSEBUTTONUP, 100, 429);
        // One step for the ended phase and one for the touch to disappear.
        world->Step();
        world->Step();
        ASSERT_EQ(Input::touchCount(), 0);
    }
}

// Away and back within one frame, with a new click: the held touch still ends before the new one begins.
TEST_F(SdlInputFixture, AClickRightAfterReturningBeginsAfterTheHeldTouchEnds) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 429);
    world->Step();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The new press also wants finger 0, which the cancelled touch still holds in this frame, so
    // it has to wait for the next step.
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 229);
    world->Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100);
    world->Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 300);
}

}  // namespace
#endif
