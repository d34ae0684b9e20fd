#pragma once
#include "engine/runtime/Scene.h"

// A modal flag that belongs to the scene it was raised in: controllers assign and test it like a
// bool, and it reads false once another scene has started, so a dialog left open across a scene
// change cannot freeze the buttons of the next one.
class SceneLock {
public:
    SceneLock& operator=(bool raised) {
        raised_ = raised;
        scene_ = engine::SceneManager::loadCount();
        return *this;
    }
    operator bool() const { return raised_ && scene_ == engine::SceneManager::loadCount(); }

private:
    bool raised_ = false;
    int scene_ = 0;
};
