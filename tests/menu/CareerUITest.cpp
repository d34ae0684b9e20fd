// The career topic screen on the real menu scene and the real store: locks, points and totals
// from the stored progress, the topic buttons, the back button and the slide-in.
#include <array>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "engine/render/Texture.h"
#include "engine/store/Prefs.h"
#include "menu/CareerUI.h"
#include "tests/menu/MainMenuFixture.h"
#include "tests/support/DrawnView.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::GameObject;
using menutest::MainMenuFixture;

namespace {

// One stored result: level counts through all topics, twelve to a topic, so 30 is card 6 of topic
// 2. Grade 0 is the best, and the cases below expect 9, 6 and 3 points for grades 0, 1 and 2.
struct Grade {
    int level, grade;
};

class CareerUITest : public MainMenuFixture {
protected:
    // Opens the topic screen from the main screen with a tap, as a player does.
    CareerUI& OpenTopics() {
        // The tap needs the main screen to be showing, so a test that opens the topics repeatedly
        // must return to the main menu first.
        TapObject("CareerButtonUI");
        EXPECT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE);
        return Screen();
    }
    // Looks the screen up anew on each call. Leaving the topics destroys it, so a reference from
    // an earlier visit must not be used after that.
    static CareerUI& Screen() {
        GameObject* g = GameObject::Find("CareerUI");
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<CareerUI>();
    }
    // Wipes the whole store first, so nothing from an earlier case counts towards the totals. The
    // unlock word is written directly under its key, which lets a case store values such as 9 or
    // -2.
    static void StoreProgress(int topicUnlockWord, const std::vector<Grade>& grades) {
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(GameData::TOPIC_UNLOCK, topicUnlockWord);
        for (const Grade& g : grades) GameData::SaveLevelGrade(g.level, g.grade);
    }
};

class CareerUIDrawnTest : public CareerUITest {
protected:
    // As a fixture member it exists before the test body runs, and so before Boot draws anything.
    testsupport::WatchDrawn watch;
};

}  // namespace

// What the player sees on each topic card: an open topic's points follow the point mark (not a bare
// colon), and a locked topic's lock sits beside its number, not over it.
TEST_F(CareerUIDrawnTest, TopicCardsDrawThePointMarkAndLocksClearOfTheirNumbers) {
    // Topic 1 is open with one grade worth 3 points and topic 0 is open with none, so both show a
    // single digit: mark plus digit makes the two glyphs expected below.
    StoreProgress(1, {{12, 2}});
    Boot();
    OpenTopics();
    world.Step(90);  // past the slide-in
    const auto mark = engine::Textures::TryFind("CareerPointMark");
    ASSERT_NE(mark, nullptr);
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        const std::string n = std::to_string(t + 1);
        std::vector<engine::DrawnItem> glyphs;
        for (const engine::DrawnItem& item : engine::DrawnQuery::Under(GameObject::Find("ShowPoint" + n)))
            if (item.texture) glyphs.push_back(item);
        // The mark must be the leftmost glyph, so the items are put in screen order before
        // glyphs[0] is checked.
        glyphs = testsupport::LeftToRight(glyphs);
        ASSERT_FALSE(glyphs.empty());
        const auto lock = engine::DrawnQuery::Under(GameObject::Find("UnlockFlag" + n));
        if (t <= 1) {
            ASSERT_EQ(glyphs.size(), 2u);
            EXPECT_EQ(glyphs[0].texture, mark);
            EXPECT_TRUE(lock.empty());
        } else {
            for (const engine::DrawnItem& g : glyphs) EXPECT_NE(g.texture, mark);
            ASSERT_EQ(lock.size(), 1u);
            for (const engine::DrawnItem& g : glyphs) {
                const engine::Rect& a = g.screenRect;
                const engine::Rect& b = lock[0].screenRect;
                // Two rectangles overlap only when they do so on both axes. The comparisons are
                // strict, so a glyph ending at x 15 beside a lock starting at x 15 counts as
                // clear.
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                    << "glyph at x " << a.x << " under the lock at x " << b.x;
            }
        }
    }
}

