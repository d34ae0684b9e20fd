#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <memory>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/CONSTS.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/Messenger.h"
#include "core/SceneNames.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "menu/ExQuickRaceScrollView.h"
#include "menu/QuickRaceModeSelect.h"
#include "menu/QuickRaceUI.h"
#include "race/CarGameLogic.h"
#include "tests/support/DrawnView.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MySingleTouchPointButton.h"

namespace {

using engine::GameObject;
using engine::ScreenImage;
using engine::Vector2;
using Mode = GameMode::Mode;
using View = ExQuickRaceScrollView;

// Career progress as the store keeps it: topics 0..complete-1 finished (last level unlocked and
// graded), `unlocked` the highest unlocked topic.
void SetProgress(int complete, int unlocked) {
    for (int t = 0; t < complete; ++t) {
        GameData::SaveLevelUnlock(t, CONSTS::EVERY_PASS_LEVEL_COUNT - 1);
        GameData::SaveLevelGrade(t * CONSTS::EVERY_PASS_LEVEL_COUNT + 11, 1);
    }
    GameData::SaveTopicUnlok(unlocked);
}

TEST(QuickRaceUnlock, CareerProgressOpensTheTracks) {
    testsupport::HeadlessWorld world;
    struct Case {
        int complete;
        int unlocked;
        int count;
    } cases[] = {{0, 0, 1}, {1, 1, 3}, {2, 2, 5}, {3, 3, 7}, {4, 3, 9}};
    for (const Case& c : cases) {
        engine::Prefs::DeleteAll();
        SetProgress(c.complete, c.unlocked);
        EXPECT_EQ(View::UnlockCount(), c.count) << c.complete;
    }
    // Topic 3's last level unlocked but not graded: track 4 stays locked.
    engine::Prefs::DeleteAll();
    SetProgress(3, 3);
    GameData::SaveLevelUnlock(3, CONSTS::EVERY_PASS_LEVEL_COUNT - 1);
    EXPECT_EQ(View::UnlockCount(), 7);
    GameData::SaveLevelGrade(47, 0);
    EXPECT_EQ(View::UnlockCount(), 9);
    // A stored topic beyond the career never opens more than the first four tracks.
    engine::Prefs::DeleteAll();
    GameData::SaveTopicUnlok(12);
    EXPECT_EQ(View::UnlockCount(), 7);
    GameData::SaveTopicUnlok(-3);
    EXPECT_EQ(View::UnlockCount(), 1);
}

TEST(QuickRaceWrap, ListPositionsWrapToItems) {
    struct Case {
        float value;
        int item;
    } cases[] = {{0, 0}, {3.4f, 3}, {10, 0}, {-1, 9}, {23, 3}, {9.6f, 0}, {-0.4f, 0}, {2.5f, 2}, {3.5f, 4}, {-12, 8}};
    for (const Case& c : cases) EXPECT_EQ(View::WrapIndex(c.value, 10), c.item) << c.value;
}

// The "QuickRaceUI" template created in the booted menu scene, driven by test fingers.
class QuickRaceTest : public ::testing::Test {
protected:
    QuickRaceTest() {
        engine::Screen::SetSize(800, 480);
        RegisterContent();
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Boot"));
        world.Step(2);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
        auto f = std::make_unique<uitest::Fingers>();
        fingers = f.get();
        engine::Input::SetBackend(std::move(f));
        Messenger::currentSate = STATE::QUICK_RACE_STATE;
    }

