// The game manager's side of the Android bridge: calls by method name and the callbacks.
#include <limits>

#include "bridge/AndroidCall.h"
#include "bridge/NoticeToast.h"
#include "bridge/OnlineManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/android/Bridge.h"
#include "engine/runtime/Debug.h"

// Passes game requests to the Android host by method name and takes the host's callbacks back as
// messages. The names registered here are the strings by which those callbacks find their
// handlers, so a renamed handler must keep its string. InitView sets the flag that CallBilling
// checks, so it has to run before a purchase can go out. A finished purchase comes back through
// onConsumeFinished, which credits the coins and then raises ConsumeFinished; the video callbacks
// are passed on to their own events.
bool GameManager::RegisterBridgeMessages() {
    OnMessage("billingSupported", &GameManager::billingSupported);
    OnMessage("purchaseFailed", &GameManager::purchaseFailed);
    OnMessage("onConsumeFinished", &GameManager::onConsumeFinished);
    OnMessage("onVideoCompleted", &GameManager::onVideoCompleted);
    OnMessage("onFetchCompleted", &GameManager::onFetchCompleted);
    OnMessage("onVideoStarted", &GameManager::onVideoStarted);
    OnMessage("onNotice", &GameManager::onNotice);
    return true;
}

// Can run more than once: the flag is set only the first time a host is found, but billing is
// requested on every run that finds one.
void GameManager::InitView() {
    offers = engine::android::Bridge::HostServices();
    // A host installed later than this (or none at all, a debug build) leaves the bridge silent
    // for the whole run.
    if (!engine::android::Bridge::HasHost()) {
        // With the flag down, CallBilling returns before it logs or calls anything.
        currentActivity = false;
        return;
    }
    if (!currentActivity) {
        jc = true;
        currentActivity = true;
    }
    CreateBilling();
}

// The host is asked for exactly this spelling; a corrected one would ask for another method.
void GameManager::CreateBilling() { android_call::Call("creatBilling"); }

void GameManager::CallBilling(const std::string& purchaseSku) {
    if (!currentActivity) return;
    engine::Debug::Log("QZCallBilling");
    android_call::Call("callBilling", purchaseSku);
}

void GameManager::DirectToMoreGame() { android_call::Call("internalDirectToMoreGame"); }
void GameManager::DirectToMarket() { android_call::Call("internalDirectToMarket"); }
void GameManager::UnbindService() { android_call::Call("dispose"); }
void GameManager::CallToatst(const std::string& str) { android_call::Call("internalShowTotal", str); }

void GameManager::FlurySend(const std::string& title, const std::string& event1, const std::string& value1) {
    android_call::Call("flurrySendMap", title, event1, value1);
}

void GameManager::StopWaitView() { android_call::Call("internalHideFakeLoading"); }
void GameManager::showFeatureIconView() { android_call::Call("internalShowFeatureIconView"); }
void GameManager::DisableFeatureIconView() { android_call::Call("internalHideFeatureIconView"); }
bool GameManager::IsSignIn() { return android_call::CallBool("isSignIn"); }
void GameManager::SignInOut() { android_call::Call("SignInOut"); }
void GameManager::StartQuickName() { android_call::Call("startQuickGame"); }
void GameManager::InvitePlayer() { android_call::Call("invitePlayers"); }
void GameManager::OpenInviteBox() { android_call::Call("showInvitations"); }
void GameManager::LeaveRoom() {
    android_call::Call("leaveRoom");
    // A match the player left has nothing more to wait for: no time-out may call it off later.
    OnlineManager::ChangeLiveState(OnlineManager::OnlineState::NULL_);
}
void GameManager::DismissDialog() { android_call::Call("dismissDialog"); }
bool GameManager::CanShowPlumeAds() { return android_call::CallBool("canShowPlumeAds"); }
void GameManager::ShowPlumeAds() { android_call::Call("internalShowPlumeAds"); }

void GameManager::showFeatureView() {}
void GameManager::showFeatureView1() {}
void GameManager::DisableFeatureView() {}

void GameManager::IsSHowFullScreen() {
    currentGameCount = currentGameCount + 1;
    if (currentGameCount > 0) currentGameCount = 0; // no full-screen ad is ever due
}

float GameManager::WaitTime() { return 0.0f; }

void GameManager::RefreshCoins() { ConsumeFinished.Invoke(); }

// GOODS_ID and iapCoins are parallel: the index of the matching SKU picks the coin amount. The
// first match ends the search, and an unknown SKU neither changes nor saves the count.
void GameManager::SaveConsumeCoins(const std::string& purchaseSku) {
    for (std::size_t k = 0; k < GOODS_ID.size(); ++k) {
        if (GOODS_ID[k] != purchaseSku) continue;
        // Subtracting from the limit keeps the test itself from overflowing. For a pack of 500 the
        // bound is 2147483147: a count of exactly that still adds up to 2147483647, one more takes
        // the capped branch.
        if (playerConis > std::numeric_limits<int>::max() - iapCoins[k]) {
            // The stored count is an int; a purchase past its range keeps the most it can hold.
            engine::Debug::LogWarning("[bridge] coins at the store's limit after buying '" + purchaseSku + "'");
            playerConis = std::numeric_limits<int>::max();
        } else {
            playerConis = playerConis + iapCoins[k];
        }
        // Both branches reach this save, so a capped count is stored too.
        GameData::SaveConis(playerConis);
        return;
    }
}

void GameManager::billingSupported(std::string) { engine::Debug::Log("QZbillingSupported"); }

void GameManager::purchaseFailed() {}

// Coins are credited and saved first, so listeners of ConsumeFinished read the new count. The
// event is raised even when the SKU matched nothing.
void GameManager::onConsumeFinished(std::string purchaseSku) {
    SaveConsumeCoins(purchaseSku);
    ConsumeFinished.Invoke();
}

void GameManager::onVideoCompleted(std::string text) { onVideoCompletedA.Invoke(text); }
void GameManager::onFetchCompleted() { onFetchCompletedA.Invoke(); }
void GameManager::onVideoStarted() { onVideoStartedA.Invoke(); }

// An empty text shows no toast.
void GameManager::onNotice(std::string text) {
    if (!text.empty()) NoticeToast::Show(text);
}
