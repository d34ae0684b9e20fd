// Every clip the sound players use, made when first played (nothing is loaded from files), and the
// stored template "AudioController" that carries the menu's player.
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "content/audio/AudioPlayers.h"
#include "content/audio/Clips.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Scene.h"

namespace {
constexpr clips::Named kClips[] = {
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

std::span<const clips::Named> clips::All() { return kClips; }

void RegisterAudioContent() {
    for (const clips::Named& c : kClips) {
        clips::Recipe r = c.recipe();
        auto clip = engine::AudioClip::Lazy(c.name, r.samples, std::move(r.make), synth::kRate);
        engine::AudioClips::Register(c.name, std::move(clip));
    }
    engine::Templates::Register("AudioController", [] () -> engine::GameObject& { return CreateMenuAudios(); });
}

namespace {
// Makes the registered clips on spare cores, so the first sound of a scene finds its samples
// ready; the workers stop between clips when the program ends.
struct ClipWarmer {
    std::atomic<bool> stop{false};
    std::atomic<size_t> next{0};
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    std::vector<std::thread> workers;
    ~ClipWarmer() {
        stop = true;
        for (std::thread& w : workers) w.join();
    }
};
}  // namespace

bool PrepareAudioInBackground() {
    static ClipWarmer warmer;
    const unsigned cores = std::thread::hardware_concurrency();
    // Without a device nothing reads samples: the clips' lengths are all a run needs.
    if (!warmer.workers.empty() || cores < 2 || !engine::Audio::backend().readsSamples()) return false;
    for (const clips::Named& c : kClips)
        if (auto clip = engine::AudioClips::Find(c.name)) warmer.clips.push_back(clip);
    // The three music loops are most of the work and come first, one per worker.
    const unsigned count = std::min(3u, cores - 1);
    for (unsigned i = 0; i < count; ++i)
        warmer.workers.emplace_back([] {
            for (size_t k; !warmer.stop && (k = warmer.next++) < warmer.clips.size();) (void)warmer.clips[k]->data();
        });
    return true;
}
