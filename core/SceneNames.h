#pragma once
#include <array>
#include <string>

// The names of the game's scenes, as registered with the scene manager and written into
// GameManager::nextLoadScence. Every scene change after the boot goes through the loader
// (LoadScence::GoTo).
namespace Scenes {

inline const std::string kBoot = "Boot";           // the first scene: GameManager, OnlineManager, LoadIng
inline const std::string kMainMenu = "MainMenu";   // the menu scene
inline const std::string kShop = "Shop";           // the shop scene
inline const std::string kLoader = "LoadScence";   // the loader scene between two others
// The developer scene (loaded with --scene DevTest); never reached from the game's own scenes.
inline const std::string kDevTest = "DevTest";

constexpr int kTrackCount = 5;
// The track scenes by track index 0..4 (GameManager::trackName).
inline const std::array<std::string, kTrackCount> kTracks{"TrackOne", "TrackTwo", "TrackThird", "TrackFour",
                                                          "TrackFive"};

}  // namespace Scenes
