// The level cards as drawn: on an open card the points ribbon and the points sit clear of the
// mode picture and the side stripe, on the centred card and on the smaller ones beside it, at every screen size; every
// card says its level and its track's direction, and a graded card names its grade.
#include <gtest/gtest.h>

#include <array>
#include <memory>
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
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "menu/CareerHorizonSrollView.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Gives the rectangle of the object's own picture, passing over those of its children. No value
// means that nothing with a texture was drawn for it, which the tests read as not shown.
std::optional<engine::Rect> DrawnRect(const engine::GameObject* o) {
    for (const engine::DrawnItem& item : engine::DrawnQuery::Under(o))
        if (item.object.get() == o && item.texture) return item.screenRect;
    return std::nullopt;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so touching edges do not overlap: a piece ending at x = 10 is
    // clear of one starting at 10.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(CareerCardDrawnTest, PointsRibbonAndPointsStayClearOfTheModePictureAndTheStripe) {
    // The sizes cover three shapes of screen: 5:3 at two scales, 16:9 and 4:3.
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}, std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Done before the world is built, so the carousel is laid out for this size from the
        // start.
        engine::Screen::Resize(w, h);
        testsupport::HeadlessWorld world;
        testsupport::WatchDrawn watch;
        RegisterContent();
        GameManager::isgalaxyY = false;
        GameData::SaveLevelUnlock(0, 11);
        // The first six levels get grades 0, 1, 2, 0, 1, 2, so the cards around the centre are
        // open and graded.
        for (int level = 0; level < 6; ++level) GameData::SaveLevelGrade(level, level % 3);
        GameManager::currentPass = 0;
        GameManager::selectLevel = 2;
        engine::GameObject* root = engine::Instantiate("CareerLevel");
        ASSERT_NE(root, nullptr);
        Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
        world.StepSeconds(1.2);  // the slide-in ends
        auto* view = root->GetComponentInChildren<CareerHorizonSrollView>();
        ASSERT_NE(view, nullptr);
        int checked = 0;
        // All twelve cards of the topic are asked; those outside the window draw no picture and
        // are skipped below.
        for (int card = 0; card < 12; ++card) {
            SCOPED_TRACE("card " + std::to_string(card));
            const auto picture = DrawnRect(view->LayerObject(8, card));
            if (!picture) continue;  // not in the visible window
            const auto stripe = DrawnRect(view->LayerObject(9, card));
            ASSERT_TRUE(stripe) << "the side stripe of an open card is drawn";
            // Layers 4 and 5 are the points ribbon and the points; 8 is the mode picture and 9 the
            // stripe.
            for (int k : {4, 5}) {
                const auto piece = DrawnRect(view->LayerObject(k, card));
                ASSERT_TRUE(piece) << "layer " << k << " of an open card is drawn";
                for (const auto& [other, what] : {std::pair{*picture, "picture"}, std::pair{*stripe, "stripe"}})
                    EXPECT_FALSE(Overlap(*piece, other))
                        << "layer " << k << " at (" << piece->x << ", " << piece->y << ", " << piece->width << ", "
                        << piece->height << ") " << what << " at (" << other.x << ", " << other.y << ", "
                        << other.width << ", " << other.height << ")";
            }
            ++checked;
        }
        // Without this count the test would pass when no card was drawn at all.
        EXPECT_GE(checked, 3) << "the centred card and its neighbours";
        // The state is static and outlives the world, so it is cleared before the next size builds
        // a new one.
        Messenger::SetNullState();
    }
    engine::Screen::Resize(800, 480);
}

// The carousel of topic `topic` with levels 0..`unlocked` open, resting on card `centre`.
struct Carousel {
    // Declared first, so it is built before the watch and destroyed after it.
    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn watch;
    // Stays null when the template cannot be created; a constructor cannot use ASSERT, so the test
    // checks it.
    CareerHorizonSrollView* view = nullptr;

