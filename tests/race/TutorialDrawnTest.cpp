// The first-race tutorial on the desktop: each drawn tip names a key, and pressing that key is
// what moves the tutorial on.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "race/TutorialSelect.h"
#include "race/TutorialsControl.h"
#include "race/UserControlInput.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/PlayScript.h"

using Step = TutorialsControl::TutorialState;

namespace {

// The tip the interface camera draws now, as its banner's text.
std::string DrawnTip(const engine::GameObject* tutorial, const engine::Camera* cam) {
    for (const auto& item : engine::DrawnQuery::By(cam)) {
        if (!item.object) continue;
        // Climbs from the drawn object through its parents, so an item counts only when the
        // tutorial object is the item itself or one of its ancestors.
        for (const engine::Transform* t = &item.object->transform(); t; t = t->parent())
            if (&t->gameObject() == tutorial) {
                // A tutorial item without a TutorialSelect, such as a touch ring, ends the climb
                // and the search moves on to the next drawn item.
                if (auto* select = item.object->GetComponent<TutorialSelect>())
                    return TutorialSelect::kTipTexts[static_cast<size_t>(select->index)];
                break;
            }
    }
    // With no banner drawn the text is empty, so the search for the expected word fails in the
    // caller.
    return "";
}

}  // namespace

TEST(TutorialDrawnTest, DesktopTipsNameTheKeysThatMoveThemOn) {
    racetest::PlayedRace race(racetest::Quick(GameMode::Mode::TIME_TRIAL), 800, 480, false, 0);
    ASSERT_TRUE(race.ToPlay());
    race.world().StepSeconds(3.0);
    CarGameLogic* logic = race.logic();
    ASSERT_TRUE(logic->TutorialsObject) << "the first race in the tilt scheme shows the tutorial";
    auto* tutorial = logic->TutorialsObject->GetComponent<TutorialsControl>();
    ASSERT_TRUE(tutorial);
    struct Case {
        Step step;
        const char* word;  // what the tip must say
        const char* key;   // the key it names
        Step next;
    };
    // Each row's next step is the step of the row after it, so the rows must stay in the
    // tutorial's own order.
    const Case cases[] = {
        {Step::SHOW_TITL_TIPS, "LEFT", "LeftArrow", Step::SHOW_CONTROL_TIPS_LEFT},
        {Step::SHOW_CONTROL_TIPS_LEFT, "DOWN", "DownArrow", Step::SHOW_CONTROL_TIPS_RIGHT},
        {Step::SHOW_CONTROL_TIPS_RIGHT, "SPACE", "Space", Step::SHOW_DRIF_TIPS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // A key pressed before detection is armed would not count. The wait ends after 300 frames
        // at most, so a tutorial that never arms cannot hang the test.
        for (int i = 0; i < 300 && !tutorial->startDetect; ++i) race.world().Step(1);
        ASSERT_EQ(tutorial->currentState, c.step);
        race.world().StepSeconds(0.5);
        const std::string tip = DrawnTip(&tutorial->gameObject(), race.uiCamera());
        EXPECT_NE(tip.find(c.word), std::string::npos) << tip;
        // The search is case-sensitive, hence both spellings of tilt and touch.
        for (const char* phoneWord : {"Titl", "tilt", "Tilt", "device", "Touch", "touch"})
            EXPECT_EQ(tip.find(phoneWord), std::string::npos) << tip;
        // Script frames count from the next frame: for the first row LeftArrow goes down at 0 and
        // up at 30, and the 40 steps below cover both.
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1,
                                    std::string("0 key ") + c.key + " down\n30 key " + c.key + " up\n");
        race.world().Step(40);
        EXPECT_EQ(tutorial->currentState, c.next);
        engine::Input::Reset();
    }
}

TEST(TutorialDrawnTest, TouchRipplesShowOnlyWhereTouchesBrakeAndBoost) {
    struct Case {
        bool desktopKeys;
        bool ripplesDrawn;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.desktopKeys ? "desktop" : "touch screen");
        UserControlInput::desktopKeys = c.desktopKeys;
        {
            // The race lives in this inner block, so it is gone before desktopKeys is set back to
            // true.
            racetest::PlayedRace race(racetest::Quick(GameMode::Mode::TIME_TRIAL), 800, 480, false, 0);
            ASSERT_TRUE(race.ToPlay());
            race.world().StepSeconds(3.0);
            ASSERT_TRUE(race.logic()->TutorialsObject);
            auto* tutorial = race.logic()->TutorialsObject->GetComponent<TutorialsControl>();
            ASSERT_TRUE(tutorial);
            for (Step step : {Step::SHOW_CONTROL_TIPS_LEFT, Step::SHOW_CONTROL_TIPS_RIGHT}) {
                tutorial->SetCurrentState(step);
                // The three rings start a third of a second apart, so after 0.8 s the last one,
                // due at about 0.67 s, has started too.
                race.world().StepSeconds(0.8);
                const auto& rings = step == Step::SHOW_CONTROL_TIPS_LEFT ? tutorial->LeftTouchAnim : tutorial->RightTouchAnim;
                ASSERT_EQ(rings.size(), 3u);
                size_t drawn = 0;
                // Adds up the draws of all three rings, because the check below asks only whether
                // anything was drawn, not how much.
                for (const auto& ring : rings) drawn += engine::DrawnQuery::Under(ring.get()).size();
                EXPECT_EQ(drawn > 0, c.ripplesDrawn) << static_cast<int>(step);
            }
        }
        UserControlInput::desktopKeys = true;
    }
}
