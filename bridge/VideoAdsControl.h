#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Texture;
}

// The rewarded-video button: its icon shows whether the Android side has a video ready; a tap
// plays it (or opens the waiting dialog), and a watched video opens the reward dialog, whose OK
// pays 1000 coins.
class VideoAdsControl : public engine::Behaviour {
public:
    static constexpr int VIDEO_REWARD = 1000;

    bool isFirst = true;   // the first switch-on has not yet been followed by the start
    bool isCheck = true;   // poll the Android side for a ready video
    float time = 0.0f;     // game time of the next poll
    engine::Ref<engine::GameObject> IconTexture;                  // the button's icon (a screen image)
    std::vector<std::shared_ptr<engine::Texture>> TextureStates;  // [0] video ready, [1] none ready

    VideoAdsControl();

    void UpdateVideoButton();
    void VideoAdsControlOnClick();
    void onVideoCompleted(std::string text);
    void onFetchCompleted();
    void onVideoStarted();
    void OpenVideoRewardDialog();
    void OpenVideoOnTheWayDialog();
    void VideoRewardOKOnClick();
    void VideoOnTheWayOKOnClick();
    // The back key over the shop: an open reward or waiting dialog is answered as its OK button
    // answers it. False when neither is open.
    bool AnswerOpenDialog();

    // Raises or clears the three modal flags of the shop (controller, touch buttons, coin packs).
    static void SetModalFlags(bool raised);
    // Pays the watched videos not paid yet, stores and shows the coins, and clears the modal flags.
    static void PayPendingRewards();

    // Watched videos not paid yet: counted when the Android side reports one, zeroed by the payment.
    static inline int pendingRewards = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void SetIcon(size_t state);
    engine::Ref<engine::GameObject> rewardDialog_;
    engine::Ref<engine::GameObject> waitingDialog_;
};
