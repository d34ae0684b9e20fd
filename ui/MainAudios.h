#pragma once
#include "engine/audio/AudioClip.h"
#include "ui/RoutedAudios.h"

// The menu scene's sound player, carried by the stored template "AudioController".
class MainAudios : public RoutedAudios {
public:
    // Scene data: objects that each carry one sound source, and the clips.
    SourceObject objectSliderIn;
    SourceObject objectSlider;
    engine::ClipRef audioSlideIn;
    engine::ClipRef audioSlideVertical;
    engine::ClipRef audioSliderHorizontal;
    engine::ClipRef audioButtonShopAndOptions;
    engine::ClipRef audioBUttonRacingType;

    MainAudios();
};
