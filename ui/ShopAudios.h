#pragma once
#include "engine/audio/AudioClip.h"
#include "ui/RoutedAudios.h"

// The shop scene's sound player.
class ShopAudios : public RoutedAudios {
public:
    // Scene data: objects that each carry one sound source, and the clips.
    SourceObject objectCarShow;
    SourceObject objectCarChange;
    SourceObject objectOther;
    engine::ClipRef audioCarShowUp;
    engine::ClipRef audioCarShowDown;
    engine::ClipRef audioCarChange;
    engine::ClipRef audioCardUpload;
    engine::ClipRef audioCardEquip;
    engine::ClipRef audioButton_Bet;
    engine::ClipRef audioShop_Page;

    // Whether the car show played at the last pause.
    bool isCarShowPlaying = false;

    ShopAudios();
};