    void Open() {
        root = engine::Instantiate("QuickRaceUI");
        ASSERT_NE(root, nullptr);
        ui = root->GetComponent<QuickRaceUI>();
        view = ui->ExQuickRaceScript.get();
        modes = ui->QuickRaceModeSelectScript.get();
        go = ui->QuickRaceGoButton.get();
        ASSERT_TRUE(view && modes && go);
        world.Step(2);
    }
    void Tap(Vector2 p, int settle = 20) {
        fingers->Down(0, p);
        world.Step();
        fingers->Lift(0, p);
        world.Step(settle);  // buttons send their click 0.2 s after the release
    }
    Vector2 CentreOf(const GameObject& o) const { return o.GetComponent<ScreenImage>()->GetScreenRect().center(); }
    void TapButton(const std::string& name) {
        GameObject* b = GameObject::Find(name);
        ASSERT_NE(b, nullptr) << name;
        Tap(CentreOf(*b));
    }
    // Rests the list on item k; the list selects it on its next step, as after a drag.
    void RestOn(int k) {
        view->DisablePress();
        view->SetSelectIndex(k);
        view->isSelect = false;
        world.Step();
        ASSERT_EQ(view->pressIndex, k);
    }
    // Drags the list vertically by `items` item pitches (up is positive) and lets it settle.
    void DragList(float items) {
        const Vector2 start{560, 240};
        const Vector2 end = start + Vector2(0, items * view->pixel.height);
        fingers->Down(0, start);
        world.Step();
        for (int k = 1; k <= 20; ++k) {
            fingers->Move(0, start + (end - start) * (static_cast<float>(k) / 20.0f));
            world.Step();
        }
        world.Step(10);  // held still, so the release throws nothing
        fingers->Lift(0, end);
        world.Step(60);
    }
    std::set<int> DrawnItems() const {
        std::set<int> drawn;
        for (int k = 0; k < View::ITEM_COUNT; ++k)
            if (view->ScrollViewItems[k]->activeInHierarchy()) drawn.insert(k);
        return drawn;
    }

    testsupport::HeadlessWorld world;
    uitest::Fingers* fingers = nullptr;
    GameObject* root = nullptr;
    QuickRaceUI* ui = nullptr;
    View* view = nullptr;
    QuickRaceModeSelect* modes = nullptr;
    MySingleTouchPointButton* go = nullptr;
};

class QuickRaceDrawnTest : public QuickRaceTest {
protected:
    testsupport::WatchDrawn watch;
    // The drawn picture of `name`, sampled in its body clear of the label and the gloss.
    static engine::Color BodyColour(const std::string& name) {
        for (const engine::DrawnItem& item : engine::DrawnQuery::Under(GameObject::Find(name)))
            if (item.object.get() == GameObject::Find(name) && item.texture)
                return item.texture->GetPixel(item.texture->width() / 5, item.texture->height() * 3 / 10);
        ADD_FAILURE() << name << " is not drawn";
        return {};
    }
};

// The logo of the main screen stays out of sight behind the screen instead of showing through
// between the mode panel and the track cards; only the chosen mode is drawn warm (selected).
TEST_F(QuickRaceDrawnTest, TheLogoIsHiddenAndOnlyTheChosenModeLooksSelected) {
    Open();
    world.Step(30);
    const auto& drawn = engine::DrawnQuery::Last();
    const GameObject* logo = GameObject::Find("GameLogo");
    ASSERT_NE(logo, nullptr);
    auto at = std::find_if(drawn.begin(), drawn.end(), [&](const engine::DrawnItem& i) { return i.object.get() == logo; });
    if (at != drawn.end()) {
        const engine::Rect l = at->screenRect;
        const bool covered = std::any_of(std::next(at), drawn.end(), [&](const engine::DrawnItem& i) {
            const engine::Rect& r = i.screenRect;
            return i.screenLayer() && r.x <= l.x && r.y <= l.y && r.x + r.width >= l.x + l.width &&
                   r.y + r.height >= l.y + l.height;
        });
        EXPECT_TRUE(covered) << "the logo shows through the quick-race screen";
    }
    const engine::Color chosen = BodyColour("ModeItem0");
    EXPECT_GT(chosen.r, chosen.b + 0.2f) << "the chosen mode is drawn warm";
    for (const char* plain : {"ModeItem1", "QuickRaceRandomButtonUI"}) {
        SCOPED_TRACE(plain);
        const engine::Color c = BodyColour(plain);
        EXPECT_LT(c.r, c.b) << "drawn like the chosen mode";
    }
}

// The modes and RANDOM stand in the mode panel's body, below its "MODE" band and clear of each other.
TEST_F(QuickRaceDrawnTest, TheModesSitBelowThePanelsBand) {
    Open();
    world.Step(2);
    auto drawnRect = [](const std::string& name) -> std::optional<engine::DrawnItem> {
        const GameObject* o = GameObject::Find(name);
        for (const engine::DrawnItem& item : engine::DrawnQuery::Under(o))
            if (item.object.get() == o) return item;
        return std::nullopt;
    };
    const auto panel = drawnRect("QuickRacePanel");
    ASSERT_TRUE(panel);
    const auto band = testsupport::PanelBandBottom(*panel);
    ASSERT_TRUE(band);
    std::optional<engine::Rect> above;
    for (const char* name : {"ModeItem0", "ModeItem1", "ModeItem2", "ModeItem3", "QuickRaceRandomButtonUI"}) {
        SCOPED_TRACE(name);
        const auto item = drawnRect(name);
        ASSERT_TRUE(item);
        const engine::Rect r = item->screenRect;
        EXPECT_LT(r.yMax(), *band) << "runs into the band";
        EXPECT_GT(r.y, panel->screenRect.y);
        if (above) {
            EXPECT_LT(r.yMax(), above->y) << "touches the item above";
        }
        above = r;
    }
}

// Whatever item the list rests on, the four around it stay whole inside the screen: the two
// places out at the screen's top and bottom are not cut.
TEST_F(QuickRaceDrawnTest, TheItemsTwoPlacesFromTheCentreStayWholeOnTheScreen) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::Resize(w, h);
        Open();
        for (int rest : {0, 3, 6, 9}) {
            SCOPED_TRACE("resting on " + std::to_string(rest));
            RestOn(rest);
            world.Step();
            int parts = 0;
            for (int k = 0; k < View::ITEM_COUNT; ++k)
                for (const GameObject* part : {view->ScrollViewItemBk[k].get(), view->ScrollViewItemColum[k].get(),
                                               view->LockFlag[k].get()}) {
                    const engine::DrawnItem* item = testsupport::Drawn(part);
                    if (!item) continue;
                    ++parts;
                    const engine::Rect& r = item->screenRect;
                    EXPECT_GE(r.y, 0.0f) << part->name();
                    EXPECT_LE(r.yMax(), static_cast<float>(h)) << part->name();
                    EXPECT_GE(r.x, 0.0f) << part->name();
                    EXPECT_LE(r.xMax(), static_cast<float>(w)) << part->name();
                }
            EXPECT_GE(parts, 10) << "five items, each with its box and picture";
        }
        engine::Destroy(root);
        world.Step();
    }
    engine::Screen::Resize(800, 480);
}

