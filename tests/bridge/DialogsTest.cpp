// The prompt dialogs from their templates on the real loop: the rating prompt answers the race,
// the buy-coins prompt answers the shop, and the sign-in icon follows the sign-in state.
#include "bridge/FiveStarTips.h"
#include "bridge/OnlineManager.h"
#include "bridge/OnlineStateControl.h"
#include "bridge/VideoOnTheWayDialog.h"
#include "bridge/VideoRewardDialog.h"
#include "shop/CardUI.h"
#include "shop/CashUI.h"
#include "tests/bridge/VideoAdsTestSupport.h"
#include "ui/DailogButton.h"

using namespace videotest;

namespace {

// Records the handlers a dialog sends to the race controller or the shop root.
class Recorder : public Behaviour {
public:
    // Each handler is registered under the same string it later pushes into calls, so a test can
    // compare both the order and the number of answers with a plain list of names.
    Recorder() {
        OnMessage("FiveStarRateOnClick", &Recorder::Rate);
        OnMessage("FiveStarLaterOnClick", &Recorder::Later);
        OnMessage("CoinsTipsBuyOnClick", &Recorder::Buy);
        OnMessage("CoinsTipsNoOnClick", &Recorder::No);
    }
    void Rate() { calls.push_back("FiveStarRateOnClick"); }
    void Later() { calls.push_back("FiveStarLaterOnClick"); }
    void Buy() { calls.push_back("CoinsTipsBuyOnClick"); }
    void No() { calls.push_back("CoinsTipsNoOnClick"); }
    std::vector<std::string> calls;
};

class DialogsTest : public VideoFixture {
protected:
    // A tap needs frames between its parts: finger 0 goes down on the button's centre, one step
    // lets the button see it, and 15 steps after the lift let the answer and any closing play out.
    // The ASSERT returns from Press alone, so after a missing button the calling test still runs
    // on to its own checks.
    void Press(GameObject* dialog, const char* button) {
        GameObject* b = FindDeep(dialog->transform(), button);
        ASSERT_NE(b, nullptr) << button;
        u.fingers->Down(0, Centre(b));
        u.Step();
        u.fingers->Lift(0, Centre(b));
        u.Step(15);
    }
};

}  // namespace

