// A notice over the results, on a host that keeps the RATE button (a phone's Android side): the
// "not available" answer to RATE stands clear of every button, so CONTINUE and RESTART can be
// pressed while it shows.
#include <gtest/gtest.h>

#include <string>

#include "bridge/NoticeToast.h"
#include "core/GameManager.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "tests/race/PlayedRace.h"
#include "tests/support/DrawnView.h"
#include "tests/support/PlayScript.h"
#include "ui/MySingleTouchPointButton.h"

using State = GameScenceState::GameState;

TEST(ResultsNoticeTest, TheRateNoticeStandsClearOfTheResultsButtons) {
    // Two shapes are covered: 800x480 and 1600x960 are both 5:3, one twice the size of the other,
    // while 1920x700 is about 2.74:1. A layout that only fits one shape or one scale fails here.
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1920, 700}, std::pair{1600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        racetest::PlayedRace race(racetest::Quick(GameMode::Mode::NORMAL_MATCH), w, h, false, 0);
        auto owned = std::make_unique<engine::android::ScriptedHost>();
        // The plain pointer has to be taken before the move, because owned is empty once the
        // bridge has the host. It is not used after Bridge::Reset at the end of the pass.
        engine::android::ScriptedHost* host = owned.get();
        engine::android::Bridge::SetHost(std::move(owned));
        GameManager::currentActivity = true;
        ASSERT_TRUE(race.ToPlay());
        race.world().Step(10);
        race.logic()->FinshRace();
        race.world().Step(5);
        // The results state is set directly instead of waiting for the race to reach it. The steps
        // after it let the results be drawn before their rectangles are read.
        GameScenceState::SetCurrentState(State::GAME_SHOW_FINISH_RESULT_STATE);
        race.world().Step(5);
        const engine::Transform* rate = race.logic()->FinshShowResultUI->transform().Find("RateButtonUI");
        ASSERT_TRUE(rate);
        const engine::DrawnItem* drawn = testsupport::Drawn(&rate->gameObject());
        ASSERT_TRUE(drawn) << "no RATE button on this host";
        const engine::Vector2 at = drawn->screenRect.center();
        // The touch aims at the middle of RATE as drawn at this size, cut to whole pixels, and
        // lifts three frames later. Counting from frameCount() + 1 keeps the press from falling on
        // a frame already past.
        testsupport::PlayScriptFrom(engine::Time::frameCount() + 1, "0 touch 0 " + std::to_string(static_cast<int>(at.x)) +
                                                                        " " + std::to_string(static_cast<int>(at.y)) + "\n3 lift 0\n");
        for (int i = 0; i < 30 && host->CallsTo("internalDirectToMarket").empty(); ++i) race.world().Step(1);
        ASSERT_FALSE(host->CallsTo("internalDirectToMarket").empty()) << "RATE did not ask the store";
        // A phone without a store says so, as the desktop host does.
        host->SendCallback("GameManager", "onNotice", "Not available on this device");
        race.world().Step(3);
        ASSERT_EQ(NoticeToast::Current(), "Not available on this device");
        const engine::GameObject* notice = engine::GameObject::Find(NoticeToast::OBJECT_NAME);
        ASSERT_TRUE(notice);
        const auto shown = engine::DrawnQuery::Under(notice);
        // Without this an undrawn notice would pass, since the loop over its parts would check
        // nothing.
        ASSERT_FALSE(shown.empty());
        for (const engine::DrawnItem& part : shown) {
            EXPECT_GE(part.screenRect.y, 0.0f);
            EXPECT_LE(part.screenRect.yMax(), static_cast<float>(h));
            for (const MySingleTouchPointButton* button : {race.logic()->CanGoContinueBtn.get(), race.logic()->ReStartBtn.get()}) {
                const engine::DrawnItem* b = testsupport::Drawn(&button->gameObject());
                ASSERT_TRUE(b);
                EXPECT_FALSE(part.screenRect.Overlaps(b->screenRect)) << part.object->name() << " covers " << button->gameObject().name();
            }
            EXPECT_FALSE(part.screenRect.Overlaps(drawn->screenRect)) << "covers RATE";
        }
        race.world().StepSeconds(4.0);
        EXPECT_EQ(NoticeToast::Current(), "");
        // Input, the bridge and currentActivity are static and outlive the race, so they are put
        // back before the next size starts.
        engine::Input::Reset();
        engine::android::Bridge::Reset();
        GameManager::currentActivity = false;
    }
}
