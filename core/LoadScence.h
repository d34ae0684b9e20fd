#pragma once
#include <string>

#include "engine/object/Behaviour.h"

// Loader scene: every scene change after the boot passes through here and loads
// GameManager::nextLoadScence.
class LoadScence : public engine::Behaviour {
public:
    // The one way from a scene to the next: names `scene` as the loader's target, stops all
    // sounds, calls the ad hook GameManager::DisableFeatureView and loads the loader scene (at the
    // end of the frame). Taken by value: callers may pass GameManager::nextLoadScence itself.
    static void GoTo(std::string scene);

    // The scene the loader goes to for a target: the target itself, or the main menu when the
    // target is empty or unknown (logged), so a bad record never strands the player here.
    static std::string ResolveTarget(const std::string& target);

protected:
    void Start() override;
};