TEST_F(DialogsTest, EveryDialogTemplateCarriesItsBehaviourAndButtons) {
    struct Case {
        // hasBehaviour is a plain function pointer, so the lambdas in the table can capture
        // nothing. Each one asks for a different component type, which a name in the table could
        // not express.
        const char* name;
        std::vector<const char*> buttons;
        bool (*hasBehaviour)(GameObject&);
    } cases[] = {
        {"BuyCoinsTips", {"CoinsTipsBuy", "CoinsTipsNo"}, [](GameObject& g) { return g.GetComponent<BuyCoinsTips>() != nullptr; }},
        {"VideoRewardDialog", {"VideoRewardOK"}, [](GameObject& g) { return g.GetComponent<VideoRewardDialog>() != nullptr; }},
        {"VideoOnTheWayDialog", {"VideoOnTheWayOK"}, [](GameObject& g) { return g.GetComponent<VideoOnTheWayDialog>() != nullptr; }},
        {"FiveStarTips", {"FiveStarRate", "FiveStarLater"}, [](GameObject& g) { return g.GetComponent<FiveStarTips>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Instantiate(c.name);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(c.hasBehaviour(*root));
        for (const char* name : c.buttons) {
            GameObject* b = FindDeep(root->transform(), name);
            ASSERT_NE(b, nullptr) << name;
            auto* button = b->GetComponent<DailogButton>();  // works while the other buttons are locked
            ASSERT_NE(button, nullptr) << name;
            // The button must report to the root of its own instance. A target left on another
            // copy would send the answer to the wrong dialog.
            EXPECT_EQ(button->ReciveMessage.get(), root) << name;
            EXPECT_TRUE(b->GetComponent<ScreenImage>()->texture) << name;
        }
        // Each dialog is removed before the next template is tried, so the cases do not pile up in
        // the scene.
        Destroy(root);
    }
    // The two pages and the textures are looked up by name without building anything, which is
    // enough to catch a missing registration.
    for (const char* page : {"CardUI", "CashUI"}) EXPECT_TRUE(Templates::IsRegistered(page)) << page;
    for (const char* texture : {"VideoAdsReady", "VideoAdsWaiting", "OnlineLogIn", "OnlineLogOut", "CardIcon9", "CashPack5"})
        EXPECT_TRUE(Textures::TryFind(texture)) << texture;
}

// The race is found by its tag, not its name, so a Recorder on an object tagged CarGameLogic
// stands in for the real controller. It closes nothing, which keeps the prompt around for a second
// answer.
TEST_F(DialogsTest, TheRatingPromptAnswersTheRaceOncePerShowing) {
    GameObject& race = GameObject::Create("RaceLogic");
    race.SetTag("CarGameLogic");
    auto& logic = race.AddComponent<Recorder>();
    MySingleTouchPointButton::isDialogState = true;  // the race locks its own buttons while it asks
    GameObject* prompt = Instantiate("FiveStarTips");
    ASSERT_NE(prompt, nullptr);
    u.Step();
    Press(prompt, "FiveStarRate");
    // Sending the message directly skips the finger and the button. The second answer differs from
    // the first, yet it must not reach the race: one showing gives one answer, whichever came
    // first.
    SendMessage(prompt, "FiveStarLaterOnClick");  // a second answer before the race closes it
    EXPECT_EQ(logic.calls, (std::vector<std::string>{"FiveStarRateOnClick"}));
}

// An answer that finds no race is not used up. The first press reaches nobody and leaves the
// prompt open, so the later message still counts as the first answer and is delivered.
TEST_F(DialogsTest, TheRatingPromptWithoutARaceDoesNothing) {
    GameObject* prompt = Instantiate("FiveStarTips");
    u.Step();
    Press(prompt, "FiveStarLater");
    EXPECT_NE(GameObject::Find("FiveStarTips"), nullptr);  // nobody asked it to close
    // A race that appears later still gets the answer.
    GameObject& race = GameObject::Create("RaceLogic");
    race.SetTag("CarGameLogic");
    auto& logic = race.AddComponent<Recorder>();
    SendMessage(prompt, "FiveStarLaterOnClick");
    EXPECT_EQ(logic.calls, (std::vector<std::string>{"FiveStarLaterOnClick"}));
}

// This prompt closes itself, unlike the rating prompt, which waits for the race to close it. Each
// case covers a real press first and then two direct messages within one frame.
TEST_F(DialogsTest, TheBuyCoinsPromptClosesAndAnswersTheShop) {
    struct Case {
        const char* button;
        const char* handler;
    } cases[] = {{"CoinsTipsBuy", "CoinsTipsBuyOnClick"}, {"CoinsTipsNo", "CoinsTipsNoOnClick"}};
    GameObject& shop = GameObject::Create("ShopUI");
    auto& recorder = shop.AddComponent<Recorder>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The recorder outlives the cases, so its list is emptied to let the counts below start
        // from zero.
        recorder.calls.clear();
        GameObject* prompt = Instantiate("BuyCoinsTips");
        u.Step();
        Press(prompt, c.button);
        // Press has already run 15 frames after the lift, so the prompt has had time to disappear.
        EXPECT_EQ(GameObject::Find("BuyCoinsTips"), nullptr);
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{c.handler}));
        // Answered twice in one frame, before the prompt is gone: the shop hears it once.
        prompt = Instantiate("BuyCoinsTips");
        u.Step();
        // No frame runs between the two messages, so the prompt object is still there to receive
        // the second one.
        SendMessage(prompt, c.handler);
        SendMessage(prompt, c.handler);
        u.Step();
        EXPECT_EQ(GameObject::Find("BuyCoinsTips"), nullptr);
        // Two entries in total: one from the press above and one from the pair of messages. A
        // third would mean that the repeated answer got through.
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{c.handler, c.handler}));
    }
}

