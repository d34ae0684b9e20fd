// Every clip the sound players use, made when first played (nothing is loaded from files), and the
// stored template "AudioController" that carries the menu's player.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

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

namespace {
// Makes the registered clips on a second core, so the first sound of a scene finds its samples
// ready; stops between clips when the program ends.
struct ClipWarmer {
    std::atomic<bool> stop{false};
    std::thread worker;
    ~ClipWarmer() {
        stop = true;
        if (worker.joinable()) worker.join();
    }
};
}  // namespace

void PrepareAudioInBackground() {
    static ClipWarmer warmer;
    if (warmer.worker.joinable() || std::thread::hardware_concurrency() < 2) return;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const ClipMaker& c : kClips)
        if (auto clip = engine::AudioClips::Find(c.name)) clips.push_back(clip);
    warmer.worker = std::thread([clips = std::move(clips)] {
        for (const auto& clip : clips) {
            if (warmer.stop) return;
            (void)clip->data();
        }
    });
}
