// The first-time tips of the card page, as the shop scene draws them on the way into a race: they
// must leave every price, slot, number and button of the page readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/ShopMessenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "shop/CardUI.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/shop/ShopForRace.h"
#include "ui/ImageEqualRatioScale.h"
#include "ui/ImageScale.h"

namespace {

using engine::GameObject;
using engine::Rect;

// Opens the shop for a race as a first visit, enters the card page and compares the screen
// rectangles of the images and texts drawn there. One gathered frame is split into items under the
// tips object and all others, by walking up the transform parents. Each tip item must lie within
// the screen, and may overlap another item only if that item contains it whole. This runs at two
// screen sizes, each in a world of its own.
struct Drawn {
    const GameObject* object;
    Rect rect;
};

// The walk starts at `g` itself, so the root counts as under itself; it ends with false when a
// transform has no parent.
bool Under(const GameObject& g, const GameObject& root) {
    for (const engine::Transform* t = &g.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

std::string Text(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// Strict comparisons: rectangles that only share an edge, such as x 0 to 10 and x 10 to 20, do not
// overlap.
bool Overlap(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }
// Edges may coincide, so a rectangle contains itself.
bool Contains(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() && outer.yMax() >= inner.yMax();
}

TEST(ShopTipsLayout, TheCardPagesTipsCoverNothingOfThePage) {
    // Both sizes have the ratio 5:3, the second at twice the scale.
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The scalers keep the first screen's scale in statics.
        ImageScale::isInit = false;
        ImageScale::screenScale = {0.0f, 0.0f};
        ImageEqualRatioScale::isInit = false;
        ImageEqualRatioScale::screenScale = {0.0f, 0.0f};
        // Size and scaler resets come before the world is built, or the second pass would be laid
        // out with the first one's scale.
        engine::Screen::SetSize(w, h);
        {
            testsupport::HeadlessWorld world;
            RegisterContent();
            ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Scenes::kBoot));
            world.StepSeconds(1.0);
            GameData::SaveShowTutorials(0);  // a first visit
            // A fatal failure inside the helper would only return from the helper; this wrapper
            // ends the test as well.
            ASSERT_NO_FATAL_FAILURE(testsupport::OpenShopForRace(world));
            world.StepSeconds(1.0);
            ShopMessenger::EnterState(SHOPSTATE::CARD_STATE);
            world.StepSeconds(1.0);
            const CardUI* page = GameObject::FindObjectOfType<CardUI>();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->ShopTips) << "the first visit shows the tips";
            const GameObject& tips = *page->ShopTips;

            std::vector<Drawn> tipItems, others;
            // The lists below keep raw object pointers into this frame, so the world must not step
            // until they have been compared.
            const engine::RenderFrame frame = engine::RenderSystem::Gather();
            for (const auto& item : frame.screen) {
                const GameObject* g = nullptr;
                Rect r;
                if (item.image && item.image->isDrawn() && item.image->texture) {
                    g = &item.image->gameObject();
                    r = item.image->GetScreenRect();
                } else if (item.text && !item.text->text.empty()) {
                    g = &item.text->gameObject();
                    r = item.text->GetScreenRect();
                }
                // Drops items with neither a drawn image nor a text, and empty rectangles, which
                // cover nothing.
                if (!g || r.width <= 0 || r.height <= 0) continue;
                (Under(*g, tips) ? tipItems : others).push_back({g, r});
            }
            // Without this floor an empty tip list would pass the loop below unchecked.
            ASSERT_GE(tipItems.size(), 6u) << "two panels, two texts, two buttons";
            for (const Drawn& t : tipItems) {
                EXPECT_TRUE(Contains({0, 0, static_cast<float>(w), static_cast<float>(h)}, t.rect)) << t.object->name();
                for (const Drawn& o : others) {
                    // The page's backdrop lies under all of a tip; anything smaller must stand clear.
                    if (Contains(o.rect, t.rect) || !Overlap(t.rect, o.rect)) continue;
                    // Not fatal, so a single run names every covered item.
                    ADD_FAILURE() << t.object->name() << " " << Text(t.rect) << " covers " << o.object->name() << " "
                                  << Text(o.rect);
                }
            }
        }
        engine::Screen::SetSize(800, 480);
    }
    // Makes scalers created by later tests in this process measure their own screen.
    ImageScale::isInit = false;
    ImageEqualRatioScale::isInit = false;
}

}  // namespace