// No ShopUI object exists here, so nobody else can clear the locks. The prompt has to release all
// three flags itself, or the card page would stay locked after it closes.
TEST_F(DialogsTest, TheCardPagesPromptClearsItsFlagsWhenNoShopAnswers) {
    GameData::SaveConis(100);
    GameData::SaveShowTutorials(1);
    GameObject* page = Instantiate("CardUI");
    u.Step();
    SendMessage(page, "CardItemOnClick", 1);  // 5000 coins needed
    ASSERT_TRUE(page->GetComponent<CardUI>()->BuyCoinsTipsObject);
    EXPECT_TRUE(BuyCoinsTips::ShopDialogState() && MySingleTouchPointButton::isDialogState &&
                CardItemSrollView::isDialogState);
    Press(GameObject::Find("BuyCoinsTips"), "CoinsTipsNo");
    EXPECT_EQ(GameObject::Find("BuyCoinsTips"), nullptr);
    EXPECT_FALSE(BuyCoinsTips::ShopDialogState());
    EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
    EXPECT_FALSE(CardItemSrollView::isDialogState);
}

TEST_F(DialogsTest, TheSignInIconFollowsASignInReportedByTheAndroidSide) {
    // The host goes in before Open, so that start-up can find an Android side to talk to.
    ScriptedHost& android = InstallHost();
    Open(0);
    GameObject::Create("OnlineManager").AddComponent<OnlineManager>();
    GameObject& icon = GameObject::Create("LogButtonUI");
    icon.transform().SetLocalScale({0, 0, 1});
    icon.AddComponent<ScreenImage>();
    auto& control = icon.AddComponent<OnlineStateControl>();
    // The control is built by hand here, so its two textures and its target object are set before
    // the first UpdateState reads them.
    control.TexttureLogIn = Textures::TryFind("OnlineLogIn");
    control.TextureLogOut = Textures::TryFind("OnlineLogOut");
    control.LogTextture = icon;
    control.UpdateState();
    // isSignIn has no scripted answer yet and reads as false, so the icon offers signing in.
    EXPECT_EQ(icon.GetComponent<ScreenImage>()->texture, control.TexttureLogIn);
    android.Answer("isSignIn", true);
    android.SendCallback("OnlineManager", "onConnected", "");
    // The callback from the Android side takes effect when the loop next runs, hence the step
    // before the check.
    u.Step();
    EXPECT_EQ(icon.GetComponent<ScreenImage>()->texture, control.TextureLogOut);
    // The button signs out through the Android side and shows the state it then reports.
    android.Answer("isSignIn", false);
    SendMessage(&icon, "LogButtonUIOnClick");
    EXPECT_EQ(CallsTo("SignInOut"), 1);
    // No frame runs after the message, so the handler itself must ask for the new state and change
    // the texture.
    EXPECT_EQ(icon.GetComponent<ScreenImage>()->texture, control.TexttureLogIn);
    icon.SetActive(false);
    // Switching the icon off must drop its subscription. The event is static and would otherwise
    // keep a handler for an object that may be gone.
    EXPECT_EQ(OnlineManager::onConnecteda.count(), 0);
    OnlineManager::onConnecteda.Clear();
}

// Here a shop does exist, but its Recorder only notes the answer. That separates the two duties:
// the prompt releases the card list, while the shop's flag stays set until the shop clears it.
TEST_F(DialogsTest, EitherAnswerToTheCardPagesPromptLetsTheCardListRunAgain) {
    GameObject& shop = GameObject::Create("ShopUI");
    auto& recorder = shop.AddComponent<Recorder>();
    GameData::SaveShowTutorials(1);
    struct Case {
        const char* button;
        const char* handler;
    } cases[] = {{"CoinsTipsBuy", "CoinsTipsBuyOnClick"}, {"CoinsTipsNo", "CoinsTipsNoOnClick"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        recorder.calls.clear();
        GameData::SaveConis(100);
        GameObject* page = Instantiate("CardUI");
        u.Step();
        SendMessage(page, "CardItemOnClick", 2);
        ASSERT_TRUE(CardItemSrollView::isDialogState);
        Press(GameObject::Find("BuyCoinsTips"), c.button);
        EXPECT_FALSE(CardItemSrollView::isDialogState);
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{c.handler}));
        // The shop's own flags are the shop's to clear.
        EXPECT_TRUE(BuyCoinsTips::ShopDialogState());
        // The recorder clears no flags, so the test does it by hand. They are static and would
        // leak into the next case.
        BuyCoinsTips::SetShopDialogState(false);
        MySingleTouchPointButton::isDialogState = false;
        Destroy(page);
        // The step completes the removal, so the next case starts with a single card page.
        u.Step();
    }
}
