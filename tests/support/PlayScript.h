#pragma once
// Scripted input for tests, written with frame numbers relative to a given frame.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Math.h"

namespace testsupport {

// Plays `text` ("<frame offset> <command>" lines) through the scripted input, offset 0 being
// frame `base`. Blank lines are skipped.
inline void PlayScriptFrom(int base, const std::string& text) {
    std::string script, error;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int frame = 0;
        std::string rest;
        if (!(words >> frame)) continue;
        std::getline(words, rest);
        script += std::to_string(base + frame) + rest + "\n";
    }
    auto input = engine::ScriptedInput::FromString(script, &error);
    ASSERT_NE(input, nullptr) << error;
    engine::Input::SetBackend(std::move(input));
}

// A script line that puts finger 0 down (or moves it) at `p` from `frame` on.
inline std::string Touch(int frame, engine::Vector2 p) {
    return std::to_string(frame) + " touch 0 " + std::to_string(static_cast<int>(p.x)) + " " +
           std::to_string(static_cast<int>(p.y)) + "\n";
}

}  // namespace testsupport
