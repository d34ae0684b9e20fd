/*
 * Fills the table in which RoutedAudios looks up the menu's one-shot sounds by id.
 */
#include "ui/MainAudios.h"

// held_ stays empty here, so pauseSounds and stopAllSounds reach the music source alone.
MainAudios::MainAudios() {
    // id, source, clip, whether stopSound(id) stops the source
    routes_ = {
        {AUDIO_NAME::ButtonPress, &objectButtonPress, &audioButtonPress, true},
        {AUDIO_NAME::Button_ShopAndOption, &objectButtonPress, &audioButtonShopAndOptions},
        {AUDIO_NAME::Button_RacingType, &objectButtonPress, &audioBUttonRacingType},
        {AUDIO_NAME::Slide_In, &objectSliderIn, &audioSlideIn},
        {AUDIO_NAME::Slide_Horizontal, &objectSlider, &audioSliderHorizontal, true},
        {AUDIO_NAME::Slide_Vertical, &objectSlider, &audioSlideVertical, true},
    };
}