TEST_F(QuickRaceTest, AFreshInstallOffersTrackZeroBothWays) {
    Open();
    EXPECT_EQ(view->GetSelectIndex(), 0);
    EXPECT_TRUE(go->getEnable()) << "the list selected its start item";
    EXPECT_TRUE(view->unLockTips->activeInHierarchy());
    // Around item 0: 8, 9, 0, 1, 2 are drawn; the locked ones darkened under their lock marks.
    EXPECT_EQ(DrawnItems(), (std::set<int>{8, 9, 0, 1, 2}));
    for (int k : {8, 9, 0, 1, 2}) {
        SCOPED_TRACE(k);
        const bool locked = k > 1;
        EXPECT_EQ(view->LockFlag[k]->activeInHierarchy(), locked);
        const float g = view->ScrollViewItemColum[k]->GetComponent<ScreenImage>()->color.r;
        EXPECT_FLOAT_EQ(g, locked ? View::LOCKED_GREY : View::NORMAL_GREY);
    }
    struct Case {
        int item;
        bool enabled;
    } cases[] = {{1, true}, {2, false}, {9, false}, {0, true}};
    for (const Case& c : cases) {
        RestOn(c.item);
        EXPECT_EQ(go->getEnable(), c.enabled) << c.item;
    }
}

