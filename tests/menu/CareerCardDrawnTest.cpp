// The level cards as drawn: on an open card the points ribbon and the points sit clear of the
// mode picture, on the centred card and on the smaller ones beside it, at every screen size.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "menu/CareerHorizonSrollView.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// The query also returns items of child objects, so only an item belonging to the object itself
// counts. An object that is not drawn, or has no texture, gives nullopt.
std::optional<engine::Rect> DrawnRect(const engine::GameObject* o) {
    for (const engine::DrawnItem& item : engine::DrawnQuery::Under(o))
        if (item.object.get() == o && item.texture) return item.screenRect;
    return std::nullopt;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: spans 0 to 10 and 10
// to 20 fail on 10 < 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(CareerCardDrawnTest, PointsRibbonAndPointsStayClearOfTheModePicture) {
    // The sizes cover 5:3 at two scales, 16:9 and 4:3. Each one gets a fresh world, created after
    // the resize.
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}, std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::Resize(w, h);
        testsupport::HeadlessWorld world;
        testsupport::WatchDrawn watch;
        RegisterContent();
        GameManager::isgalaxyY = false;
        // Unlocking up to 11 opens all twelve cards of the topic, so every visible card must show
        // its ribbon and points.
        GameData::SaveLevelUnlock(0, 11);
        for (int level = 0; level < 6; ++level) GameData::SaveLevelGrade(level, level % 3);
        GameManager::currentPass = 0;
        // With card 2 centred there are two cards on each side, so full-size and shrunken cards
        // are both measured.
        GameManager::selectLevel = 2;
        engine::GameObject* root = engine::Instantiate("CareerLevel");
        ASSERT_NE(root, nullptr);
        Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
        world.StepSeconds(1.2);  // the slide-in ends
        auto* view = root->GetComponentInChildren<CareerHorizonSrollView>();
        ASSERT_NE(view, nullptr);
        int checked = 0;
        for (int card = 0; card < 12; ++card) {
            SCOPED_TRACE("card " + std::to_string(card));
            const auto picture = DrawnRect(view->LayerObject(8, card));
            if (!picture) continue;  // not in the visible window
            for (int k : {4, 5}) {
                const auto piece = DrawnRect(view->LayerObject(k, card));
                // Required before the rectangle is used, and it keeps a missing piece from
                // counting as clear of the picture.
                ASSERT_TRUE(piece) << "layer " << k << " of an open card is drawn";
                EXPECT_FALSE(Overlap(*piece, *picture))
                    << "layer " << k << " at (" << piece->x << ", " << piece->y << ", " << piece->width << ", "
                    << piece->height << ") picture at (" << picture->x << ", " << picture->y << ", "
                    << picture->width << ", " << picture->height << ")";
            }
            ++checked;
        }
        // Without this count the test would pass when no card was drawn at all.
        EXPECT_GE(checked, 3) << "the centred card and its neighbours";
        // Messenger's state is static and outlives this world, so it is cleared before the next
        // size starts.
        Messenger::SetNullState();
    }
    // The screen size is global too, so it is put back to 800 x 480 for whatever runs next.
    engine::Screen::Resize(800, 480);
}

}  // namespace
