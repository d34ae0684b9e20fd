#pragma once
#include <string>

// The boot scene's name; the program starts here.
inline const std::string kBootSceneName = "Boot";
// The developer scene (loaded with --scene DevTest); never reached from the game's own scenes.
inline const std::string kDevSceneName = "DevTest";

// Registers the boot, loader and developer scenes, and a placeholder for every game scene name
// that no one has registered yet. Call it after the other scene registrations.
void RegisterCoreScenes();
