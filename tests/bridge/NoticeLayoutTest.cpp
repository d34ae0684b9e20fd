// An online notice (no room service, the host left, a refused code) shown over the menus never
// covers a button: the player must read it and still see every button whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/NoticeToast.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/ImageScale.h"
#include "ui/MySingleTouchPointButton.h"

namespace {

// The name is carried along for the failure message; the overlap test needs the rectangle alone.
struct Drawn {
    std::string name;
    engine::Rect rect;
};

// Works from the list the renderer gathers for the screen and drops entries without an image,
// disabled images and inactive objects. Images that are not touch buttons are dropped as well,
// because a notice may cover those.
std::vector<Drawn> DrawnButtons() {
    std::vector<Drawn> buttons;
    for (const auto& item : engine::RenderSystem::Gather().screen) {
        if (!item.image || !item.image->enabled || !item.image->gameObject().activeInHierarchy()) continue;
        if (!item.image->gameObject().GetComponent<MySingleTouchPointButton>()) continue;
        buttons.push_back({item.image->gameObject().name(), item.image->GetScreenRect()});
    }
    return buttons;
}

engine::Rect Plate() {
    for (const auto& item : engine::RenderSystem::Gather().screen)
        if (item.image && item.image->gameObject().name() == "NoticePlate") return item.image->GetScreenRect();
    // An empty rectangle stands for no plate on screen. Its height of 0 fails the ASSERT in the
    // test, so a missing notice cannot pass as one that covers nothing.
    return {};
}

TEST(NoticeLayoutTest, ANoticeOverTheMenusCoversNoButton) {
    struct Size {
        int w, h;
    };
    // Both sizes have the same 5:3 shape, the second at twice the scale, so a position that
    // ignores the scale shows up at the larger one.
    for (const Size size : {Size{800, 480}, Size{1600, 960}}) {
        for (const STATE state : {STATE::MAIN_MENU_STATE, STATE::ONLINE_MENU_STATE}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " state " +
                         std::to_string(static_cast<int>(state)));
            // The scale is kept in statics that outlive a world. They are reset before the new
            // size is set, or the second size would be laid out with values left from the first.
            ImageScale::isInit = false;
            ImageScale::screenScale = {0.0f, 0.0f};
            engine::Screen::SetSize(size.w, size.h);
            {
                // Each combination gets a fresh world, which ends with this block, before the
                // screen size is put back.
                testsupport::HeadlessWorld world;
                RegisterContent();
                ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Boot"));
                world.Step(5);
                ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
                Messenger::EnterState(state);
                // Entering a state takes a few frames to show, so the menu settles before the
                // notice goes up.
                world.Step(3);
                NoticeToast::Show("the room service refused: no such room");
                world.Step(1);
                const engine::Rect plate = Plate();
                ASSERT_GT(plate.height, 0.0f);
                const auto buttons = DrawnButtons();
                // Without a minimum, a menu that drew no buttons would pass the loop below without
                // a single comparison.
                ASSERT_GE(buttons.size(), 4u);
                for (const Drawn& b : buttons)
                    EXPECT_FALSE(plate.Overlaps(b.rect))
                        << b.name << " at y " << b.rect.y << ".." << b.rect.yMax() << ", the notice at y " << plate.y
                        << ".." << plate.yMax();
            }
            engine::Screen::SetSize(800, 480);
        }
    }
}

}  // namespace
