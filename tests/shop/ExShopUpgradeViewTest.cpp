// The wrap-around upgrade list: the two-second expansion when switched on, then the centre item
// with its two neighbours placed and scaled by the scroll position, everything else switched off.
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "shop/ExShopUpgradeView.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::GameObject;

// Builds a small list, lets simulated time or a set smoothValue drive the view, then reads
// positions and scales back in units where 1 is a neighbour's full distance and size. Build must
// run once at the start of each test, since the helpers index items and read view.
class UpgradeView : public ::testing::Test {
protected:
    testsupport::HeadlessWorld world;
    ExShopUpgradeView* view = nullptr;
    std::vector<GameObject*> items;

    // Each item needs its Picture child because Size reads child 0. The linear default makes
    // expansion progress equal elapsed time over two seconds.
    void Build(int n, engine::EaseCurve ease = engine::EaseCurve::Linear) {
        engine::BuildScope scope;
        GameObject& root = GameObject::Create("UpgradeView");
        view = &root.AddComponent<ExShopUpgradeView>();
        view->imgRect = {0, 0, 200, 100};
        view->itemsLen = n;
        view->easeType = ease;
        for (int i = 0; i < n; ++i) {
            GameObject& item = GameObject::Create("Item" + std::to_string(i), &root);
            GameObject::Create("Picture", &item);
            items.push_back(&item);
            view->ScrollViewItems.push_back(&item);
            view->ScrollViewItemColum.push_back(&item);
        }
    }
    // Undoes the pixel-to-screen scaling of the position, so results do not depend on the screen
    // size.
    float Offset(int i) const {
        return items[i]->transform().localPosition().x * engine::Screen::width() / view->pixel.width;
    }
    // A full-size picture has an x scale of -0.05, so dividing by that gives 1.
    float Size(int i) const {
        return items[i]->transform().GetChild(0)->localScale().x / -0.05f;
    }
};

TEST_F(UpgradeView, NeighboursSlideOutOverTwoSecondsThenFollowTheScroll) {
    Build(5);
    ASSERT_TRUE(view->isExpand);
    world.StepSeconds(1.0);
    EXPECT_NEAR(Offset(4), 0.5f, 0.03f) << "the item before, halfway out";
    EXPECT_NEAR(Offset(1), -0.5f, 0.03f);
    EXPECT_NEAR(Size(4), 0.5f, 0.03f);
    EXPECT_FALSE(items[2]->activeSelf());
    // 1.0 + 1.2 seconds passes the two-second end, so the values are now exact rather than within
    // a few frames.
    world.StepSeconds(1.2);
    EXPECT_FALSE(view->isExpand);
    EXPECT_NEAR(Offset(4), 1.0f, 1e-4f);
    EXPECT_NEAR(Offset(1), -1.0f, 1e-4f);
    EXPECT_NEAR(Size(4), 1.0f, 1e-4f);
    EXPECT_NEAR(Size(1), 1.0f, 1e-4f);
    EXPECT_EQ(items[0]->transform().localPosition().z, -4.0f);
    EXPECT_EQ(view->isActive, (std::vector<bool>{true, true, false, false, true}));
}

TEST_F(UpgradeView, PositionsWrapAndHalvesRoundToEven) {
    Build(4);
    world.StepSeconds(2.2);
    struct Case {
        float value;
        int centre;
        float f;
    };
    // With four items, 6.25 rounds to 6, which wraps to item 2 with 0.25 left over. The ties go to
    // the even number: 2.5 gives item 2 with 0.5 left, 3.5 gives item 0 with -0.5.
    const Case cases[] = {{-1.0f, 3, 0.0f}, {6.25f, 2, 0.25f}, {2.5f, 2, 0.5f}, {3.5f, 0, -0.5f}, {-5.0f, 3, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        view->smoothValue = c.value;
        view->RollItem();
        // Adding 3 rather than subtracting 1 keeps the index from going negative: centre 0 gives
        // 3.
        const int before = (c.centre + 3) % 4, after = (c.centre + 1) % 4;
        EXPECT_TRUE(items[c.centre]->activeSelf());
        EXPECT_NEAR(Offset(c.centre), c.f, 1e-4f);
        EXPECT_NEAR(Offset(before), c.f + 1.0f, 1e-4f);
        EXPECT_NEAR(Offset(after), c.f - 1.0f, 1e-4f);
        // The size is capped at 1: f = 0.25 gives 0.75, while f = -0.5 would give 1.5 and stays at
        // 1.
        EXPECT_NEAR(Size(before), std::min(1.0f, std::abs(1.0f - c.f)), 1e-4f);
        EXPECT_FALSE(items[(c.centre + 2) % 4]->activeSelf()) << "the far item is off";
    }
}

TEST_F(UpgradeView, TouchesAreMirroredOnBothAxes) {
    Build(3);
    engine::Touch t;
    t.position = {100, 50};
    const engine::Vector2 p = view->ConverPosition(t);
    EXPECT_EQ(p, engine::Vector2(engine::Screen::width() - 100.0f, engine::Screen::height() - 50.0f));
}

// With one item, the centre and both neighbours are all index 0, so placing the neighbours must
// neither shift nor switch off the centre.
TEST_F(UpgradeView, AListOfOneKeepsItsItemInTheCentre) {
    Build(1);
    world.StepSeconds(2.2);
    view->smoothValue = 0.0f;
    view->RollItem();
    EXPECT_TRUE(items[0]->activeSelf());
    EXPECT_NEAR(Offset(0), 0.0f, 1e-4f);
}

}  // namespace
