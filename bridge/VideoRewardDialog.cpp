#include "bridge/VideoRewardDialog.h"

#include "bridge/VideoAdsControl.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"

VideoRewardDialog::VideoRewardDialog() { OnMessage("VideoRewardOKOnClick", &VideoRewardDialog::VideoRewardOKOnClick); }

void VideoRewardDialog::VideoRewardOKOnClick() {
    // A second OK before the dialog is gone at the end of the frame must not pay again.
    if (closed_) return;
    closed_ = true;
    engine::Destroy(&gameObject());
    engine::GameObject* opener = tempObject.get();
    if (opener && opener->activeInHierarchy()) {
        engine::SendMessage(opener, "VideoRewardOKOnClick");
        return;
    }
    // The button that opened it was switched off or is gone: the watched video is paid all the same.
    engine::Debug::LogWarning("[bridge] reward dialog closed without its video button; paying the reward here");
    if (VideoAdsControl::pendingRewards > 0) VideoAdsControl::PayPendingRewards();
    else VideoAdsControl::SetModalFlags(false);
}
