/*
 * Checks the results and pause screens by what reaches the screen, not only by how they are wired.
 * A small world builds either screen or both under a controller that never runs, so each test
 * switches the screens on, fills in the texts and pictures itself, steps the world, and then reads
 * the recorded draw list. The order matters: the list describes the last frame, so a change shows
 * in it only after another step. Rectangles are in screen pixels with y growing upwards. Tests
 * that change the window size put 800 x 480 back after their world is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "content/UiContent.h"
#include "content/raceui/RaceUiContent.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/SceneQuery.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

namespace {

using testsupport::FindDeep;

// The results and pause screens as content builds them, under a switched-off race controller,
// with what is drawn recorded.
struct RaceUiWorld {
    // Declared before the recorder, so it is created first and outlives it.
    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn watch;
    CarGameLogic* logic = nullptr;
    // Made even when the results are built without a parent, so it can be empty of them.
    engine::GameObject* ui = nullptr;

    // `parented`: the results screen hangs under the race's UI root, as in a track scene.
    RaceUiWorld(bool results, bool pause, bool parented = true) {
        RegisterUiContent();
        RegisterRaceUiContent();
        engine::GameObject& root = engine::GameObject::Create("CarGameLogic");
        // Switched off before the controller is added, so the controller does not wake and the
        // builders alone decide what the screens hold.
        root.SetActive(false);
        logic = &root.AddComponent<CarGameLogic>();
        ui = &engine::GameObject::Create("RaceUI");
        // Stays open until the constructor ends, so it spans both builders.
        engine::BuildScope scope;
        // With a null parent the results are not found by a search that starts at ui; tests that
        // pass false reach them through the controller's references instead.
        if (results) BuildRaceResultUi(*logic, parented ? ui : nullptr);
        if (pause) BuildPauseUi(*logic, ui);
    }
};

TEST(ResultsContentTest, BuildersGiveTheControllerEveryScreenObjectAndTexture) {
    RaceUiWorld race(true, true);
    CarGameLogic& logic = *race.logic;
    engine::GameObject& root = logic.gameObject();
    engine::GameObject& ui = *race.ui;
    // Fatal checks, because the lines below dereference these references.
    ASSERT_TRUE(logic.FinshUI && logic.FinshShowResultUI && logic.PauseUI && logic.OptionsUI);
    EXPECT_FALSE(logic.FinshUI->activeSelf());
    EXPECT_FALSE(logic.FinshShowResultUI->activeSelf());
    EXPECT_FALSE(logic.PauseUI->activeSelf());
    ASSERT_EQ(logic.ShowResultObject.size(), 5u);
    ASSERT_EQ(logic.ShowResultObjectNum.size(), 5u);
    ASSERT_EQ(logic.ShowResultTexture.size(), 11u);
    // Entry 0 is left out on purpose: labels are used from 1, so eleven entries carry ten pictures
    // that must exist. The place pictures below follow the same pattern, with 1 to 6 of seven
    // checked.
    for (int t = 1; t <= 10; ++t) EXPECT_TRUE(logic.ShowResultTexture[t]) << t;
    ASSERT_EQ(logic.NumTexture.size(), 7u);
    for (int p = 1; p <= 6; ++p) EXPECT_TRUE(logic.NumTexture[p]) << p;
    ASSERT_EQ(logic.ReWardIconTexture.size(), 3u);
    for (const auto& medal : logic.ReWardIconTexture) EXPECT_TRUE(medal);
    for (const auto& title : logic.TitleTexture) EXPECT_TRUE(title);
    EXPECT_TRUE(logic.CanGoContinueBtn && logic.ReStartBtn);
    EXPECT_EQ(logic.CanGoContinueBtn->ReciveMessage.get(), &root);
    EXPECT_EQ(logic.CanGoContinueBtn->gameObject().name(), "FinishResumeButtonUI");
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(logic.ShowRewardInfoNum[k] && logic.ShowRewardValueNum[k]);
    EXPECT_TRUE(logic.LapInfo && logic.LapInfValue && logic.TitleName);
    EXPECT_TRUE(logic.AddCoins && logic.AddCoinsBetName && logic.AddCoinsPickUp && logic.FourResultRes);
    // Every button of the pause menu and the results sends its handler to the controller.
    for (const char* name : {"ResumeButtonUI", "OptionsButtonUI", "PauseMenuButtonUI", "OptionsBackButtonUI",
                             "RateButtonUI"}) {
        // The search starts at the race's UI root, so the RATE button of the results is reached
        // only because this test builds the results parented.
        engine::GameObject* button = FindDeep(ui.transform(), name);
        ASSERT_NE(button, nullptr) << name;
        auto* touch = button->GetComponent<MySingleTouchPointButton>();
        ASSERT_NE(touch, nullptr) << name;
        EXPECT_EQ(touch->ReciveMessage.get(), &root) << name;
    }
}

// The characters a glyph row draws, read back from the glyph pictures on the screen.
std::string DrawnText(const ShowNum* widget) {
    // Reads the picture, not the string given to show, so a glyph that is missing, wrong or out of
    // order changes the result. Only characters in the list below can be recognised; a test that
    // shows another one has to add it there.
    std::string text;
    // Sorted by position, because the order of drawing need not be the order of reading.
    for (const engine::DrawnItem& item : testsupport::LeftToRight(engine::DrawnQuery::Under(&widget->gameObject()))) {
        if (!item.texture) continue;
        // Stays in the text when no known glyph matches, so a foreign picture fails the comparison
        // visibly instead of vanishing.
        char read = '?';
        for (char c : std::string_view("0123456789:m$r"))
            if (engine::Textures::TryFind(UiContent::GlyphName("DigitsWhite", c)) == item.texture) read = c;
        text += read;
    }
    return text;
}

TEST(ResultsContentTest, DistancesReadAsMetresAndRewardsAsMoney) {
    RaceUiWorld race(true, true);
    testsupport::HeadlessWorld& world = race.world;
    CarGameLogic& logic = *race.logic;
    // The screens are built hidden and the controller that would open them is off, so the test
    // opens them itself.
    logic.FinshUI->SetActive(true);
    logic.FinshShowResultUI->SetActive(true);
    logic.PauseUI->SetActive(true);
    struct Case {
        engine::Ref<ShowNum> widget;
        std::string text;
    };
    const Case cases[] = {
        {logic.ShowResultObjectNum[0], "343m"},          // the results' survival distance
        {logic.FinshShowSummaryOtherResultNum, "5978m"},  // the finish summary's distance
        {logic.ShowRewardValueNum[0], "5500m"},          // the pause's distance goal
        {logic.ShowRewardInfoNum[0], "$800"},            // the pause's reward
        {logic.ShowRewardValueNum[1], "r:2"},            // the pause's place goal
        {logic.ShowResultObjectNum[2], "01:51:45"},
    };
    // All texts are set before the single step, so one frame draws every case.
    for (const Case& c : cases) c.widget->show(c.text, 2, ShowNum::NumberAlignment::Left);
    world.Step(1);
    for (const Case& c : cases) EXPECT_EQ(DrawnText(c.widget.get()), c.text) << c.widget->gameObject().name();
    // Every glyph keeps about its picture's proportions, the "m" too.
    for (const Case& c : cases)
        for (const engine::DrawnItem& item : engine::DrawnQuery::Under(&c.widget->gameObject())) {
            // A glyph of no height would make the division below meaningless.
            if (!item.texture || item.screenRect.height <= 0.0f) continue;
            // Compares width to height on the screen with the same ratio in the picture. A 16 x 32
            // picture drawn at 11 x 20 gives 0.55 / 0.5 = 1.1 and passes; drawn at 14 x 20 it
            // gives 1.4 and fails as stretched.
            const float drawn = item.screenRect.width / item.screenRect.height;
            const float picture = static_cast<float>(item.texture->width()) / static_cast<float>(item.texture->height());
            // The colon is exempt from the proportion check, though DrawnText above still requires
            // the right picture for it.
            if (item.texture == engine::Textures::TryFind(UiContent::GlyphName("DigitsWhite", ':'))) continue;
            EXPECT_NEAR(drawn / picture, 1.0f, 0.2f) << c.widget->gameObject().name() << " " << c.text;
        }
}

TEST(ResultsContentTest, TheMedalCoversNoLineOfTheResults) {
    RaceUiWorld race(true, false, false);
    testsupport::HeadlessWorld& world = race.world;
    CarGameLogic& logic = *race.logic;
    logic.FinshShowResultUI->SetActive(true);
    // Without a running controller nobody picks a medal, so one is put in by hand; otherwise there
    // would be no medal picture to test against.
    logic.RewardIcon->GetComponent<engine::ScreenImage>()->texture = logic.ReWardIconTexture[0];
    // The longest texts each line shows: a distance, a time, a reward.
    const char* texts[] = {"12345m", "01:53:76", "12", "", "123456"};
    for (int k = 0; k < 5; ++k) {
        logic.ShowResultObject[k]->GetComponent<engine::ScreenImage>()->texture = logic.ShowResultTexture[k + 1];
        logic.ShowResultObjectNum[k]->show(texts[k], 2, ShowNum::NumberAlignment::Right);
    }
    world.Step(1);
    const auto medal = engine::DrawnQuery::Under(logic.RewardIcon.get());
    // Exactly one item, since its rectangle stands for the whole medal below.
    ASSERT_EQ(medal.size(), 1u);
    const engine::Rect m = medal[0].screenRect;
    // Two rectangles overlap only when they do so on both axes. The comparisons are strict, so a
    // line that ends at x = 300 beside a medal that starts at 300 does not count as covered.
    auto overlaps = [&](const engine::Rect& r) {
        return r.x < m.xMax() && m.x < r.xMax() && r.y < m.yMax() && m.y < r.yMax();
    };
    for (int k = 0; k < 5; ++k) {
        const engine::GameObject* label = logic.ShowResultObject[k].get();
        const engine::GameObject* number = &logic.ShowResultObjectNum[k]->gameObject();
        // The label and the number are separate objects, so both are checked. The fourth number is
        // an empty text here and may draw nothing, which passes.
        for (const engine::GameObject* line : {label, number})
            for (const engine::DrawnItem& item : engine::DrawnQuery::Under(line))
                EXPECT_FALSE(overlaps(item.screenRect)) << item.object->name() << " of line " << k;
    }
}

// The values stand in one right-aligned column: a survival distance ends where a checkpoint count
// and the reward end, its "m" inside the column.
TEST(ResultsContentTest, TheValuesOfASurvivalRaceEndOnOneRightEdge) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Set before the world is built, so the screens are laid out for this size from the start.
        engine::Screen::Resize(w, h);
        {
            // The enclosing braces destroy this world before the screen size is put back.
            RaceUiWorld race(true, false, false);
            CarGameLogic& logic = *race.logic;
            logic.FinshShowResultUI->SetActive(true);
            // The lines of a survival race as the results fill them: distance, time, checkpoints,
            // the bet line's empty value, the reward.
            const char* texts[] = {"5705m", "01:50:52", "6", "", "2000"};
            for (int k = 0; k < 5; ++k)
                logic.ShowResultObjectNum[k]->show(texts[k], 6, ShowNum::NumberAlignment::Right);
            race.world.Step(1);
            // Empty until the first line has been measured; that line sets the edge and the others
            // are held to it. If the distance ends at 640, a reward ending at 640.4 passes and one
            // ending at 641 fails.
            std::optional<float> edge;
            for (int k : {0, 1, 2, 4}) {
                SCOPED_TRACE(texts[k]);
                // Starts far left of any screen, so a line that draws no textured glyph keeps this
                // value and is caught by the check after the loop.
                float right = -1e9f;
                for (const engine::DrawnItem& glyph : engine::DrawnQuery::Under(&logic.ShowResultObjectNum[k]->gameObject()))
                    if (glyph.texture) right = std::max(right, glyph.screenRect.xMax());
                ASSERT_GT(right, 0.0f);
                if (!edge) edge = right;
                EXPECT_NEAR(right, *edge, 0.5f);
            }
        }
        engine::Screen::Resize(800, 480);
    }
}

// On the reference screen; larger windows scale the whole layer alike.
TEST(ResultsContentTest, EveryPauseMenuButtonSitsOnThePanel) {
    for (const auto& [w, h] : {std::pair{800, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        {
            // Only the pause is built, so a button name that the results use as well cannot lead
            // the search to the wrong screen.
            RaceUiWorld race(false, true);
            testsupport::HeadlessWorld& world = race.world;
            CarGameLogic& logic = *race.logic;
            engine::GameObject& ui = *race.ui;
            logic.PauseUI->SetActiveRecursively(true);
            // Placed by hand so that the panel is on the screen even if it was built parked aside,
            // since no controller is running to bring it in.
            logic.PauseUI->transform().SetPosition({0, 0, 0});
            world.Step(1);
            // Returns the rectangle of the named object's own picture and passes over those of its
            // children, so a label hanging on a button does not stand in for the button. The
            // result is empty both when the object is missing and when it was not drawn.
            auto drawnRect = [&](std::string_view name) -> std::optional<engine::Rect> {
                engine::GameObject* o = FindDeep(ui.transform(), name);
                if (!o) return std::nullopt;
                for (const engine::DrawnItem& item : engine::DrawnQuery::Under(o))
                    if (item.object.get() == o) return item.screenRect;
                return std::nullopt;
            };
            const auto panel = drawnRect("PausePanelImage");
            ASSERT_TRUE(panel);
            for (const char* name : {"ResumeButtonUI", "OptionsButtonUI", "RestartButtonUI", "PauseMenuButtonUI"}) {
                const auto button = drawnRect(name);
                ASSERT_TRUE(button) << name;
                // All four sides are compared, and a button may touch the panel's edge but not
                // cross it.
                EXPECT_GE(button->x, panel->x) << name;
                EXPECT_LE(button->xMax(), panel->xMax()) << name;
                EXPECT_GE(button->y, panel->y) << name;
                EXPECT_LE(button->yMax(), panel->yMax()) << name;
            }
        }
        engine::Screen::SetSize(800, 480);
    }
}

}  // namespace

// The race's title ("RACE", "KNOCKOUT", ...) under the panel's "PAUSED" band, clear of it and of
// the lines below, at any window size and after a resize.
TEST(ResultsContentTest, ThePauseTitleSitsClearOfTheBandAndTheLines) {
    // A resize width of 0 means the window keeps the size the screens were built in.
    struct Case {
        int w, h;
        int resizeW = 0, resizeH = 0;
    };
    for (const Case c : {Case{800, 480}, Case{1600, 960}, Case{1280, 720}, Case{1024, 768}, Case{2560, 1440},
                         Case{800, 480, 1600, 960}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " resized to " + std::to_string(c.resizeW));
        engine::Screen::Resize(c.w, c.h);  // a new layout generation: the screen scale is made again
        {
            RaceUiWorld race(false, true);
            testsupport::HeadlessWorld& world = race.world;
            CarGameLogic& logic = *race.logic;
            logic.PauseUI->SetActiveRecursively(true);
            logic.PauseUI->transform().SetPosition({0, 0, 0});
            // One world serves all four titles: only the title picture is swapped, so wide and
            // narrow titles meet the same layout.
            for (int t = 0; t < 4; ++t) {
                logic.TitleName->GetComponent<engine::ScreenImage>()->texture = logic.TitleTexture[t];
                logic.LapInfValue->show("3", 2, ShowNum::NumberAlignment::Left);
                for (int k = 0; k < 3; ++k) {
                    logic.ShowRewardInfoNum[k]->show("$8000", 2, ShowNum::NumberAlignment::Left);
                    logic.ShowRewardValueNum[k]->show("12345m", 2, ShowNum::NumberAlignment::Left);
                }
                // Resized once, with the first title in place and the world already built. The
                // later titles are then checked in the new window too, as the size is not put back
                // between them.
                if (c.resizeW && t == 0) engine::Screen::Resize(c.resizeW, c.resizeH);
                world.Step(2);  // the images adapt to the screen on their first frame
                // Copies of the drawn items, so they do not depend on the list they were found in.
                std::optional<engine::DrawnItem> panel, title;
                for (const engine::DrawnItem& item : engine::DrawnQuery::Under(logic.PauseUI.get())) {
                    if (item.object->name() == "PausePanelImage") panel = item;
                    if (item.object.get() == logic.TitleName.get()) title = item;
                }
                ASSERT_TRUE(panel && title && panel->texture);
                // The band is part of the panel's picture and has no object of its own, so its
                // lower edge has to be worked out from the drawn panel.
                const auto band = testsupport::PanelBandBottom(*panel);
                ASSERT_TRUE(band);
                // The margin grows with the panel: 3 pixels for a panel 300 pixels high.
                const float gap = 0.01f * panel->screenRect.height;  // touching counts as stacked
                const engine::Rect r = title->screenRect;
                // With y growing upwards, the title's top has to stay under the band's lower edge.
                // For a band ending at 400 and a margin of 3, the top must be below 397.
                EXPECT_LT(r.yMax() + gap, *band) << "the title runs into the band, title " << t;
                EXPECT_GE(r.x, panel->screenRect.x);
                EXPECT_LE(r.xMax(), panel->screenRect.xMax());
                for (const engine::DrawnItem& item : engine::DrawnQuery::Under(logic.PauseUI.get())) {
                    // The panel lies behind the title and would always count as touching it, and
                    // the title would collide with itself.
                    if (item.object.get() == panel->object.get() || item.object.get() == title->object.get()) continue;
                    const engine::Rect o = item.screenRect;
                    // Being apart on one axis is enough. Sideways the edges may meet, but above
                    // and below the margin is required: for a title from 300 to 340 and a margin
                    // of 3, a line below must end at 297 or lower and one above must begin at 343
                    // or higher.
                    const bool clear = o.xMax() <= r.x || r.xMax() <= o.x || o.yMax() + gap <= r.y || r.yMax() + gap <= o.y;
                    EXPECT_TRUE(clear) << item.object->name() << " touches the title " << t;
                }
            }
        }
        engine::Screen::Resize(800, 480);
    }
}

// Declared outside the unnamed namespace so that the call below means the global function.
void RegisterShopPagesContent();

// The rating prompt over the results: every part of the results (the RATE button too) inside the
// results panel and under the prompt's shade, and the shade over the whole screen, at any size.
TEST(ResultsContentTest, TheRatingPromptsShadeCoversTheWholeResultsScreen) {
    struct Case {
        int w, h;
        int resizeW = 0, resizeH = 0;
    };
    for (const Case c : {Case{800, 480}, Case{1600, 960}, Case{1280, 720}, Case{800, 480, 1600, 960}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " resized to " + std::to_string(c.resizeW));
        engine::Screen::Resize(c.w, c.h);
        {
            // Comes before Instantiate, which asks for the prompt by name.
            RegisterShopPagesContent();
            RaceUiWorld race(true, false, false);
            CarGameLogic& logic = *race.logic;
            logic.FinshShowResultUI->SetActive(true);
            logic.RewardIcon->GetComponent<engine::ScreenImage>()->texture = logic.ReWardIconTexture[0];
            for (int k = 0; k < 5; ++k) {
                logic.ShowResultObject[k]->GetComponent<engine::ScreenImage>()->texture = logic.ShowResultTexture[k + 1];
                logic.ShowResultObjectNum[k]->show("123456", 2, ShowNum::NumberAlignment::Right);
            }
            // Created after the results, as when it opens over a finished race, so the test shows
            // whether the prompt still lands on top.
            engine::GameObject* prompt = engine::Instantiate("FiveStarTips");
            ASSERT_NE(prompt, nullptr);
            race.world.Step(2);
            if (c.resizeW) {
                // Resized while both screens are already laid out, so the shade has to grow with
                // the window; the extra step records a frame at the new size.
                engine::Screen::Resize(c.resizeW, c.resizeH);
                race.world.Step(1);
            }
            // Taken after the last step, so the positions below all belong to one frame.
            const auto& drawn = engine::DrawnQuery::Last();
            // The list's size stands for "not found", since no item can have that index.
            size_t shadeAt = drawn.size();
            for (size_t i = 0; i < drawn.size(); ++i)
                if (drawn[i].object && drawn[i].object->name() == "FiveStarTipsShade") shadeAt = i;
            ASSERT_LT(shadeAt, drawn.size()) << "no shade drawn";
            const engine::Rect shade = drawn[shadeAt].screenRect;
            // The shade may reach past the window's edges but must not stop short of them.
            EXPECT_LE(shade.x, 0.0f);
            EXPECT_LE(shade.y, 0.0f);
            EXPECT_GE(shade.xMax(), static_cast<float>(engine::Screen::width()));
            EXPECT_GE(shade.yMax(), static_cast<float>(engine::Screen::height()));
            std::optional<engine::Rect> panel;
            for (const engine::DrawnItem& item : engine::DrawnQuery::Under(logic.FinshShowResultUI.get()))
                if (item.object->name() == "ResultPanel") panel = item.screenRect;
            ASSERT_TRUE(panel);
            size_t results = 0;
            // The index in the list is the order of drawing, and a later item covers an earlier
            // one. With the shade at 40, a results item at 39 lies under it and one at 41 would
            // show through on top.
            for (size_t i = 0; i < drawn.size(); ++i) {
                const engine::DrawnItem& item = drawn[i];
                bool underResults = false;
                // Climbs from the item's object through its parents, so parts nested at any depth
                // are found. An item without an object skips the climb and is left out.
                for (const engine::Transform* t = item.object ? &item.object->transform() : nullptr; t; t = t->parent())
                    underResults = underResults || &t->gameObject() == logic.FinshShowResultUI.get();
                if (!underResults) continue;
                ++results;
                const std::string& name = item.object->name();
                EXPECT_LT(i, shadeAt) << name << " is drawn over the prompt's shade";
                const engine::Rect r = item.screenRect;
                // The panel itself is among the checked items and passes, because equal edges are
                // allowed.
                EXPECT_GE(r.x, panel->x) << name;
                EXPECT_LE(r.xMax(), panel->xMax()) << name;
                EXPECT_GE(r.y, panel->y) << name;
                EXPECT_LE(r.yMax(), panel->yMax()) << name;
            }
            // Keeps the loop from passing with nothing to check, as it would if the results were
            // not drawn.
            EXPECT_GT(results, 10u);
        }
        engine::Screen::Resize(800, 480);
    }
}
