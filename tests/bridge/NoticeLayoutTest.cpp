// An online notice (no room service, the host left, a refused code) shown over the menus never
// covers a button: the player must read it and still see every button whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/NoticeToast.h"
#include "core/SaveNotice.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/Messenger.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/ImageScale.h"
#include "ui/TouchButton.h"

namespace {

// The name is carried along so that a failed overlap check can say which button was covered.
struct Drawn {
    std::string name;
    engine::Rect rect;
};

// Walks what the renderer would draw and keeps the images whose own object carries a TouchButton.
// Items without an image, disabled images and inactive objects are passed over, since the player
// doesn't see them as buttons.
std::vector<Drawn> DrawnButtons() {
    std::vector<Drawn> buttons;
    for (const auto& item : engine::RenderSystem::Gather().screen) {
        if (!item.image || !item.image->enabled || !item.image->gameObject().activeInHierarchy()) continue;
        if (!item.image->gameObject().GetComponent<TouchButton>()) continue;
        buttons.push_back({item.image->gameObject().name(), item.image->GetScreenRect()});
    }
    return buttons;
}

// Finds the notice by the name of its background object. With no such image on the screen the
// result is a default Rect, which the caller has to tell apart from a real plate.
engine::Rect Plate() {
    for (const auto& item : engine::RenderSystem::Gather().screen)
        if (item.image && item.image->gameObject().name() == "NoticePlate") return item.image->GetScreenRect();
    return {};
}

// The notice's plate lies on the screen and overlaps none of the (at least `fewest`) buttons drawn.
void ExpectOnScreenClearOfButtons(size_t fewest) {
    const engine::Rect plate = Plate();
    // Asserted first, because a plate without height would overlap nothing and let the checks
    // below pass without a notice.
    ASSERT_GT(plate.height, 0.0f);
    EXPECT_GE(plate.x, 0.0f);
    EXPECT_GE(plate.y, 0.0f);
    EXPECT_LE(plate.xMax(), static_cast<float>(engine::Screen::width()));
    EXPECT_LE(plate.yMax(), static_cast<float>(engine::Screen::height()));
    const auto buttons = DrawnButtons();
    // The minimum guards the loop below: with no buttons drawn it would run zero times and pass.
    ASSERT_GE(buttons.size(), fewest);
    for (const Drawn& b : buttons)
        EXPECT_FALSE(plate.Overlaps(b.rect)) << b.name << " at y " << b.rect.y << ".." << b.rect.yMax()
                                             << ", the notice at y " << plate.y << ".." << plate.yMax();
}

TEST(NoticeLayoutTest, ANoticeOverTheMenusCoversNoButton) {
    struct Size {
        int w, h;
    };
    // An online notice, and the longest that a failed save shows, over the main and online menus.
    const std::string online = "the room service refused: no such room";
    const std::string save = std::string(SaveNotice::PREFIX) + "no permission to write the data folder";
    struct Shown {
        STATE state;
        // A reference into the two strings above, which outlive the table.
        const std::string& text;
    };
    const Shown shown[] = {{STATE::MAIN_MENU_STATE, online},
                           {STATE::ONLINE_MENU_STATE, online},
                           {STATE::MAIN_MENU_STATE, save},
                           {STATE::ONLINE_MENU_STATE, save}};
    // Both sizes have the same 5:3 shape, so the second checks that plate and buttons scale
    // together when everything is twice as large.
    for (const Size size : {Size{800, 480}, Size{1600, 960}}) {
        for (const auto& [state, text] : shown) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " state " +
                         std::to_string(static_cast<int>(state)) + ": " + text);
            // The scale is held in statics. It is cleared before the world is built, or the scale
            // of the previous size would carry over into this round.
            ImageScale::isInit = false;
            ImageScale::screenScale = {0.0f, 0.0f};
            engine::Screen::SetSize(size.w, size.h);
            {
                // The world lives in an inner block so that it is gone before the screen size is
                // put back.
                testsupport::HeadlessWorld world;
                RegisterContent();
                ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
                // The boot scene moves on to the main menu by itself within these frames, and the
                // state change below needs that menu to be there.
                world.Step(5);
                ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
                Messenger::EnterState(state);
                world.Step(3);
                NoticeToast::Show(text);
                // One frame lets the notice take its place before its rectangle is read.
                world.Step(1);
                ExpectOnScreenClearOfButtons(4);
            }
            engine::Screen::SetSize(800, 480);
        }
    }
}

// A save that fails at the finish shows its notice over the race and its results: it must move to
// where it covers none of their buttons.
TEST(NoticeLayoutTest, ANoticeOverTheRaceAndItsResultsCoversNoButton) {
    using Race = GameScenceState::GameState;
    const std::string text = std::string(SaveNotice::PREFIX) + "no permission to write the data folder";
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{800, 480}, Size{1600, 960}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        ImageScale::isInit = false;
        ImageScale::screenScale = {0.0f, 0.0f};
        engine::Screen::SetSize(size.w, size.h);
        {
            testsupport::HeadlessWorld world;
            RegisterContent();
            // A static switch that outlives the world, so it is put back to false after the
            // checks.
            CarGameLogic::autopilot = true;
            ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
            world.Step(5);
            StartRace(RaceSpec{});
            // The steps are bounded at 3600, so a race that doesn't reach the play state ends in
            // the assertion below instead of hanging the run.
            for (int i = 0; i < 60 * 60 && GameScenceState::GetCurrentState() != Race::GAME_PLAY_STATE; ++i)
                world.Step();
            ASSERT_EQ(GameScenceState::GetCurrentState(), Race::GAME_PLAY_STATE);
            // Both states are checked in one world and in this order, because the results follow
            // from the race already under way.
            for (const Race state : {Race::GAME_PLAY_STATE, Race::GAME_SHOW_FINISH_RESULT_STATE}) {
                SCOPED_TRACE("race state " + std::to_string(static_cast<int>(state)));
                if (state == Race::GAME_SHOW_FINISH_RESULT_STATE) {
                    // The results are entered through the finish state, with a second spent there,
                    // as they would follow a finish in a race.
                    GameScenceState::SetCurrentState(Race::GAME_FINISH_STATE);
                    world.StepSeconds(1.0);
                    GameScenceState::SetCurrentState(state);
                }
                // Shown afresh in each state, so the second check doesn't depend on the first
                // notice still being up.
                NoticeToast::Show(text);
                // The notice gets a second to move clear of the buttons before it is measured.
                world.StepSeconds(1.0);
                ExpectOnScreenClearOfButtons(2);
            }
            CarGameLogic::autopilot = false;
        }
        engine::Screen::SetSize(800, 480);
    }
}

}  // namespace
