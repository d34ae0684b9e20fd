#pragma once
#include <string>

#include "engine/object/Behaviour.h"

// Loader scene: every scene change after the boot passes through here and loads
// GameManager::nextLoadScence.
class LoadScence : public engine::Behaviour {
public:
    static inline const std::string kFallbackScene = "MainMenu";
    // The scene the loader goes to for a target: the target itself, or the main menu when the
    // target is empty or unknown (logged), so a bad record never strands the player here.
    static std::string ResolveTarget(const std::string& target);

protected:
    void Start() override;
};