TEST_F(QuickRaceTest, DraggingTheListSelectsTheTrackItRestsOn) {
    Open();
    struct Case {
        float items;
        int rest;
        bool go;
    } cases[] = {{+1, 1, true}, {+1, 2, false}, {-2, 0, true}, {-1, 9, false}, {+0.4f, 9, false}, {+0.6f, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        DragList(c.items);
        EXPECT_EQ(view->GetSelectIndex(), c.rest);
        EXPECT_EQ(view->pressIndex, c.rest);
        EXPECT_EQ(go->getEnable(), c.go);
        EXPECT_NEAR(view->smoothValue, view->currentValue, 0.05f) << "the list came to rest";
    }
    // While the finger holds the list, Go stays as it was; the release deselects.
    const Vector2 p{560, 240};
    fingers->Down(0, p);
    world.Step(3);
    EXPECT_TRUE(go->getEnable());
    fingers->Lift(0, p);
    world.Step();
    EXPECT_FALSE(go->getEnable()) << "deselected at the release";
    world.Step(30);
    EXPECT_TRUE(go->getEnable()) << "selected again as the list settles on item 0";
}

TEST_F(QuickRaceTest, TheListDrawsFiveItemsAlongADiagonalAndWraps) {
    Open();
    // Centred on item 0: full size, one item up and right per step, smaller away from the centre.
    const auto& colum0 = *view->ScrollViewItemColum[0];
    EXPECT_EQ(colum0.GetComponent<ScreenImage>()->pixelInset, view->allPixelInSet[2]);
    EXPECT_EQ(view->ScrollViewItems[0]->transform().localPosition(), engine::Vector3(0, 0, -4));
    const engine::Vector3 p1 = view->ScrollViewItems[9]->transform().localPosition();
    const float h = view->imgRect.height / (480.0f * 0.6f);
    EXPECT_NEAR(p1.x, 0.3f * h, 1e-5f);
    EXPECT_NEAR(p1.y, 0.6f * h, 1e-5f);
    const float s = 1.0f - 0.8f * h;
    EXPECT_NEAR(view->ScrollViewItemColum[9]->GetComponent<ScreenImage>()->pixelInset.width, 170.0f * s, 1e-3f);
    EXPECT_NEAR(view->ScrollViewItems[1]->transform().localPosition().y, -0.6f * h, 1e-5f);
    // Depth: the centre item in front of its neighbours.
    EXPECT_GT(colum0.transform().position().z, view->ScrollViewItemColum[1]->transform().position().z);

    view->SetSelectIndex(9);
    world.Step();
    EXPECT_EQ(DrawnItems(), (std::set<int>{7, 8, 9, 0, 1}));
    view->SetSelectIndex(12);
    world.Step();
    EXPECT_EQ(view->GetSelectIndex(), 2);
    EXPECT_EQ(DrawnItems(), (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(QuickRaceTest, AllTopicsCompleteOpenEveryTrackAndHideTheHint) {
    SetProgress(4, 3);
    Open();
    EXPECT_FALSE(view->unLockTips->activeInHierarchy());
    RestOn(9);
    EXPECT_TRUE(go->getEnable());
    EXPECT_FALSE(view->LockFlag[9]->activeInHierarchy());
}

TEST_F(QuickRaceTest, ATapChoosesTheMode) {
    Open();
    EXPECT_EQ(modes->selectID, 0);
    Tap(CentreOf(*modes->ModeItem[3]), 1);
    EXPECT_EQ(modes->selectID, 3);
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(modes->ModeItem[m]->GetComponent<ScreenImage>()->texture,
                  m == 3 ? modes->activeTexture : modes->normalTexture);
    // A release outside the pressed item changes nothing.
    const Vector2 p = CentreOf(*modes->ModeItem[1]);
    fingers->Down(0, p);
    world.Step();
    fingers->Move(0, p + Vector2(200, 0));
    world.Step();
    fingers->Lift(0, p + Vector2(200, 0));
    world.Step();
    EXPECT_EQ(modes->selectID, 3);
}

TEST_F(QuickRaceTest, GoHandsTheChoiceToTheShop) {
    SetProgress(3, 3);
    Open();
    Tap(CentreOf(*modes->ModeItem[2]), 1);
    RestOn(7);
    ASSERT_TRUE(go->getEnable());
    GameManager::ModeType = GameManager::MODETYPE::CAREER;
    TapButton("QuickRaceGoButtonUI");
    EXPECT_EQ(GameMode::GetGameMode(), Mode::KONCKOUT_MATCH);
    EXPECT_EQ(GameManager::trackNum, 3);
    EXPECT_EQ(GameManager::isReversalTrack, 1);
    EXPECT_EQ(GameManager::raceScence, "TrackFour");
    EXPECT_EQ(GameManager::ModeType, GameManager::MODETYPE::QUICKRACE);
    EXPECT_EQ(GameManager::nextLoadScence, "Shop");
    EXPECT_EQ(GameManager::inShopType, 1);
    world.Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Shop");
}

TEST_F(QuickRaceTest, AGoThatArrivesOnALockedItemIsIgnored) {
    GameManager::nextLoadScence.clear();
    Open();
    RestOn(1);
    view->SetSelectIndex(4);  // the list moved on while the click was under way
    ui->QuickRaceGoButtonUIOnClick();
    EXPECT_TRUE(GameManager::nextLoadScence.empty());
    world.Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
}

TEST_F(QuickRaceTest, RandomRollsTheModeAndEndsOnAnUnlockedTrack) {
    SetProgress(2, 2);  // items 0..5
    GameManager::nextLoadScence.clear();
    Open();
    TapButton("QuickRaceRandomButtonUI");
    // The click itself came 0.2 s after the release; the roll started then.
    ASSERT_TRUE(view->isRollState);
    EXPECT_FALSE(go->getEnable());
    const float listEnd = view->startRollTime + view->rollTime;
    EXPECT_GE(view->rollTime, 1.8f);
    EXPECT_LE(view->rollTime, 2.8f);
    EXPECT_NEAR(modes->randomEndTime, listEnd - 0.2f, 1e-4f);
    ui->QuickRaceGoButtonUIOnClick();  // a click sent before the roll began
    EXPECT_TRUE(GameManager::nextLoadScence.empty()) << "no race during a roll";
    std::set<int> seenModes;
    float lastModeChange = 0, listStopped = 0;
    int lastMode = modes->selectID;
    // Taps on the modes are ignored while the roll runs.
    fingers->Down(0, CentreOf(*modes->ModeItem[3]));
    for (int f = 0; f < 60 * 4 && (view->isRollState || modes->isRandoming); ++f) {
        if (f == 1) fingers->Lift(0, CentreOf(*modes->ModeItem[3]));
        world.Step();
        seenModes.insert(modes->selectID);
        if (modes->selectID != lastMode) lastModeChange = engine::Time::time();
        lastMode = modes->selectID;
        if (view->isRollState) {
            EXPECT_FALSE(go->getEnable());
        } else if (listStopped == 0) {
            listStopped = engine::Time::time();
        }
    }
    EXPECT_FALSE(view->isRollState);
    EXPECT_FALSE(modes->isRandoming);
    EXPECT_GT(seenModes.size(), 1u) << "the mode flicked through several values";
    EXPECT_LE(lastModeChange, listEnd - 0.2f + 0.02f);
    EXPECT_GE(listStopped, listEnd);
    EXPECT_LE(view->GetSelectIndex(), 5) << "the roll ends on an unlocked track";
    EXPECT_TRUE(go->getEnable());
    EXPECT_EQ(view->pressIndex, view->GetSelectIndex());
    // The rolled item counts as selected: the next grab of the list deselects it at the release.
    const Vector2 p{560, 240};
    fingers->Down(0, p);
    world.Step(2);
    fingers->Lift(0, p);
    world.Step();
    EXPECT_FALSE(go->getEnable());
}

TEST_F(QuickRaceTest, AnUnknownModeRacesANormalRace) {
    Open();
    modes->selectID = 7;
    TapButton("QuickRaceGoButtonUI");
    EXPECT_EQ(GameMode::GetGameMode(), Mode::NORMAL_MATCH);
    EXPECT_EQ(GameManager::nextLoadScence, "Shop");
}

TEST_F(QuickRaceTest, BackReturnsToTheMainMenuState) {
    Open();
    TapButton("QuickRaceBackButtonUI");
    EXPECT_EQ(Messenger::GetCurrentState(), STATE::MAIN_MENU_STATE);
}

// From the screen to the loaded track: the quick race picked here goes through the shop (whose
// continue runs GoRaceIng) and the loader to its track, driven in the chosen direction.
TEST_F(QuickRaceTest, FromTheScreenToTheLoadedTrack) {
    SetProgress(1, 1);  // items 0..3
    Open();
    Tap(CentreOf(*modes->ModeItem[1]), 1);  // time trial
    DragList(3);                             // track 1, reversed
    ASSERT_TRUE(go->getEnable());
    TapButton("QuickRaceGoButtonUI");
    world.Step(3);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Shop");

    GameManager::GoRaceIng();
    engine::SceneManager::LoadScene(Scenes::kLoader);
    world.Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "TrackTwo");
    EXPECT_EQ(GameManager::nextLoadScence, "TrackTwo");
    EXPECT_EQ(GameManager::isReversalTrack, 1);
    EXPECT_EQ(GameMode::GetGameMode(), Mode::TIME_TRIAL);
    EXPECT_EQ(GameManager::numPlayers, 1) << "a time trial is run alone";
    EXPECT_GE(GameManager::raceLapCount, 2);
    EXPECT_LE(GameManager::raceLapCount, 4);
    CarGameLogic* logic = GameObject::FindObjectOfType<CarGameLogic>();
    ASSERT_NE(logic, nullptr);
    world.Step(10);
    ASSERT_TRUE(GameManager::AllPlayer[0].carObject) << "the player's car was spawned";
}

// The difficulty follows the player's car: an upgraded top speed of 240 km/h races computer cars
// of difficulty 4, and the knockout field is spawned on the chosen track.
TEST_F(QuickRaceTest, AKnockoutWithAnUpgradedCarGetsItsDifficultyAndField) {
    GameData::SaveCarUpdateLevel(0, 0, 4);
    Open();
    Tap(CentreOf(*modes->ModeItem[2]), 1);
    DragList(+1);  // track 0 reversed
    ASSERT_EQ(view->GetSelectIndex(), 1);
    TapButton("QuickRaceGoButtonUI");
    world.Step(3);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Shop");
    GameManager::GoRaceIng();
    engine::SceneManager::LoadScene(Scenes::kLoader);
    world.Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "TrackOne");
    EXPECT_EQ(GameManager::isReversalTrack, 1);
    EXPECT_EQ(GameMode::GetGameMode(), Mode::KONCKOUT_MATCH);
    EXPECT_EQ(GameManager::currentSelectLevel, 4);
    EXPECT_EQ(GameManager::currentPass, 1);
    ASSERT_GE(GameManager::numPlayers, 4);
    ASSERT_LE(GameManager::numPlayers, 6);
    world.Step(10);
    for (int slot = 0; slot < GameManager::numPlayers; ++slot)
        EXPECT_TRUE(GameManager::AllPlayer[slot].carObject) << "slot " << slot << " on the grid";
}

TEST_F(QuickRaceTest, TheDirectRaceSkipsTheShop) {
    Open();
    RestOn(1);
    ui->QuickRaceNormalButtonUIOnClick();
    EXPECT_EQ(GameManager::nextLoadScence, "TrackOne");
    EXPECT_EQ(GameManager::numPlayers, 6);
    EXPECT_EQ(GameManager::isReversalTrack, 1);
    world.Step(4);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "TrackOne");
}

}  // namespace

