#include <gtest/gtest.h>

#include "content/UiContent.h"
#include "content/raceui/RaceUiContent.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

namespace {

engine::GameObject* FindDeep(engine::Transform& t, std::string_view name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (engine::Transform* child : t.children())
        if (engine::GameObject* found = FindDeep(*child, name)) return found;
    return nullptr;
}

TEST(ResultsContentTest, BuildersGiveTheControllerEveryScreenObjectAndTexture) {
    testsupport::HeadlessWorld world;
    RegisterUiContent();
    RegisterRaceUiContent();
    engine::GameObject& root = engine::GameObject::Create("CarGameLogic");
    root.SetActive(false);
    CarGameLogic& logic = root.AddComponent<CarGameLogic>();
    engine::GameObject& ui = engine::GameObject::Create("RaceUI");
    {
        engine::BuildScope scope;
        BuildRaceResultUi(logic, &ui);
        BuildPauseUi(logic, &ui);
    }
    ASSERT_TRUE(logic.FinshUI && logic.FinshShowResultUI && logic.PauseUI && logic.OptionsUI);
    EXPECT_FALSE(logic.FinshUI->activeSelf());
    EXPECT_FALSE(logic.FinshShowResultUI->activeSelf());
    EXPECT_FALSE(logic.PauseUI->activeSelf());
    ASSERT_EQ(logic.ShowResultObject.size(), 5u);
    ASSERT_EQ(logic.ShowResultObjectNum.size(), 5u);
    ASSERT_EQ(logic.ShowResultTexture.size(), 11u);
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
        engine::GameObject* button = FindDeep(ui.transform(), name);
        ASSERT_NE(button, nullptr) << name;
        auto* touch = button->GetComponent<MySingleTouchPointButton>();
        ASSERT_NE(touch, nullptr) << name;
        EXPECT_EQ(touch->ReciveMessage.get(), &root) << name;
    }
}

}  // namespace
