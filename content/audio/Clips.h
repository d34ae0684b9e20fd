#pragma once
#include <functional>
#include <span>

#include "content/audio/Synth.h"

// The game's clips, each made from scratch when first heard; loops come out seamless.
namespace clips {

// A clip's length, known without making it, and its maker, which makes exactly that many
// samples: a player that only keeps time (no sound device) never pays for the synthesis.
struct Recipe {
    int samples = 0;
    std::function<synth::Buffer()> make;
};
// `seconds` of silence that `fill` adds its sounds to, then scaled to `peak`.
Recipe Clip(float seconds, float peak, void (*fill)(synth::Buffer&));

// Music loops (a short phrase each).
Recipe MenuMusic();
Recipe ShopMusic();
Recipe RaceMusic();

// Loops whose source pitch and volume the race changes while they play.
Recipe Engine();
Recipe Drift();
Recipe Brake();
Recipe Friction();

// One-shots.
Recipe ButtonPress();
Recipe ButtonShopAndOptions();
Recipe ButtonRacingType();
Recipe SlideIn();
Recipe SlideHorizontal();
Recipe SlideVertical();
Recipe CarShowUp();
Recipe CarShowDown();
Recipe CarChange();
Recipe CardEquip();
Recipe CardUnload();
Recipe ShopPage();
Recipe Bet();
Recipe CountDownBeep();
Recipe Go();
Recipe NitroPickup();
Recipe Coins();
Recipe Boost();
Recipe CarHitsCar();
Recipe CarHitsWall();

// Every clip the content registers, under its registered name.
struct Named {
    const char* name;
    Recipe (*recipe)();
};
std::span<const Named> All();

}  // namespace clips
