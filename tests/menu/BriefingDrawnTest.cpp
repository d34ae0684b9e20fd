// The briefing as drawn: the grade lines sit inside their panel, the money and metre signs keep
// their pictures' proportions, the map blends into the card without a second outline, the backdrop
// hides the menu to its corners and the track's direction is shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/UiContent.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "core/Messenger.h"
#include "menu/LastShowUI.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/ShowNum.h"

namespace {

// Builds the briefing at several window sizes, for a race and for a survival level, and checks the
// pieces that were actually drawn rather than the layout's own numbers. The world is stepped while
// a watch is in place, and DrawnRect then looks an object up among the drawn items. It returns the
// rectangle of that very object, not of its children, and nothing if the object was not drawn. The
// panel's rectangle bounds the lines, and each grade's medal must stay clear of its glyphs.
std::optional<engine::Rect> DrawnRect(const engine::GameObject* o) {
    for (const engine::DrawnItem& item : engine::DrawnQuery::Under(o))
        if (item.object.get() == o) return item.screenRect;
    return std::nullopt;
}

// Edges that merely meet do not overlap: a piece ending at x 100 and one starting there give
// false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(BriefingDrawnTest, GradeLinesSitInsideThePanelWithSignsInProportion) {
    struct Case {
        int w, h;
        int level;  // a race (places) and a survival level (metres)
    };
    for (const Case c : {Case{800, 480, 0}, Case{1600, 960, 0}, Case{800, 480, 3}, Case{1280, 720, 3}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " level " + std::to_string(c.level));
        // Set before the world is created, so the screen is built at this size.
        engine::Screen::Resize(c.w, c.h);
        {
            testsupport::HeadlessWorld world;
            // In place before the first step, and destroyed before the world because it was
            // created after it.
            testsupport::WatchDrawn watch;
            RegisterContent();
            GameManager::isgalaxyY = false;
            GameManager::CareerGenerateRaceInfo(c.level);
            engine::GameObject* root = engine::Instantiate("LastShowUI");
            ASSERT_NE(root, nullptr);
            auto* ui = root->GetComponent<LastShowUI>();
            ASSERT_NE(ui, nullptr);
            world.Step(2);
            const engine::GameObject* panelObject = engine::GameObject::Find("LastShowPanel");
            ASSERT_NE(panelObject, nullptr);
            const auto panel = DrawnRect(panelObject);
            ASSERT_TRUE(panel);
            // One hundredth of the drawn width, so it grows with the screen: 4 pixels for a panel
            // 400 wide.
            const float margin = 0.01f * panel->width;  // clear of the panel's border
            for (int g = 0; g < LastShowUI::GRADE_COUNT; ++g) {
                SCOPED_TRACE(g);
                const auto medal = DrawnRect(engine::GameObject::Find("GradeMedal" + std::to_string(g)));
                ASSERT_TRUE(medal);
                EXPECT_GE(medal->x, panel->x + margin);
                // Each grade has two lines of glyphs, its condition and its reward, and both go
                // through the same checks.
                for (const ShowNum* line : {ui->ShowRewardInfoNum[g].get(), ui->ShowRewardValueNum[g].get()}) {
                    const auto glyphs = engine::DrawnQuery::Under(&line->gameObject());
                    EXPECT_FALSE(glyphs.empty()) << line->showNum;
                    for (const engine::DrawnItem& glyph : glyphs) {
                        // Items without a picture have no proportions to compare, and a zero
                        // height would be divided by below.
                        if (!glyph.texture || glyph.screenRect.height <= 0.0f) continue;
                        EXPECT_FALSE(Overlap(glyph.screenRect, *medal)) << line->showNum;
                        EXPECT_LE(glyph.screenRect.xMax(), panel->xMax() - margin) << line->showNum;
                        // Every sign keeps about its picture's proportions; the colon is a narrow mark.
                        if (glyph.texture == engine::Textures::TryFind(UiContent::GlyphName("DigitsWhite", ':'))) continue;
                        const float drawn = glyph.screenRect.width / glyph.screenRect.height;
                        const float picture =
                            static_cast<float>(glyph.texture->width()) / static_cast<float>(glyph.texture->height());
                        // The ratio of the two proportions may stray by a fifth. A picture of 32 x
                        // 64 is 0.5 wide for its height; drawn at 33 x 60 it is 0.55, giving 1.1,
                        // which passes, while 39 x 60 gives 1.3 and fails.
                        EXPECT_NEAR(drawn / picture, 1.0f, 0.2f) << line->showNum << " " << glyph.texture->name;
                    }
                }
            }
        }
        // Done after the block has ended the world, so no screen is laid out again; later tests
        // find the usual size.
        engine::Screen::Resize(800, 480);
    }
}

// A briefing built from its template for career level `level`, shown as the menu shows it.
struct Briefing {
    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn watch;
    LastShowUI* ui = nullptr;

