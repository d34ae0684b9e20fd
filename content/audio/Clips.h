#pragma once
#include "content/audio/Synth.h"

// The game's clips, each made from scratch at start-up; loops come out seamless.
namespace clips {

// Music loops (a short phrase each).
synth::Buffer MenuMusic();
synth::Buffer ShopMusic();
synth::Buffer RaceMusic();

// Loops whose source pitch and volume the race changes while they play.
synth::Buffer Engine();
synth::Buffer Drift();
synth::Buffer Brake();
synth::Buffer Friction();

// One-shots.
synth::Buffer ButtonPress();
synth::Buffer ButtonShopAndOptions();
synth::Buffer ButtonRacingType();
synth::Buffer SlideIn();
synth::Buffer SlideHorizontal();
synth::Buffer SlideVertical();
synth::Buffer CarShowUp();
synth::Buffer CarShowDown();
synth::Buffer CarChange();
synth::Buffer CardEquip();
synth::Buffer CardUnload();
synth::Buffer ShopPage();
synth::Buffer Bet();
synth::Buffer CountDownBeep();
synth::Buffer Go();
synth::Buffer NitroPickup();
synth::Buffer Coins();
synth::Buffer Boost();
synth::Buffer CarHitsCar();
synth::Buffer CarHitsWall();

}  // namespace clips
