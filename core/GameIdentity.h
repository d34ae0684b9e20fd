#pragma once

// What the program tells the engine of the game, which the engine knows nothing of: the name its
// data folder goes by (engine::Prefs::DefaultFile) and the screen every layout is written for, in
// pixels (engine::SetReferenceScreen, before anything is laid out).
inline constexpr const char* kAppName = "torvane";
inline constexpr float kReferenceScreenWidth = 800.0f;
inline constexpr float kReferenceScreenHeight = 480.0f;