    Carousel(int topic, int unlocked, int centre) {
        RegisterContent();
        GameManager::isgalaxyY = false;
        GameData::SaveLevelUnlock(topic, unlocked);
        // Levels are numbered through all topics, twelve to each: topic 1 saves levels 12 to 23.
        // The grades repeat 0, 1, 2, 3 from the topic's first card.
        for (int i = 0; i < 12; ++i) GameData::SaveLevelGrade(topic * 12 + i, i % 4);  // 3: no grade
        GameManager::currentPass = topic;
        GameManager::selectLevel = centre;
        engine::GameObject* root = engine::Instantiate("CareerLevel");
        if (!root) return;
        Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
        world.StepSeconds(1.2);  // the slide-in ends
        view = root->GetComponentInChildren<CareerHorizonSrollView>();
    }
    // Runs before the members are destroyed, so the state is cleared while the world still exists.
    ~Carousel() { Messenger::SetNullState(); }
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    // Shared edges count as inside, unlike in Overlap, so a mark may reach the very edge of its
    // card.
    return inner.x >= outer.x && inner.xMax() <= outer.xMax() && inner.y >= outer.y && inner.yMax() <= outer.yMax();
}

TEST(CareerCardDrawnTest, EveryCardSaysItsLevelAndDirectionAndNamesItsGrade) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        for (int topic : {0, 1}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " topic " + std::to_string(topic));
            engine::Screen::Resize(w, h);
            {
                // Cards 0..5 open, 6.. locked; card 4 in the centre, 2..6 in sight.
                Carousel carousel(topic, 5, 4);
                ASSERT_NE(carousel.view, nullptr);
                // The briefing's medal beside each grade's reward: the card names the grade as it does.
                std::array<std::shared_ptr<engine::Texture>, 3> medals;
                // Looked up by name once, then compared as pointers below: the card must use the
                // very same texture as the briefing, not a similar one.
                for (int g = 0; g < 3; ++g) medals[g] = engine::Textures::TryFind("LastShowMedal" + std::to_string(g));
                int seen = 0;
                for (int card = 2; card <= 6; ++card) {
                    SCOPED_TRACE("card " + std::to_string(card));
                    // The saved data goes by this overall number, the label by the place in the
                    // topic: card 4 of topic 1 is level 16 but is labelled 5.
                    const int level = topic * 12 + card;
                    const auto base = DrawnRect(carousel.view->LayerObject(1, card));
                    ASSERT_TRUE(base);
                    // Its number in the topic, and its track's direction, open or locked.
                    const engine::DrawnItem* number = testsupport::Drawn(carousel.view->LayerObject(6, card));
                    ASSERT_NE(number, nullptr);
                    EXPECT_EQ(number->texture->name, "CareerCardLevel" + std::to_string(card + 1));
                    const engine::DrawnItem* direction =
                        testsupport::Drawn(carousel.view->LayerObject(CareerHorizonSrollView::DIRECTION_LAYER, card));
                    ASSERT_NE(direction, nullptr);
                    // The expected name comes from the level table, so the same card may differ
                    // between the topics.
                    EXPECT_EQ(direction->texture->name,
                              GameManager::LevelIsReverse[level] ? "CareerCardReversed" : "CareerCardForward");
                    EXPECT_TRUE(Inside(number->screenRect, *base));
                    EXPECT_TRUE(Inside(direction->screenRect, *base));
                    // Clear of everything else the card shows but the lock, which lies over a locked card.
                    for (int k : {2, 3, 4, 5, 8, 9}) {
                        const auto piece = DrawnRect(carousel.view->LayerObject(k, card));
                        // A locked or ungraded card does not draw all of these layers, and a layer
                        // that is not drawn cannot be covered.
                        if (!piece) continue;
                        EXPECT_FALSE(Overlap(direction->screenRect, *piece)) << "direction and layer " << k;
                        EXPECT_FALSE(Overlap(number->screenRect, *piece)) << "number and layer " << k;
                    }
                    // Matches the grades saved by Carousel. Cards 2, 4 and 5 show medals 2, 0 and
                    // 1; card 3 has the value for no grade; card 6 has grade 2 saved but is
                    // locked, so it must show none.
                    const int grade = card % 4;
                    const auto badge = DrawnRect(carousel.view->LayerObject(2, card));
                    if (card <= 5 && grade < 3) {
                        const engine::DrawnItem* item = testsupport::Drawn(carousel.view->LayerObject(2, card));
                        ASSERT_NE(item, nullptr);
                        EXPECT_EQ(item->texture, medals[grade]);
                        EXPECT_TRUE(Inside(item->screenRect, *base));
                    } else {
                        EXPECT_FALSE(badge) << "no grade on an ungraded or locked card";
                    }
                    ++seen;
                }
                EXPECT_EQ(seen, 5);
            }
            Messenger::SetNullState();
        }
    }
    // The screen size is shared by the whole process, so later tests get the usual one back.
    engine::Screen::Resize(800, 480);
}

}  // namespace