// The four tiles stand in two straight columns, as far from the screen's left as from its right.
TEST_F(CareerUIDrawnTest, TheTopicTilesStandInTwoColumnsInLine) {
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before Boot, so the scene is built for it.
        engine::Screen::Resize(w, h);
        Boot();
        OpenTopics();
        world.Step(90);  // past the slide-in
        std::array<engine::Rect, 4> tiles;
        for (int t = 0; t < 4; ++t) {
            const engine::DrawnItem* tile =
                testsupport::Drawn(GameObject::Find("CareerUIPass" + std::to_string(t + 1) + "Btn"));
            ASSERT_NE(tile, nullptr) << t;
            tiles[t] = tile->screenRect;
        }
        EXPECT_NEAR(tiles[0].x, tiles[2].x, 0.5f) << "the left column";
        EXPECT_NEAR(tiles[1].x, tiles[3].x, 0.5f) << "the right column";
        // Compares the left gap with the right one: on an 800 wide screen, a left tile starting at
        // 100 needs the right tile to end at 700, within a pixel.
        EXPECT_NEAR(tiles[0].x, static_cast<float>(w) - tiles[1].xMax(), 1.0f) << "the margins";
        BackKey();
    }
    // The screen size is global, and other tests work in 800 x 480 coordinates.
    engine::Screen::Resize(800, 480);
}

TEST_F(CareerUITest, TopicsShowTheirPointsOrWhatUnlocksThemFromTheStore) {
    std::vector<Grade> topicZeroBest;
    for (int i = 0; i < 12; ++i) topicZeroBest.push_back({i, 0});
    struct Case {
        const char* name;
        // The index of the last open topic, not a count: 1 opens topics 0 and 1.
        int storedUnlock;
        std::vector<Grade> grades;
        // A leading colon stands for the point mark of an open topic; a locked one shows a bare
        // number that does not depend on the grades.
        std::array<const char*, 4> shown;
        int total;
    };
    // In "second topic open", level 12 with grade 2 gives topic 1 its 3 points and level 3 with
    // grade 1 gives topic 0 its 6, total 9. Locks follow the stored word alone: 108 points leave
    // topic 1 locked. The total still counts grades in locked topics, as the 9 under "unlock
    // negative" shows.
    const Case cases[] = {
        {"fresh install", 0, {}, {":0", "72", "160", "230"}, 0},
        {"topic 0 all best", 0, topicZeroBest, {":108", "72", "160", "230"}, 108},
        {"second topic open", 1, {{12, 2}, {3, 1}}, {":6", ":3", "160", "230"}, 9},
        {"all open", 3, {{0, 0}, {13, 1}, {30, 2}, {47, 0}}, {":9", ":6", ":3", ":9"}, 27},
        // A stored value outside 0..3 is kept to that range.
        {"unlock too large", 9, {{47, 2}}, {":0", ":0", ":0", ":3"}, 3},
        {"unlock negative", -2, {{12, 0}}, {":0", "72", "160", "230"}, 9},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreProgress(c.storedUnlock, c.grades);
        // Going back to the main menu drops the previous case's screen, so the next opening reads
        // the new store.
        Messenger::EnterState(STATE::MAIN_MENU_STATE);
        world.Step(2);
        CareerUI& screen = OpenTopics();
        const int open = std::min(std::max(c.storedUnlock, 0), 3);
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(t);
            const bool unlocked = t <= open;
            EXPECT_EQ(screen.ShowPoint[t]->showNum, c.shown[t]);
            EXPECT_EQ(screen.UnlockFlag[t]->activeSelf(), !unlocked);
            EXPECT_EQ(screen.CareerPassBtn[t]->isEnable, unlocked);
            // The number has two places, one for an open topic and one that leaves room for the
            // lock.
            const engine::Vector3 where = unlocked ? screen.SecondPosition[t] : screen.firstPosition[t];
            EXPECT_EQ(screen.ShowPointObject[t]->transform().localPosition(), where);
        }
        EXPECT_EQ(screen.ShowAllCpointsNum->showNum, std::to_string(c.total));
        EXPECT_EQ(screen.allCpointSum, c.total);
    }
}

