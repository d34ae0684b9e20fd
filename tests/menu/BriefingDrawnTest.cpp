// The briefing as drawn: the grade lines sit inside their panel, and the money and metre signs
// keep their pictures' proportions.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/Content.h"
#include "content/UiContent.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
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

}  // namespace
