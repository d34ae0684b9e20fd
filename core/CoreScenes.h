#pragma once

// The developer scene grants coins into the player's real progress, so only developer builds (and
// tests) have it.
#ifdef TORVANE_DEVELOPER
inline constexpr bool kDeveloperBuild = true;
#else
inline constexpr bool kDeveloperBuild = false;
#endif

// Registers the boot and loader scenes, the developer scene when asked, and a placeholder for
// every game scene name that no one has registered yet. Call it after the other scene registrations.
void RegisterCoreScenes(bool withDeveloperScene = kDeveloperBuild);
