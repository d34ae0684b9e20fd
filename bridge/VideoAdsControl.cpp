/*
 * Runs the video button and pays for watched videos. UpdateVideoButton sets the icon and decides
 * whether Update keeps polling for a video. A click either plays one or opens the waiting dialog;
 * a completed video adds to pendingRewards and opens the reward dialog. Both dialogs get this
 * object through InitParent and send their OK back to it by message, which forgets the dialog. The
 * modal flags go up before a dialog is made and come down when it is answered.
 */
#include "bridge/VideoAdsControl.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "bridge/BuyCoinsTips.h"
#include "bridge/VideoOnTheWayDialog.h"
#include "bridge/VideoRewardDialog.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "shop/CashItemSrollView.h"
#include "ui/MySingleTouchPointButton.h"

using GM = GameManager;

VideoAdsControl::VideoAdsControl() {
    OnMessage("VideoAdsControlOnClick", &VideoAdsControl::VideoAdsControlOnClick);
    OnMessage("VideoRewardOKOnClick", &VideoAdsControl::VideoRewardOKOnClick);
    OnMessage("VideoOnTheWayOKOnClick", &VideoAdsControl::VideoOnTheWayOKOnClick);
}

// Static, so a dialog whose button is switched off or gone can still clear the flags.
void VideoAdsControl::SetModalFlags(bool raised) {
    BuyCoinsTips::SetShopDialogState(raised);
    MySingleTouchPointButton::isDialogState = raised;
    CashItemSrollView::isDialogState = raised;
}

void VideoAdsControl::OnEnable() {
    GM::onVideoCompletedA.Add(this, &VideoAdsControl::onVideoCompleted);
    GM::onFetchCompletedA.Add(this, &VideoAdsControl::onFetchCompleted);
    GM::onVideoStartedA.Add(this, &VideoAdsControl::onVideoStarted);
    // On the first enable the refresh is left to Start, which clears isFirst; later enables
    // refresh here, since videos may have come or gone while the button was unsubscribed.
    if (!isFirst) UpdateVideoButton();
}

void VideoAdsControl::OnDisable() {
    GM::onVideoCompletedA.Remove(this);
    GM::onFetchCompletedA.Remove(this);
    GM::onVideoStartedA.Remove(this);
}

void VideoAdsControl::Start() {
    isFirst = false;
    UpdateVideoButton();
}

void VideoAdsControl::Update() {
    if (!isCheck) return;
    const float now = engine::Time::time();
    // The deadline moves before the question is asked: a poll at game time 10 puts the next one
    // after 12. A ready video stops the polling until UpdateVideoButton finds none again.
    if (time < now) {
        // Asked at most every 2 s until a video is ready.
        time = now + 2.0f;
        if (GM::CanShowPlumeAds()) {
            isCheck = false;
            UpdateVideoButton();
        }
    }
}

void VideoAdsControl::SetIcon(size_t state) {
    engine::GameObject* icon = IconTexture.get();
    auto* img = icon ? icon->GetComponent<engine::ScreenImage>() : nullptr;
    if (!img) return;
    // A state without an entry in TextureStates clears the texture instead of reading past the
    // end.
    img->texture = state < TextureStates.size() ? TextureStates[state] : nullptr;
}

void VideoAdsControl::UpdateVideoButton() {
    if (GM::CanShowPlumeAds()) {
        SetIcon(0);
        isCheck = false;
    } else {
        isCheck = true;
        SetIcon(1);
    }
}

void VideoAdsControl::VideoAdsControlOnClick() {
    if (GM::CanShowPlumeAds()) {
        GM::FlurySend("Video", "Click", "Yes");
        GM::ShowPlumeAds();
    } else {
        GM::FlurySend("Video", "Click", "No");
        OpenVideoOnTheWayDialog();
    }
    // Checked again after the click, so the icon is current and polling resumes if no video is
    // ready now.
    UpdateVideoButton();
}

void VideoAdsControl::onVideoCompleted(std::string) {
    // Counted before the dialog opens, because a dialog that cannot be made pays on the spot from
    // this count.
    ++pendingRewards;
    OpenVideoRewardDialog();
    UpdateVideoButton();
}

