// How a finger's hold on a screen item ends, read from the frames the input layer derives.
#include "engine/input/TouchHold.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using engine::HoldEnd;
using engine::Input;

namespace {

// Plays a script and steps it to its last frame.
void PlayTo(const std::string& script, int lastFrame) {
    // Input is static, so the touches and backend of the case before have to go first.
    Input::Reset();
    std::string error;
    auto backend = engine::ScriptedInput::FromString(script, &error);
    // A fatal assertion leaves only this helper, which must return void for it; the calling test
    // carries on with its own check.
    ASSERT_TRUE(backend) << error;
    Input::SetBackend(std::move(backend));
    // Frames are played one at a time from 0, since a touch's phase belongs to a single frame: a
    // lift scripted for frame 2 is already past when lastFrame is 3.
    for (int f = 0; f <= lastFrame; ++f) Input::NewFrame(f, 1.0f / 60.0f);
}

}  // namespace

// Each row asks about one held finger, -1 meaning none. A lift counts as Lifted only on its own
// frame; a finger that is missing, or whose number is in use by a new touch, gives Lost, so
// neither can pass for a tap.
TEST(TouchHold, OnlyALiftEndsAHoldAsOneThatCanBeATap) {
    const struct {
        const char* name;
        const char* script;
        int frame;
        int finger;
        HoldEnd end;
    } cases[] = {
        {"no hold", "0 touch 0 100 100\n", 0, -1, HoldEnd::None},
        {"down", "0 touch 0 100 100\n", 1, 0, HoldEnd::None},
        {"moving", "0 touch 0 100 100\n1 touch 0 120 100\n", 1, 0, HoldEnd::None},
        {"lifted", "0 touch 0 100 100\n2 lift 0\n", 2, 0, HoldEnd::Lifted},
        {"cancelled by the system", "0 touch 0 100 100\n2 cancel 0\n", 2, 0, HoldEnd::Lost},
        {"gone: its lift was on an earlier frame", "0 touch 0 100 100\n2 lift 0\n", 3, 0, HoldEnd::Lost},
        {"the same finger down again", "0 touch 0 100 100\n2 lift 0\n4 touch 0 300 300\n", 4, 0, HoldEnd::Lost},
        {"another finger lifting", "0 touch 0 100 100\n0 touch 1 300 300\n2 lift 1\n", 2, 0, HoldEnd::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTo(c.script, c.frame);
        EXPECT_EQ(engine::HoldEnded(c.finger), c.end);
    }
    // Leaves no scripted backend behind for tests that run later.
    Input::Reset();
}

TEST(TouchHold, ATouchInHandTellsItsEndAndADroppedHoldIsLost) {
    engine::Touch t;
    const struct {
        engine::TouchPhase phase;
        HoldEnd end;
    } phases[] = {{engine::TouchPhase::Began, HoldEnd::None},
                  {engine::TouchPhase::Moved, HoldEnd::None},
                  {engine::TouchPhase::Stationary, HoldEnd::None},
                  {engine::TouchPhase::Ended, HoldEnd::Lifted},
                  {engine::TouchPhase::Canceled, HoldEnd::Lost}};
    for (const auto& p : phases) {
        t.phase = p.phase;
        EXPECT_EQ(engine::HoldEnded(t), p.end);
    }
    // DropHold clears the caller's finger to -1, so a second drop finds no hold and reports None
    // instead of a second loss.
    int finger = 3;
    EXPECT_EQ(engine::DropHold(finger), HoldEnd::Lost) << "an item switched off loses its hold";
    EXPECT_EQ(finger, -1);
    EXPECT_EQ(engine::DropHold(finger), HoldEnd::None);
}