    explicit Briefing(int level) {
        RegisterContent();
        GameManager::isgalaxyY = false;
        GameManager::CareerGenerateRaceInfo(level);
        engine::GameObject* root = engine::Instantiate("LastShowUI");
        if (root) ui = root->GetComponent<LastShowUI>();
        Messenger::EnterState(STATE::CAREER_LAST_SHOW_STATE);
        world.Step(2);
    }
    ~Briefing() { Messenger::SetNullState(); }

    static const engine::DrawnItem* Item(const std::string& name) {
        return testsupport::Drawn(engine::GameObject::Find(name));
    }
};

// The light road of a track picture: where it is, pixel by pixel.
std::vector<bool> Road(const engine::Texture& t) {
    std::vector<bool> road(static_cast<size_t>(t.width()) * t.height());
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const engine::Color c = t.GetPixel(x, y);
            road[static_cast<size_t>(y) * t.width() + x] = std::min({c.r, c.g, c.b}) > 0.85f && c.a > 0.9f;
        }
    return road;
}

// How much of `of` is road in `in` too.
float Kept(const std::vector<bool>& of, const std::vector<bool>& in) {
    int total = 0, kept = 0;
    for (size_t i = 0; i < of.size() && i < in.size(); ++i)
        if (of[i]) {
            ++total;
            if (in[i]) ++kept;
        }
    return total > 0 ? static_cast<float>(kept) / static_cast<float>(total) : 0.0f;
}

TEST(BriefingDrawnTest, HalfwayThroughTheBlendTheTrackIsDrawnOnce) {
    for (int level : {0, 1, 5, 11}) {  // the harbour, canyon, city and beach tracks
        SCOPED_TRACE("level " + std::to_string(level));
        Briefing briefing(level);
        ASSERT_NE(briefing.ui, nullptr);
        // The reveal runs from the map to the card in 2 s: halfway after 1 s.
        briefing.world.StepSeconds(1.0);
        const float progress = briefing.ui->MapShowMaterial->GetFloat("_Progress");
        ASSERT_NEAR(progress, 0.5f, 0.05f);
        const engine::DrawnItem* map = Briefing::Item("MapShow");
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->texture);
        ASSERT_TRUE(briefing.ui->ScenceMap && briefing.ui->ScenceThum);
        const std::vector<bool> drawn = Road(*map->texture);
        const std::vector<bool> from = Road(*briefing.ui->ScenceMap);
        ASSERT_EQ(drawn.size(), from.size());
        // A track drawn twice shows each road at half strength: the road of the map is no longer
        // road in the blend, and the blend's road is where the map has none.
        EXPECT_GT(Kept(from, drawn), 0.95f);
        EXPECT_GT(Kept(drawn, from), 0.95f);
    }
}

TEST(BriefingDrawnTest, TheBackdropHidesTheMenuToTheScreensCorners) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::Resize(w, h);
        {
            Briefing briefing(0);
            const engine::DrawnItem* backdrop = Briefing::Item("LastShowBackdrop");
            ASSERT_NE(backdrop, nullptr);
            EXPECT_LE(backdrop->screenRect.x, 0.0f);
            EXPECT_LE(backdrop->screenRect.y, 0.0f);
            EXPECT_GE(backdrop->screenRect.xMax(), static_cast<float>(w));
            EXPECT_GE(backdrop->screenRect.yMax(), static_cast<float>(h));
            const engine::Texture& t = *backdrop->texture;
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{t.width() - 1, 0}, std::pair{0, t.height() - 1},
                                       std::pair{t.width() - 1, t.height() - 1}})
                EXPECT_GT(t.GetPixel(x, y).a, 0.99f) << "corner " << x << ", " << y;
        }
        engine::Screen::Resize(800, 480);
    }
}

TEST(BriefingDrawnTest, TheDirectionOfTheLevelsTrackIsShownUnderTheMap) {
    struct Case {
        int level;
        const char* direction;
    };
    // Levels 0 and 2 are both the harbour track: forward and reversed.
    for (const Case c : {Case{0, "LastShowDirection0"}, Case{2, "LastShowDirection1"}, Case{13, "LastShowDirection1"},
                         Case{12, "LastShowDirection0"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Briefing briefing(c.level);
        const engine::DrawnItem* direction = Briefing::Item("DirectionName");
        ASSERT_NE(direction, nullptr);
        ASSERT_TRUE(direction->texture);
        EXPECT_EQ(direction->texture->name, c.direction);
        for (const char* other : {"MapShow", "LastShowModeTips", "LastShowPanel"}) {
            const engine::DrawnItem* item = Briefing::Item(other);
            ASSERT_NE(item, nullptr) << other;
            EXPECT_FALSE(Overlap(direction->screenRect, item->screenRect)) << other;
        }
    }
}

}  // namespace
