#include "bridge/VideoRewardDialog.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Message.h"

VideoRewardDialog::VideoRewardDialog() { OnMessage("VideoRewardOKOnClick", &VideoRewardDialog::VideoRewardOKOnClick); }

void VideoRewardDialog::VideoRewardOKOnClick() {
    // A second OK before the dialog is gone at the end of the frame must not pay again.
    if (closed_) return;
    closed_ = true;
    engine::Destroy(&gameObject());
    if (engine::GameObject* opener = tempObject.get()) engine::SendMessage(opener, "VideoRewardOKOnClick");
}