TEST_F(CareerUITest, ALockedTopicIgnoresTapsAndAnOpenOneOpensItsFirstLevel) {
    Boot();
    // A nonzero marker: it must survive the tap on the locked topic and become 0 when a topic
    // really opens.
    GameManager::selectLevel = 7;  // left by an earlier race
    GameManager::currentPass = 0;
    CareerUI& screen = OpenTopics();
    world.Step(70);  // the panels have slid in
    TapObject("CareerUIPass2Btn");
    EXPECT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE) << "topic 2 is locked on a fresh install";
    EXPECT_EQ(GameManager::selectLevel, 7);

    GameData::SaveTopicUnlok(1);
    // Saving alone does not update the open screen; entering the state again does.
    Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);  // the entry reads the store again
    EXPECT_TRUE(screen.CareerPassBtn[1]->isEnable);
    // Calls the button's handler directly, so the checks below see the same frame, before the
    // level screen replaces this one.
    engine::SendMessage(&screen.gameObject(), "CareerUIPass2BtnOnClick");
    EXPECT_EQ(GameManager::currentPass, 1);
    EXPECT_EQ(GameManager::selectLevel, 0);
    EXPECT_TRUE(screen.BkLoading->activeSelf()) << "the overlay shows while the level screen is made";
    EXPECT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE) << "the level screen comes a frame later";
    world.Step(2);
    EXPECT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
    world.Step(1);
    EXPECT_EQ(GameObject::Find("CareerUI"), nullptr) << "leaving the topics destroys their screen";
}

TEST_F(CareerUITest, TheBackButtonGoesToTheMainScreenAndOnTheLevelScreenToTheTopics) {
    Boot();
    OpenTopics();
    world.Step(70);
    TapObject("CareerUIPass1Btn");
    world.Step(2);
    ASSERT_EQ(State(), STATE::CAREER_LEVEL_PASS_STATE);
    world.Step(70);
    // The path names the parent because both screens have a back button of this name.
    TapObject("CareerLevel/CareerUIBackButtonUI");
    EXPECT_EQ(State(), STATE::CAREER_TOPIC_PASS_STATE);
    world.Step(70);
    TapObject("CareerUI/CareerUIBackButtonUI");
    EXPECT_EQ(State(), STATE::MAIN_MENU_STATE);
    world.Step(1);
    EXPECT_EQ(GameObject::Find("CareerUI"), nullptr);
    EXPECT_TRUE(Manager().MainUI->activeSelf());
}

// The two rows slide in from opposite sides within a second, and again on every visit.
TEST_F(CareerUITest, TheTopicRowsSlideInOnEveryVisit) {
    Boot();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
        world.Step(1);
        CareerUI& screen = Screen();
        // Tiles 0 and 1 form the top row, which starts left of its place; tiles 2 and 3 form the
        // bottom row, which starts right of it.
        const float top = screen.CareerUIPass[0]->transform().localPosition().x;
        const float bottom = screen.CareerUIPass[2]->transform().localPosition().x;
        EXPECT_LT(top, -0.4f);
        EXPECT_GT(bottom, 0.4f);
        EXPECT_FLOAT_EQ(screen.CareerUIPass[1]->transform().localPosition().x, top);
        EXPECT_FLOAT_EQ(screen.CareerUIPass[3]->transform().localPosition().x, bottom);
        EXPECT_FALSE(screen.BkLoading->activeSelf());
        world.StepSeconds(0.5);
        const float mid = screen.CareerUIPass[0]->transform().localPosition().x;
        EXPECT_GT(mid, top);
        EXPECT_LT(mid, 0.0f);
        // With the half second above this makes 1.1 s, past the end of the slide, so the resting
        // position can be compared exactly.
        world.StepSeconds(0.6);
        for (int t = 0; t < 4; ++t) EXPECT_EQ(screen.CareerUIPass[t]->transform().localPosition(), engine::Vector3(0, 0, 9));
        Messenger::EnterState(STATE::MAIN_MENU_STATE);
        world.Step(1);
        EXPECT_EQ(GameObject::Find("CareerUI"), nullptr);
    }
}
