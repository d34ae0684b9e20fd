// Every clip the sound players use, made when first played (nothing is loaded from files), and the
// stored template "AudioController" that carries the menu's player.
#include "content/audio/AudioPlayers.h"
#include "content/audio/Clips.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"

namespace {
struct ClipMaker {
    const char* name;
    synth::Buffer (*make)();
};

constexpr ClipMaker kClips[] = {
    {"MusicMenu", clips::MenuMusic},
    {"MusicShop", clips::ShopMusic},
    {"MusicRace", clips::RaceMusic},
    {"CarEngine", clips::Engine},
    {"CarDrif", clips::Drift},
    {"Brake", clips::Brake},
    {"Friction", clips::Friction},
    {"ButtonPress", clips::ButtonPress},
    {"ButtonShopAndOptions", clips::ButtonShopAndOptions},
    {"ButtonRacingType", clips::ButtonRacingType},
    {"SlideIn", clips::SlideIn},
    {"SlideHorizontal", clips::SlideHorizontal},
    {"SlideVertical", clips::SlideVertical},
    {"CarShowUp", clips::CarShowUp},
    {"CarShowDown", clips::CarShowDown},
    {"CarChange", clips::CarChange},
    {"CardEquip", clips::CardEquip},
    {"CardUnload", clips::CardUnload},
    {"ShopPage", clips::ShopPage},
    {"ButtonBet", clips::Bet},
    {"CountDown3", clips::CountDownBeep},
    {"CountDown2", clips::CountDownBeep},
    {"CountDown1", clips::CountDownBeep},
    {"Go", clips::Go},
    {"Nitrol", clips::NitroPickup},
    {"Coins", clips::Coins},
    {"Boost", clips::Boost},
    {"CarColideCar", clips::CarHitsCar},
    {"CarColideWall", clips::CarHitsWall},
};
}  // namespace

void RegisterAudioContent() {
    for (const ClipMaker& c : kClips)
        engine::AudioClips::Register(c.name, engine::AudioClip::Lazy(c.name, c.make, synth::kRate));
    engine::Templates::Register("AudioController", [] () -> engine::GameObject& { return CreateMenuAudios(); });
}
