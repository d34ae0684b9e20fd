// The rewarded-video button and its two dialogs: the waiting dialog's timers, the reward paid once
// per watched video, the poll of the Android side, and the modal flags each dialog holds.
#include <algorithm>

#include "tests/bridge/VideoAdsTestSupport.h"

using namespace videotest;

TEST_F(VideoFixture, WithoutAnAndroidSideTheWaitingDialogClosesAfterSixSeconds) {
    Open(500);
    EXPECT_EQ(Icon(), video->TextureStates[1]);
    TapButton();
    GameObject* waiting = Dialog("VideoOnTheWayDialog");
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(ModalFlags());
    const float opened = Time::time();
    while (Dialog("VideoOnTheWayDialog") && Time::time() - opened < 10.0f) u.Step();
    EXPECT_NEAR(Time::time() - opened, 6.0f, 0.1f);
    EXPECT_TRUE(NoModalFlag());
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 500);
    // A second tap opens it again.
    TapButton();
    EXPECT_NE(Dialog("VideoOnTheWayDialog"), nullptr);
}

TEST_F(VideoFixture, TheWaitingDialogPlaysTheVideoWhenItBecomesReady) {
    ScriptedHost& android = InstallHost();
    Open(0);
    TapButton();
    ASSERT_NE(Dialog("VideoOnTheWayDialog"), nullptr);
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"Video/Click/No"}));
    const float opened = Time::time();
    android.AnswerWith("canShowPlumeAds", [opened](const auto&) {
        return ScriptedHost::Value{Time::time() - opened >= 3.5f};
    });
    while (Dialog("VideoOnTheWayDialog") && Time::time() - opened < 10.0f) u.Step();
    const float closedAfter = Time::time() - opened;
    EXPECT_GT(closedAfter, 3.5f);
    EXPECT_LT(closedAfter, 4.6f);  // the once-a-second test after the video came
    EXPECT_EQ(CallsTo("internalShowPlumeAds"), 1);
    EXPECT_TRUE(NoModalFlag());
}

TEST_F(VideoFixture, TheRewardIsPaidOncePerWatchedVideo) {
    ScriptedHost& android = InstallHost();
    Open(250);
    android.SendCallback("GameManager", "onVideoCompleted", "done");
    u.Step();
    GameObject* reward = Dialog("VideoRewardDialog");
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(ModalFlags());
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"Video/Require/OK"}));
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 250);  // not before OK

    // OK pressed on the dialog's own button.
    GameObject* ok = FindDeep(reward->transform(), "VideoRewardOK");
    ASSERT_NE(ok, nullptr);
    u.fingers->Down(0, Centre(ok));
    u.Step();
    u.fingers->Lift(0, Centre(ok));
    u.Step(15);
    EXPECT_EQ(Dialog("VideoRewardDialog"), nullptr);
    EXPECT_EQ(GM::playerConis, 1250);
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 1250);
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(NoModalFlag());

    // A stray OK without a watched video pays nothing.
    SendMessage(button_, "VideoRewardOKOnClick");
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 1250);
    EXPECT_EQ(refreshed, 1);

    // The next video pays again, once, even when OK arrives twice before the dialog is gone.
    android.SendCallback("GameManager", "onVideoCompleted", "done");
    u.Step();
    reward = Dialog("VideoRewardDialog");
    ASSERT_NE(reward, nullptr);
    SendMessage(reward, "VideoRewardOKOnClick");
    SendMessage(reward, "VideoRewardOKOnClick");
    u.Step();
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 2250);
    EXPECT_EQ(refreshed, 2);
    EXPECT_TRUE(NoModalFlag());
}

TEST_F(VideoFixture, TwoVideosReportedBeforeOKArePaidTogetherInOneDialog) {
    ScriptedHost& android = InstallHost();
    Open(0);
    android.SendCallback("GameManager", "onVideoCompleted", "a");
    android.SendCallback("GameManager", "onVideoCompleted", "b");
    u.Step();
    EXPECT_EQ(GameObject::FindObjectsOfType<VideoRewardDialog>().size(), 1u);
    EXPECT_EQ(VideoAdsControl::pendingRewards, 2);
    SendMessage(Dialog("VideoRewardDialog"), "VideoRewardOKOnClick");
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 2000);
    EXPECT_TRUE(NoModalFlag());
}

TEST_F(VideoFixture, AVideoCompletedWhileTheButtonIsOffPaysNothing) {
    ScriptedHost& android = InstallHost();
    Open(100);
    button_->SetActive(false);
    android.SendCallback("GameManager", "onVideoCompleted", "done");
    u.Step(30);
    EXPECT_EQ(Dialog("VideoRewardDialog"), nullptr);
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 100);
    EXPECT_TRUE(NoModalFlag());
    EXPECT_EQ(GM::onVideoCompletedA.count(), 0);
}

TEST_F(VideoFixture, TheButtonAsksEveryTwoSecondsUntilAVideoIsReady) {
    ScriptedHost& android = InstallHost();
    Open(0);
    EXPECT_EQ(Icon(), video->TextureStates[1]);
    u.world.StepSeconds(10.0);
    const int asked = CallsTo("canShowPlumeAds");
    EXPECT_GE(asked, 4);
    EXPECT_LE(asked, 6);
    android.Answer("canShowPlumeAds", true);
    u.world.StepSeconds(2.1);
    EXPECT_EQ(Icon(), video->TextureStates[0]);
    EXPECT_FALSE(video->isCheck);
    android.Clear();
    u.world.StepSeconds(10.0);
    EXPECT_EQ(CallsTo("canShowPlumeAds"), 0);  // no more asking once a video is ready
}

TEST_F(VideoFixture, ATapWithAVideoReadyPlaysIt) {
    ScriptedHost& android = InstallHost();
    android.Answer("canShowPlumeAds", true);
    Open(0);
    EXPECT_EQ(Icon(), video->TextureStates[0]);
    TapButton();
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"Video/Click/Yes"}));
    EXPECT_EQ(CallsTo("internalShowPlumeAds"), 1);
    EXPECT_EQ(Dialog("VideoOnTheWayDialog"), nullptr);
    EXPECT_TRUE(NoModalFlag());
}

TEST_F(VideoFixture, DialogsClosingAfterTheirButtonWasSwitchedOffStillPayAndUnfreeze) {
    ScriptedHost& android = InstallHost();
    Open(0);
    // The waiting dialog closes itself while the page no longer shows the button.
    TapButton();
    ASSERT_NE(Dialog("VideoOnTheWayDialog"), nullptr);
    button_->SetActive(false);
    u.world.StepSeconds(6.5);
    EXPECT_EQ(Dialog("VideoOnTheWayDialog"), nullptr);
    EXPECT_TRUE(NoModalFlag());

    // A watched video is paid once even when its OK comes after the button was switched off.
    button_->SetActive(true);
    android.SendCallback("GameManager", "onVideoCompleted", "done");
    u.Step();
    GameObject* reward = Dialog("VideoRewardDialog");
    ASSERT_NE(reward, nullptr);
    button_->SetActive(false);
    SendMessage(reward, "VideoRewardOKOnClick");
    SendMessage(reward, "VideoRewardOKOnClick");
    u.Step();
    EXPECT_EQ(Prefs::GetInt(GameData::PLAYER_CONIS, -1), 1000);
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(NoModalFlag());
}
