/*
 * Exercises a widget that writes short texts on the screen with a pool of textured quads, one per
 * character. Init needs a LookCamera and builds the pool once; ShowNum then picks an atlas cell
 * and a position for each character, and Hide switches the quads off. The tests read the result
 * back from the meshes and transforms, turning texture coordinates into cell numbers and offsets
 * into slots. Laying out is also tied to DrawnQuery recording: asks made while no frame is drawn
 * wait for the first drawn one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "race/GameInUIShowNum.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using Align = GameInUIShowNum::NumberAlignment;

namespace {

// A 16 x 16-pixel-cell atlas row of 12 cells starting at (32, 64) in a 256 x 128 atlas, seen by an
// orthographic interface camera.
struct NumScene {
    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn drawn;  // the HUD lays its glyphs and map for frames that are drawn
    Camera* camera = nullptr;
    GameInUIShowNum* num = nullptr;

    explicit NumScene(bool withCamera = true) {
        Screen::SetSize(800, 480);
        auto& camObj = GameObject::Create("UICamera");
        camera = &camObj.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1.0f;
        // Fields are set before the widget wakes, as a builder does inside a build.
        BuildScope scope;
        auto& o = GameObject::Create("TimeShow");
        // A layer other than the default, so the test can see the quads take it over from the
        // widget.
        o.SetLayer(5);
        num = &o.AddComponent<GameInUIShowNum>();
        num->UIScreenRect = Rect{100, 400, 12, 12};
        num->UIImageRect = Rect{0, 0, 16, 16};
        num->StartPosition = Vector2(32, 64);
        num->PanelSize = Vector2(256, 128);
        num->material = std::make_shared<Material>("Unlit/Texture");
        // Left unset on request, which keeps the widget from building its quads when it wakes.
        if (withCamera) num->LookCamera = camera;
    }

    // Reads the visible glyphs back as atlas cells, in pool order, which is also text order. A
    // left edge at u = 0.75 is pixel 192; less the start at 32 and divided by the cell width of
    // 16, that is cell 10.
    std::vector<int> ShownCells() const {
        std::vector<int> cells;
        for (int k = 0; k < GameInUIShowNum::POOL_CAPTICY; ++k) {
            GameObject* q = num->gameObjectPool[k].get();
            if (!q || !q->GetComponent<MeshRenderer>()->enabled) continue;
            const Vector2 uv0 = num->meshPools[k]->uv()[0];
            // Rounds instead of truncating, so a float a hair under a whole cell does not read as
            // the one before.
            cells.push_back(static_cast<int>(std::lround((uv0.x * 256.0f - 32.0f) / 16.0f)));
            // Rows are measured from the top of the atlas.
            EXPECT_FLOAT_EQ(uv0.y, 1.0f - 64.0f / 128.0f);
            // Vertex 3 lies on the cell's lower edge, 16 pixels below the top: 64 + 16 = 80.
            EXPECT_FLOAT_EQ(num->meshPools[k]->uv()[3].y, 1.0f - 80.0f / 128.0f);
        }
        return cells;
    }
    // Gives each visible quad's offset in glyph widths, so the expected numbers do not depend on
    // screen or camera size.
    std::vector<float> ShownSlots() const {
        std::vector<float> slots;
        for (int k = 0; k < GameInUIShowNum::POOL_CAPTICY; ++k) {
            GameObject* q = num->gameObjectPool[k].get();
            if (!q || !q->GetComponent<MeshRenderer>()->enabled) continue;
            slots.push_back(q->transform().localPosition().x / num->meshPools[k]->bounds.size().x);
        }
        return slots;
    }
};

}  // namespace

TEST(GameInUIShowNumTest, TextsDrawTheirGlyphCellsAtEqualSpacing) {
    struct Case {
        std::string text;
        Align align;
        std::vector<int> cells;
        std::vector<float> slots;
    };
    // Digits use the cell of their own value; the colon and the slash share cell 10, and the
    // letter m is cell 11. Middle starts at minus half the length, rounded down: four characters
    // start at -2, three at -1 and one at 0.
    const std::vector<Case> cases = {
        {"12:34:56", Align::Left, {1, 2, 10, 3, 4, 10, 5, 6}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"250m", Align::Middle, {2, 5, 0, 11}, {-2, -1, 0, 1}},
        {"7", Align::Middle, {7}, {0}},
        {"2/3", Align::Middle, {2, 10, 3}, {-1, 0, 1}},
        {"2/3", Align::Right, {2, 10, 3}, {0, 1, 2}},
        {"", Align::Left, {}, {}},
    };
    // One scene serves all the cases, so a shorter text must also switch off the quads a longer
    // one left on: eight glyphs, then four, then one.
    NumScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        s.num->ShowNum(c.text, c.align);
        EXPECT_EQ(s.ShownCells(), c.cells);
        const std::vector<float> slots = s.ShownSlots();
        // Stops here on a mismatch, since the loop below indexes both lists by the same counter.
        ASSERT_EQ(slots.size(), c.slots.size());
        for (size_t i = 0; i < slots.size(); ++i) EXPECT_NEAR(slots[i], c.slots[i], 1e-4f);
    }
}

TEST(GameInUIShowNumTest, IntegersAndNegativesGoThroughTheText) {
    NumScene s;
    s.num->ShowNum(-45, Align::Left);
    EXPECT_EQ(s.num->strNum, "-45");
    // The minus sign shares cell 10 with the colon and the slash.
    EXPECT_EQ(s.ShownCells(), (std::vector<int>{10, 4, 5}));
}

TEST(GameInUIShowNumTest, QuadsAreBuiltOnceInFrontOfTheCameraAtTheScaledRect) {
    NumScene s;
    ASSERT_TRUE(s.num->isInit);
    for (auto& q : s.num->gameObjectPool) {
        ASSERT_TRUE(q);
        EXPECT_EQ(q->layer(), 5);
        EXPECT_FALSE(q->GetComponent<MeshRenderer>()->enabled);
        EXPECT_EQ(q->transform().parent(), &s.num->transform());
    }
    // Corner 2 is the rect's bottom-left at depth 1.
    const Vector3 corner = s.num->meshPools[0]->vertices()[2];
    // Projects the world-space vertex back through the same camera, which must return the pixel
    // position given in UIScreenRect.
    const Vector3 screen = s.camera->WorldToScreenPoint(corner);
    EXPECT_NEAR(screen.x, 100.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 400.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 1.0f, 1e-4f);
    // Vertices run top-left, top-right, bottom-left, bottom-right, and the two triangles share the
    // edge from 1 to 2.
    EXPECT_EQ(s.num->meshPools[0]->triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(s.num->meshPools[0]->normals()[0], -s.camera->transform().forward());
    auto* first = s.num->gameObjectPool[0].get();
    s.num->ShowNum("123", Align::Left);
    s.num->Init();  // already built: nothing new
    EXPECT_EQ(s.num->gameObjectPool[0].get(), first);
    // A second build would have added another full set of children, even if the pool pointers
    // looked right.
    EXPECT_EQ(s.num->transform().childCount(), GameInUIShowNum::POOL_CAPTICY);
}

TEST(GameInUIShowNumTest, ScreenScaleStretchesTheRect) {
    // The camera is withheld so that nothing is laid out at 800 x 480 before the size changes.
    NumScene s(false);
    Screen::SetSize(1600, 960);
    s.num->LookCamera = s.camera;
    s.num->ShowNum("1", Align::Left);
    // The rect is given for 800 x 480; twice the size in both directions doubles position and
    // extent, 100 to 200 and 12 to 24.
    EXPECT_EQ(s.num->UIShowRect, (Rect{200, 800, 24, 24}));
    // The screen size is static, so it is put back for whatever runs next.
    Screen::SetSize(800, 480);
}

TEST(GameInUIShowNumTest, WithoutACameraNothingIsBuiltUntilOneIsSet) {
    NumScene s(false);
    EXPECT_FALSE(s.num->isInit);
    s.num->ShowNum("12", Align::Left);
    EXPECT_FALSE(s.num->isInit);
    EXPECT_EQ(s.num->transform().childCount(), 0);
    s.num->LookCamera = s.camera;
    // The very text that was asked for without a camera. The earlier ask must not count as drawn,
    // or the repeat would be skipped and nothing would show.
    s.num->ShowNum("12", Align::Left);
    EXPECT_TRUE(s.num->isInit);
    EXPECT_EQ(s.ShownCells(), (std::vector<int>{1, 2}));
    s.num->Hide();
    EXPECT_TRUE(s.ShownCells().empty());
}

// The same text is not redrawn, but anything that changed since the last draw is.
TEST(GameInUIShowNumTest, RepeatedTextStillRedrawsWhatChangedSinceTheLastDraw) {
    NumScene s;
    s.num->ShowNum("12", Align::Left);
    ASSERT_EQ(s.ShownCells(), (std::vector<int>{1, 2}));

    // Quads 0 and 5 are switched behind the widget's back, one off and one on. Comparing the text
    // alone would miss both.
    s.num->gameObjectPool[0]->GetComponent<MeshRenderer>()->enabled = false;
    s.num->gameObjectPool[5]->GetComponent<MeshRenderer>()->enabled = true;
    s.num->ShowNum("12", Align::Left);
    EXPECT_EQ(s.ShownCells(), (std::vector<int>{1, 2}));

    // The number becomes the same text as before, so only the alignment differs; two characters in
    // the middle start at -1.
    s.num->ShowNum(12, Align::Middle);
    EXPECT_EQ(s.ShownSlots(), (std::vector<float>{-1.0f, 0.0f}));

    // Hiding has to forget the last draw, otherwise the same ask would leave the quads off.
    s.num->Hide();
    s.num->ShowNum(12, Align::Middle);
    EXPECT_EQ(s.ShownCells(), (std::vector<int>{1, 2}));

    s.num->StartPosition = Vector2(48, 64);  // one cell further along the row
    s.num->ShowNum(12, Align::Middle);
    // ShownCells still measures from pixel 32, so the glyphs 1 and 2 read one cell higher.
    EXPECT_EQ(s.ShownCells(), (std::vector<int>{2, 3}));
}

TEST(GameInUIShowNumTest, UndrawnFramesKeepOnlyTheLastAskForTheFirstDrawnFrame) {
    NumScene s;
    s.num->ShowNum("42", Align::Left);
    DrawnQuery::SetRecording(false);  // a plain headless run from here: no frame is looked at
    s.num->ShowNum("1:05", Align::Left);
    s.num->ShowNum(987, Align::Left);
    s.world.Step(2);
    EXPECT_EQ(s.ShownCells(), (std::vector<int>{4, 2})) << "nothing is laid while no frame is drawn";
    DrawnQuery::SetRecording(true);
    s.world.Step();
    // Only the later ask survives: 987 is laid and 1:05 never appears.
    EXPECT_EQ(s.ShownCells(), (std::vector<int>{9, 8, 7}));
    // A hide after an undrawn ask leaves nothing to show later.
    DrawnQuery::SetRecording(false);
    s.num->ShowNum("5", Align::Left);
    s.num->Hide();
    DrawnQuery::SetRecording(true);
    s.world.Step();
    EXPECT_TRUE(s.ShownCells().empty());
}
