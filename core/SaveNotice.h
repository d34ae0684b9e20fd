#pragma once

// Tells the player on screen when progress cannot be saved ("progress cannot be saved: REASON"),
// once each time saving stops working, and lets the game play on.
namespace SaveNotice {

inline constexpr const char* PREFIX = "progress cannot be saved: ";
// Longer than other notices: it comes at start-up, while the player may still be looking away.
inline constexpr float SHOW_SECONDS = 6.0f;

// From the game manager's creation: shows the notice now when the store cannot save, and later
// when a save fails.
void Watch();
// When the game manager goes.
void Stop();

}  // namespace SaveNotice