// A random roll started while the list runs on after a flick, or while a finger still holds it,
// ends on the track it rolled and stays there; Go goes to that track.
class QuickRaceRollTest : public QuickRaceTest {
protected:
    void RollDuring(bool keepHolding) {
        SetProgress(2, 2);  // items 0..5
        Open();
        const Vector2 start{560, 120};
        fingers->Down(0, start);
        world.Step();
        for (int k = 1; k <= 5; ++k) {
            fingers->Move(0, start + Vector2(0, 40.0f * k));
            world.Step();
        }
        const Vector2 finger = start + Vector2(0, 200);
        if (!keepHolding) {
            fingers->Lift(0, finger);
            world.Step();
            ASSERT_GT(std::fabs(view->velocity), 2.0f) << "the list runs on";
        }
        ui->QuickRaceRandomButtonUIOnClick();
        for (int f = 0; f < 60 * 4 && view->isRollState; ++f) world.Step();
        ASSERT_FALSE(view->isRollState);
        const int rolled = view->pressIndex;
        EXPECT_LE(rolled, 5);
        if (keepHolding) {
            fingers->Move(0, finger + Vector2(0, -150));
            world.Step();
            fingers->Lift(0, finger + Vector2(0, -150));
        }
        world.Step(120);
        EXPECT_EQ(view->GetSelectIndex(), rolled);
        EXPECT_EQ(View::WrapIndex(view->smoothValue, 10), rolled);
        EXPECT_TRUE(go->getEnable());
        GameManager::nextLoadScence.clear();
        ui->QuickRaceGoButtonUIOnClick();
        EXPECT_EQ(GameManager::nextLoadScence, "Shop");
        EXPECT_EQ(GameManager::trackNum * 2 + GameManager::isReversalTrack, rolled);
    }
};

TEST_F(QuickRaceRollTest, ARollStartedDuringAFlickKeepsItsPick) { RollDuring(false); }
TEST_F(QuickRaceRollTest, ARollStartedDuringAHoldKeepsItsPick) { RollDuring(true); }

// A bad stored value is read for every drawn item in every frame; it is reported once.
TEST_F(QuickRaceTest, ABadStoredTopicIsReportedOnce) {
    GameData::SaveTopicUnlok(12);
    testing::internal::CaptureStderr();
    Open();
    world.Step(100);
    const std::string log = testing::internal::GetCapturedStderr();
    size_t count = 0;
    for (size_t at = log.find("stored topic unlock 12"); at != std::string::npos;
         at = log.find("stored topic unlock 12", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << log.substr(0, 400);
}
