#include "ui/ShopAudios.h"

ShopAudios::ShopAudios() {
    // id, source, clip, whether stopSound(id) stops the source: the car show stops only with everything
    routes_ = {
        {AUDIO_NAME::ButtonPress, &objectButtonPress, &audioButtonPress, true},
        {AUDIO_NAME::CarShow_Up, &objectCarShow, &audioCarShowUp},
        {AUDIO_NAME::CarShow_Down, &objectCarShow, &audioCarShowDown},
        {AUDIO_NAME::Card_Equip, &objectOther, &audioCardEquip},
        {AUDIO_NAME::Card_Unload, &objectOther, &audioCardUpload},
        {AUDIO_NAME::Shop_Page, &objectOther, &audioShop_Page},
        {AUDIO_NAME::Button_Bet, &objectOther, &audioButton_Bet},
        // The car arrows sound on the car-change source of their own.
        {AUDIO_NAME::Button_ChangeCars, &objectCarChange, &audioCarChange},
    };
    held_ = {{&objectCarShow, &isCarShowPlaying}};
}
