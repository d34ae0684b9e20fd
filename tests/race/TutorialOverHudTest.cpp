// The first race's tutorial tips stand clear of the HUD numbers the player races by, as content
// builds them and as the cameras draw them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/TutorialsControl.h"
#include "tests/race/PlayedRace.h"

using Mode = GameMode::Mode;
using Step = TutorialsControl::TutorialState;

namespace {

// Collects the screen rectangles of the items drawn under the object. A null root gives an empty
// list, and items without width or height are dropped, so a non-empty result means that something
// with an area was drawn.
std::vector<engine::Rect> DrawnRects(const engine::GameObject* root) {
    std::vector<engine::Rect> rects;
    if (!root) return rects;
    for (const auto& item : engine::DrawnQuery::Under(root))
        if (item.screenRect.width > 0.0f && item.screenRect.height > 0.0f) rects.push_back(item.screenRect);
    return rects;
}

}  // namespace

TEST(TutorialOverHudTest, TipsLeaveTheLapTimesAndTheSurvivalDistanceInView) {
    struct Case {
        Mode mode;
        const char* what;
    };
    const Case cases[] = {{Mode::TIME_TRIAL, "lap time"}, {Mode::SURVIVAL_MATCH, "distance"}};
    for (const Case& c : cases) {
        // Both sizes have the proportions 5 to 3, so only the scale changes here; other
        // proportions are the next test's matter.
        for (const auto& size : {std::pair{800, 480}, std::pair{1600, 960}}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size.first));
            racetest::PlayedRace race(racetest::Quick(c.mode), size.first, size.second, false, 0);
            ASSERT_TRUE(race.ToPlay());
            race.world().StepSeconds(3.0);
            CarGameLogic* logic = race.logic();
            ASSERT_TRUE(logic->TutorialsObject) << "the first race in the tilt scheme shows the tutorial";
            auto* tutorial = logic->TutorialsObject->GetComponent<TutorialsControl>();
            ASSERT_TRUE(tutorial);
            // Each mode has its own number to keep in view: the first lap time in the time trial,
            // the distance in the survival match.
            const GameInUIShowNum* number =
                c.mode == Mode::TIME_TRIAL ? logic->LapShowTimes[0].get() : logic->DistanceShowNum.get();
            ASSERT_TRUE(number);
            // Every tip that has a banner, in turn.
            for (Step step : {Step::SHOW_TITL_TIPS, Step::SHOW_CONTROL_TIPS_LEFT, Step::SHOW_CONTROL_TIPS_RIGHT,
                              Step::SHOW_DRIF_TIPS, Step::SHOW_OPTIONS_TIPS}) {
                SCOPED_TRACE(static_cast<int>(step));
                // Setting the step directly skips the action that the tip waits for. The same race
                // serves all five steps, so each tip is entered from the one before it, and the
                // frames stepped next let the change take effect before the rectangles are read.
                tutorial->SetCurrentState(step);
                race.world().Step(2);
                const auto tips = DrawnRects(&tutorial->gameObject());
                const auto glyphs = DrawnRects(&number->gameObject());
                // Both lists must hold something: with either one empty the loops below would
                // compare nothing and the test would pass.
                ASSERT_FALSE(tips.empty()) << "no tip drawn";
                ASSERT_FALSE(glyphs.empty()) << "the " << c.what << " is not drawn";
                for (const auto& tip : tips)
                    for (const auto& glyph : glyphs)
                        EXPECT_FALSE(tip.Overlaps(glyph))
                            << "the tip at (" << tip.x << ", " << tip.y << ", " << tip.width << " x " << tip.height
                            << ") covers the " << c.what << " at (" << glyph.x << ", " << glyph.y << ")";
            }
        }
    }
}

// The tip banner keeps its shape in a window of any proportions, and stays clear of the HUD's
// lap, place and clock.
TEST(TutorialOverHudTest, TheBannerKeepsItsShapeInAnyWindow) {
    // The second window is limited by its height and the square one by its width, so each side
    // gets to decide the scale.
    for (const auto& size : {std::pair{800, 480}, std::pair{1920, 700}, std::pair{900, 900}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        racetest::PlayedRace race(racetest::Quick(Mode::NORMAL_MATCH), size.first, size.second, false, 0);
        ASSERT_TRUE(race.ToPlay());
        race.world().StepSeconds(3.0);
        CarGameLogic* logic = race.logic();
        ASSERT_TRUE(logic->TutorialsObject);
        auto* tutorial = logic->TutorialsObject->GetComponent<TutorialsControl>();
        tutorial->SetCurrentState(Step::SHOW_DRIF_TIPS);
        race.world().Step(2);
        // Only the drift tip's own object is searched, and its banner must be the single thing
        // drawn there.
        const auto tips = DrawnRects(tutorial->DrifObject.get());
        ASSERT_EQ(tips.size(), 1u);
        // The smaller ratio wins. For 1920x700 it is min(2.4, 1.458) = 1.458, a banner about 72.9
        // pixels high; for 900x900 it is min(1.125, 1.875) = 1.125, about 56.3 pixels high.
        const float s = std::min(size.first / 800.0f, size.second / 480.0f);
        EXPECT_NEAR(tips[0].width / tips[0].height, 400.0f / 50.0f, 0.1f);
        EXPECT_NEAR(tips[0].height, 50.0f * s, 1.0f);
        for (const GameInUIShowNum* number : {logic->LapShow.get(), logic->PositionShow.get(), logic->TimeShow.get()})
            for (const auto& glyph : DrawnRects(&number->gameObject())) EXPECT_FALSE(tips[0].Overlaps(glyph));
    }
}
