// Buttons that are switched off and on again after a resize of the window keep the size of the
// new layout, on the real level screen with scripted touches and the render layer's draw query.
#include <optional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/DrawnQuery.h"
#include "menu/CareerLevel.h"
#include "tests/menu/MainMenuFixture.h"
#include "tests/support/DrawnView.h"
#include "ui/MySingleTouchPointButton.h"

using engine::GameObject;
using menutest::MainMenuFixture;

namespace {

class ResizedMenuButtonsTest : public MainMenuFixture {
protected:
    void TearDown() override { engine::Screen::Resize(800, 480); }

    static std::optional<engine::Rect> Drawn(const GameObject* o) {
        for (const engine::DrawnItem& item : engine::DrawnQuery::Under(o))
            if (item.object.get() == o && item.texture) return item.screenRect;
        return std::nullopt;
    }
    // Drags the carousel by `dx` pixels in small steps, holds still and lets go.
    void DragCards(float y, float fromX, float dx) {
        std::string s = "1 touch 0 " + std::to_string(fromX) + " " + std::to_string(y) + "\n";
        for (int i = 1; i <= 10; ++i)
            s += std::to_string(1 + i) + " touch 0 " + std::to_string(fromX + dx * i / 10.0f) + " " + std::to_string(y) + "\n";
        s += "30 lift 0\n";
        Play(s);
        world.Step(60);
    }

    testsupport::WatchDrawn watch;
};

}  // namespace

TEST_F(ResizedMenuButtonsTest, GoKeepsTheNewSizeAfterALockedCardDisabledIt) {
    engine::Screen::Resize(800, 480);
    Boot();
    Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
    GameManager::currentPass = 0;
    GameManager::selectLevel = 0;
    Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
    world.StepSeconds(1.1);
    auto* screen = GameObject::Find("CareerLevel")->GetComponent<CareerLevel>();
    GameObject* go = &screen->CareerGoGameBtn->gameObject();
    const auto small = Drawn(go);
    ASSERT_TRUE(small);

    engine::Screen::Resize(1600, 960);
    world.Step(2);
    const auto large = Drawn(go);
    ASSERT_TRUE(large);
    EXPECT_FLOAT_EQ(large->width, small->width * 2.0f);
    EXPECT_FLOAT_EQ(large->height, small->height * 2.0f);

    // To the locked second card (Go switches off) and back to the first (on again).
    const float pitch = 600.0f;  // a card at 1600 px wide
    DragCards(480.0f, 1100.0f, -pitch);
    ASSERT_EQ(GameManager::selectLevel, 1);
    EXPECT_FALSE(screen->CareerGoGameBtn->isEnable);
    DragCards(480.0f, 500.0f, +pitch);
    ASSERT_EQ(GameManager::selectLevel, 0);
    ASSERT_TRUE(screen->CareerGoGameBtn->isEnable);
    const auto again = Drawn(go);
    ASSERT_TRUE(again);
    EXPECT_FLOAT_EQ(again->width, large->width);
    EXPECT_FLOAT_EQ(again->height, large->height);
    EXPECT_FLOAT_EQ(again->x, large->x);
    EXPECT_FLOAT_EQ(again->y, large->y);
}