void VideoAdsControl::onFetchCompleted() { UpdateVideoButton(); }
void VideoAdsControl::onVideoStarted() { UpdateVideoButton(); }

void VideoAdsControl::OpenVideoRewardDialog() {
    if (rewardDialog_) {
        // One dialog pays for every video watched while it is open.
        engine::Debug::Log("[bridge] reward dialog already open; " + std::to_string(pendingRewards) + " videos to pay");
        return;
    }
    SetModalFlags(true);
    engine::GameObject* dialog = engine::Instantiate("VideoRewardDialog");
    auto* reward = dialog ? dialog->GetComponent<VideoRewardDialog>() : nullptr;
    if (!reward) {
        engine::Debug::LogWarning("[bridge] no reward dialog to show; the video reward is paid at once");
        if (dialog) engine::Destroy(dialog);
        // Goes the same way as a real OK, so the payment also clears the modal flags raised above.
        VideoRewardOKOnClick();
        return;
    }
    reward->InitParent(&gameObject());
    rewardDialog_ = dialog;
    GM::FlurySend("Video", "Require", "OK");
}

void VideoAdsControl::OpenVideoOnTheWayDialog() {
    if (waitingDialog_) return;  // one waiting dialog at a time
    SetModalFlags(true);
    engine::GameObject* dialog = engine::Instantiate("VideoOnTheWayDialog");
    auto* waiting = dialog ? dialog->GetComponent<VideoOnTheWayDialog>() : nullptr;
    if (!waiting) {
        engine::Debug::LogWarning("[bridge] no waiting dialog to show");
        if (dialog) engine::Destroy(dialog);
        SetModalFlags(false);
        return;
    }
    waiting->InitParent(&gameObject());
    waitingDialog_ = dialog;
}

void VideoAdsControl::VideoRewardOKOnClick() {
    // Forgotten first, so the next watched video can open a dialog of its own.
    rewardDialog_.reset();
    if (pendingRewards <= 0) {
        engine::Debug::LogWarning("[bridge] video reward asked for without a watched video; nothing paid");
        return;
    }
    PayPendingRewards();
}

void VideoAdsControl::PayPendingRewards() {
    // Summed in 64 bits so the total cannot wrap before it is compared with the limit. With 500
    // coins and 2 unpaid videos the result is 2500; 2147483000 plus 1000 passes the int maximum
    // and is held at 2147483647.
    const std::int64_t coins = static_cast<std::int64_t>(GM::playerConis) +
                               static_cast<std::int64_t>(VIDEO_REWARD) * std::max(pendingRewards, 0);
    // Zeroed as soon as the sum is taken, so the same videos cannot be paid by another call.
    pendingRewards = 0;
    if (coins > std::numeric_limits<int>::max()) {
        engine::Debug::LogWarning("[bridge] coins at the store's limit after a video reward");
        GM::playerConis = std::numeric_limits<int>::max();
    } else {
        GM::playerConis = static_cast<int>(coins);
    }
    GameData::SaveConis(GM::playerConis);
    GM::RefreshCoins();
    SetModalFlags(false);
}

bool VideoAdsControl::AnswerOpenDialog() {
    // The reward first: its OK pays the watched video, which must not be lost to the back key.
    if (engine::GameObject* reward = rewardDialog_.get()) {
        // Sent to the dialog, not handled here: the dialog closes itself once and then passes the
        // same message to its opener, which pays.
        engine::SendMessage(reward, "VideoRewardOKOnClick");
        return true;
    }
    if (engine::GameObject* waiting = waitingDialog_.get()) {
        engine::SendMessage(waiting, "VideoOnTheWayOKOnClick");
        return true;
    }
    return false;
}

// Reached however the waiting dialog closes, by OK, timeout or a video turning up, as long as this
// button is active; when a video turned up, the flags are cleared before it is played.
void VideoAdsControl::VideoOnTheWayOKOnClick() {
    waitingDialog_.reset();
    SetModalFlags(false);
}
