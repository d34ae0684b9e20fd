#include "bridge/VideoOnTheWayDialog.h"

#include "bridge/NoticeToast.h"
#include "bridge/VideoAdsControl.h"
#include "core/GameManager.h"
#include "engine/runtime/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Time.h"

VideoOnTheWayDialog::VideoOnTheWayDialog() {
    OnMessage("VideoOnTheWayOKOnClick", &VideoOnTheWayDialog::VideoOnTheWayOKOnClick);
}

void VideoOnTheWayDialog::InitParent(engine::GameObject* theObject) {
    tempObject = theObject;
    time = engine::Time::time() + OPEN_SECONDS;
    time2 = 0.0f;
}

void VideoOnTheWayDialog::Update() {
    if (!(time > 0.0f)) return;
    if (time <= engine::Time::time()) {
        Close(false);
        return;
    }
    time2 -= engine::Time::deltaTime();
    if (time2 <= 0.0f) {
        if (GameManager::CanShowPlumeAds()) {
            Close(true);
            GameManager::ShowPlumeAds();
        }
        time2 = 1.0f;
    }
}

void VideoOnTheWayDialog::VideoOnTheWayOKOnClick() { Close(false); }

void VideoOnTheWayDialog::Close(bool videoPlays) {
    // The OK button and a timer in the same frame close it once.
    if (closed_) return;
    closed_ = true;
    // However it closes without a video (OK, the back key, the timeout), closing without a word
    // would leave the player wondering what the button did.
    if (!videoPlays) NoticeToast::Show(NO_VIDEO_TEXT);
    time = -1.0f;
    engine::Destroy(&gameObject());
    engine::GameObject* opener = tempObject.get();
    if (opener && opener->activeInHierarchy()) {
        engine::SendMessage(opener, "VideoOnTheWayOKOnClick");
        return;
    }
    // Nobody left to clear the flags the dialog was opened with; left raised they would freeze the shop.
    engine::Debug::LogWarning("[bridge] waiting dialog closed without its video button; clearing the modal flags");
    VideoAdsControl::SetModalFlags(false);
}
