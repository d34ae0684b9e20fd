/*
 * Drives the static Input frame by frame and checks what the game would read from it: touches,
 * keys, mouse, axes, tilt and quit. Input comes from a backend, either a ScriptedInput parsed from
 * text or a FakeBackend that fills the raw state directly. Each NewFrame polls the backend once
 * and turns raw states into phases, edges and ramps, so a test installs its backend first, then
 * advances, then reads. Because Input keeps its state between calls, the fixture resets it on both
 * sides of each test. The rest checks that faulty scripts are refused with line and reason, and
 * that key names convert both ways.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

using engine::Input;
using engine::KeyCode;
using engine::RawInput;
using engine::RawTouch;
using engine::ScriptedInput;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// A backend whose frames the test writes directly.
class FakeBackend : public engine::InputBackend {
public:
    // The function gets the frame number given to NewFrame and the raw state to fill in, which
    // lets a test send reports that a script would refuse.
    explicit FakeBackend(std::function<void(int, RawInput&)> fill) : fill_(std::move(fill)) {}
    void Poll(int frame, RawInput& raw) override { fill_(frame, raw); }

private:
    std::function<void(int, RawInput&)> fill_;
};

class InputTest : public testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Installs a script as the backend. A refused script ends only this helper, not the test that
    // called it, but the failure is still recorded with the parser's error.
    static void Play(std::string_view script) {
        std::string error;
        auto backend = ScriptedInput::FromString(script, &error);
        ASSERT_TRUE(backend) << error;
        Input::SetBackend(std::move(backend));
    }
};

// The parts of a touch that the tests compare.
struct Seen {
    int finger;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

// Compares all touches of the current frame, in order. The count is asserted first, so the loop
// never asks for an index out of range.
void ExpectTouches(int frame, const std::vector<Seen>& expected) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_EQ(Input::touchCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Touch t = Input::GetTouch(static_cast<int>(i));
        EXPECT_EQ(t.fingerId, expected[i].finger) << "touch " << i;
        EXPECT_EQ(t.phase, expected[i].phase) << "touch " << i;
        EXPECT_EQ(t.position, expected[i].position) << "touch " << i;
        EXPECT_EQ(t.deltaPosition, expected[i].delta) << "touch " << i;
    }
}

constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Still = TouchPhase::Stationary;
constexpr auto Ended = TouchPhase::Ended;
constexpr auto Canceled = TouchPhase::Canceled;

}  // namespace

TEST_F(InputTest, NothingIsPressedWithoutABackend) {
    Input::NewFrame(1, 0.1f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::acceleration(), Vector3(0.0f));
    EXPECT_FALSE(Input::quitRequested());
}

TEST_F(InputTest, ScriptedFingersGoThroughEveryPhaseWithTheirOwnIds) {
    Play(R"(
1 touch 0 100 50
2 touch 0 110 60     # moves
# frame 3: nothing changes, so finger 0 rests
4 touch 1 400 200
5 lift 0
6 cancel 1
8 touch 0 5 5        # the same finger lands again: a new touch
)");
    // The index is the frame number. A finger that leaves is still reported for one frame, as
    // Ended or Canceled at its last position, and is gone on the next: finger 0 ends on frame 5
    // and is missing on 6. When it lands again on frame 8 its delta is zero, not the jump from
    // (110, 60) to (5, 5).
    const std::vector<std::vector<Seen>> frames = {
        /*0*/ {},
        /*1*/ {{0, Began, {100, 50}, {0, 0}}},
        /*2*/ {{0, Moved, {110, 60}, {10, 10}}},
        /*3*/ {{0, Still, {110, 60}, {0, 0}}},
        /*4*/ {{0, Still, {110, 60}, {0, 0}}, {1, Began, {400, 200}, {0, 0}}},
        /*5*/ {{0, Ended, {110, 60}, {0, 0}}, {1, Still, {400, 200}, {0, 0}}},
        /*6*/ {{1, Canceled, {400, 200}, {0, 0}}},
        /*7*/ {},
        /*8*/ {{0, Began, {5, 5}, {0, 0}}},
    };
    for (int frame = 0; frame < static_cast<int>(frames.size()); ++frame) {
        Input::NewFrame(frame, 1.0f / 60.0f);
        ExpectTouches(frame, frames[static_cast<std::size_t>(frame)]);
    }
}

TEST_F(InputTest, RawLiftEndsAtItsPositionAndStrayReportsAreDropped) {
    Input::SetBackend(std::make_unique<FakeBackend>([](int frame, RawInput& raw) {
        // Finger 3 is reported twice in one frame: the first report wins and the second is logged
        // and dropped.
        if (frame == 1) raw.touches = {{3, {10, 10}, RawTouch::State::Down}, {3, {99, 99}, RawTouch::State::Down}};
        // The lift carries a new position, so the touch ends there with a delta of (20, 30) - (10,
        // 10) = (10, 20). Finger 7 was never down, so its lift is ignored.
        if (frame == 2) raw.touches = {{3, {20, 30}, RawTouch::State::Lifted}, {7, {1, 1}, RawTouch::State::Lifted}};
        // A repeated lift of a finger that has already ended must not bring it back.
        if (frame == 3) raw.touches = {{3, {20, 30}, RawTouch::State::Lifted}};
    }));
    // Starts before the first frame, because that is where the doubled report is logged.
    testing::internal::CaptureStderr();
    Input::NewFrame(1, 0.1f);
    ExpectTouches(1, {{3, Began, {10, 10}, {0, 0}}});
    Input::NewFrame(2, 0.1f);
    ExpectTouches(2, {{3, Ended, {20, 30}, {10, 20}}});
    Input::NewFrame(3, 0.1f);
    ExpectTouches(3, {});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("finger 3 reported twice"), std::string::npos);
}

TEST_F(InputTest, TouchIndexOutOfRangeGivesACancelledNobodyAndLogsOnce) {
    Play("1 touch 4 10 10\n");
    Input::NewFrame(1, 0.1f);
    testing::internal::CaptureStderr();
    // One finger is down, so 0 is the only valid index and 1 is the first one past the end.
    const Touch none = Input::GetTouch(1);
    Input::GetTouch(-1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    // The first and the last match are at the same place, so the text occurs once although two bad
    // indices were read.
    EXPECT_EQ(log.find("out of range"), log.rfind("out of range"));
    EXPECT_NE(log.find("touch index 1 out of range"), std::string::npos);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    // LeftShift is never released, so it shows that a held key does not keep anyKeyDown true on
    // the later frames.
    Play("1 key Space down\n1 key LeftShift down\n3 key Space up\n");
    // What Space should report on a frame, and whether any key went down on it.
    struct Row { bool held, down, up, any; };
    const std::vector<Row> rows = {
        /*0*/ {false, false, false, false},
        /*1*/ {true, true, false, true},
        /*2*/ {true, false, false, false},
        /*3*/ {false, false, true, false},
        /*4*/ {false, false, false, false},
    };
    for (int frame = 0; frame < static_cast<int>(rows.size()); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Input::NewFrame(frame, 0.1f);
        const Row& r = rows[static_cast<std::size_t>(frame)];
        EXPECT_EQ(Input::GetKey(KeyCode::Space), r.held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), r.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), r.up);
        EXPECT_EQ(Input::anyKeyDown(), r.any);
        EXPECT_EQ(Input::GetKey(KeyCode::LeftShift), frame >= 1);
    }
}

TEST_F(InputTest, LeftButtonIsMouseZeroEitherWay) {
    // The left button arrives as a mouse button on frame 1 and as the key Mouse0 on frame 2. On
    // frame 3 the backend sets neither, which counts as a release.
    Input::SetBackend(std::make_unique<FakeBackend>([](int frame, RawInput& raw) {
        raw.mousePosition = {12, 34};
        if (frame == 1) raw.mouseButtons[0] = true;
        if (frame == 2) raw.SetKey(KeyCode::Mouse0, true);
    }));
    Input::NewFrame(1, 0.1f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), Vector2(12, 34));
    Input::NewFrame(2, 0.1f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The change from one source to the other is one unbroken hold, so there is no second press.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::NewFrame(3, 0.1f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Button numbers outside the known ones read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(3));
    EXPECT_FALSE(Input::GetMouseButton(-1));
}

// An axis and one pair of keys that push it towards +1 and -1.
struct AxisCase {
    const char* axis;
    const char* positive;
    const char* negative;
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter in failure
// messages.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.axis << " " << c.positive << " " << c.negative; }

class AxisRampTest : public InputTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(AxisRampTest, RampsAtThreePerSecondAndSnapsThroughZero) {
    const AxisCase& c = GetParam();
    const std::string p = c.positive, n = c.negative;
    // After four frames the value is 1.0, as 0.9 + 0.3 stops at the limit. On frame 4 the keys
    // reverse, so it drops to 0 and moves on to -0.3 within the same frame. After the release on
    // frame 6 it goes back by 0.3 a frame, from -0.6 to -0.3 to 0, and stays there. The second
    // number is the raw axis, which follows the keys without a ramp.
    Play("0 key " + p + " down\n4 key " + p + " up\n4 key " + n + " down\n6 key " + n + " up\n");
    // 0.1 s frames: 0.3 per frame towards the keys, and straight to 0 when they reverse.
    const std::vector<std::pair<float, float>> expected = {
        {0.3f, 1}, {0.6f, 1}, {0.9f, 1}, {1.0f, 1}, {-0.3f, -1}, {-0.6f, -1}, {-0.3f, 0}, {0.0f, 0}, {0.0f, 0},
    };
    for (int frame = 0; frame < static_cast<int>(expected.size()); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Input::NewFrame(frame, 0.1f);
        EXPECT_NEAR(Input::GetAxis(c.axis), expected[static_cast<std::size_t>(frame)].first, 1e-5f);
        EXPECT_EQ(Input::GetAxisRaw(c.axis), expected[static_cast<std::size_t>(frame)].second);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, AxisRampTest,
                         testing::Values(AxisCase{"Horizontal", "RightArrow", "LeftArrow"},
                                         AxisCase{"Horizontal", "D", "A"},
                                         AxisCase{"Vertical", "UpArrow", "DownArrow"},
                                         AxisCase{"Vertical", "W", "S"}),
                         [](const testing::TestParamInfo<AxisCase>& info) {
                             const AxisCase& c = info.param;
                             // Test names must be unique and may not contain spaces, so the joined
                             // text of the case goes through ParamName.
                             return testsupport::ParamName(std::string(c.axis) + " " + c.positive + " " + c.negative);
                         });

TEST_F(InputTest, OppositeKeysTogetherCancel) {
    // The two keys come from different pairs, the arrows and the letters, so the cancelling works
    // per axis and not per pair.
    Play("0 key LeftArrow down\n0 key D down\n");
    Input::NewFrame(0, 0.1f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, ScriptAxisOverrideHoldsExactlyThenRampsOnFromIt) {
    Play("0 key LeftArrow down\n1 axis Horizontal 0.5\n3 axis Horizontal release\n3 key LeftArrow up\n");
    // The override jumps straight to 0.5 on frame 1 and holds there although LeftArrow is still
    // down. On frame 3 the override and the key are released together, and the ramp starts from
    // the held value: 0.5 - 0.3 = 0.2, then 0, without passing below it.
    const std::vector<float> expected = {-0.3f, 0.5f, 0.5f, 0.2f, 0.0f};
    for (int frame = 0; frame < static_cast<int>(expected.size()); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Input::NewFrame(frame, 0.1f);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), expected[static_cast<std::size_t>(frame)], 1e-5f);
    }
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, UnknownAxisIsZeroAndLoggedOnce) {
    Play("0 key RightArrow down\n");
    Input::NewFrame(0, 0.1f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
    // Asked through the other function as well, so the single log line below covers both ways of
    // reading an axis.
    EXPECT_EQ(Input::GetAxisRaw("Steer"), 0.0f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("unknown axis 'Steer'"), std::string::npos);
    EXPECT_EQ(log.find("unknown axis"), log.rfind("unknown axis"));
}

TEST_F(InputTest, AccelerometerAndQuitHoldFromTheirFrame) {
    Play("0 accel 0.25\n2 accel -0.5 0.1 -0.9\n3 quit\n");
    // A single number sets x and leaves y and z at 0. The value then holds until the next accel
    // command, so frame 1 repeats frame 0.
    const std::vector<Vector3> tilt = {{0.25f, 0, 0}, {0.25f, 0, 0}, {-0.5f, 0.1f, -0.9f}, {-0.5f, 0.1f, -0.9f}};
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Input::NewFrame(frame, 0.1f);
        // Frame 4 has no row of its own and compares with the last one, as nothing changes after
        // frame 3.
        EXPECT_EQ(Input::acceleration(), tilt[static_cast<std::size_t>(std::min(frame, 3))]);
        EXPECT_EQ(Input::quitRequested(), frame >= 3);
    }
}

TEST_F(InputTest, WheelNotchesLastOneFrameAndThePointerMovesWithoutPressing) {
    // Notches of one frame add up; those of a frame the loop skipped count once, at the next poll.
    Play("1 mouse 300 200\n2 wheel 1\n2 wheel 1 -0.5\n4 wheel -3\n6 touch 0 40 50\n8 wheel 400\n");
    struct Frame {
        int frame;
        Vector2 scroll, pointer;
        bool pressed;
    };
    // Frame 4 is left out on purpose. The wheel command gives the vertical notches first, so frame
    // 2 adds up to y = 1 + 1 = 2 and x = -0.5. The -3 of frame 4 appears on frame 5 and is gone on
    // 6, and the 400 on frame 8 is limited to 10. A touch moves the pointer and presses, while a
    // mouse command only moves it.
    const std::vector<Frame> frames = {{0, {0, 0}, {0, 0}, false},      {1, {0, 0}, {300, 200}, false},
                                       {2, {-0.5f, 2}, {300, 200}, false}, {3, {0, 0}, {300, 200}, false},
                                       {5, {0, -3}, {300, 200}, false},  {6, {0, 0}, {40, 50}, true},
                                       {7, {0, 0}, {40, 50}, true},      {8, {0, 10}, {40, 50}, true}};
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        Input::NewFrame(f.frame, 0.1f);
        EXPECT_EQ(Input::mouseScrollDelta(), f.scroll);
        EXPECT_EQ(Input::mousePosition(), f.pointer);
        EXPECT_EQ(Input::touchCount(), f.pressed ? 1 : 0);
    }
}

TEST_F(InputTest, CommandsOfSkippedFramesApplyAtTheNextPoll) {
    Play("2 touch 0 10 10\n3 key Space down\n");
    // The first poll is already past both commands, so both take effect now, and each still counts
    // as new: the touch begins and the key has its down edge.
    Input::NewFrame(5, 0.1f);
    ExpectTouches(5, {{0, Began, {10, 10}, {0, 0}}});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, ScriptFromFilePlaysLikeTheSameText) {
    // Mixes what a file edited by hand may contain: a comment, Windows line ends, an empty line, a
    // tab as separator and no line end after the last command.
    const std::string text = "# drive\r\n1 touch 0 10 20\r\n\r\n2\ttouch 0 15 20\r\n3 key UpArrow down\r\n4 lift 0";
    const auto path = std::filesystem::path(testing::TempDir()) / "input-script-test.txt";
    {
        // Binary mode keeps the line ends exactly as written on every platform, and the block
        // closes the file before it is read back.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::string error;
    auto fromFile = ScriptedInput::FromFile(path.string(), &error);
    ASSERT_TRUE(fromFile) << error;
    auto fromText = ScriptedInput::FromString(text, &error);
    ASSERT_TRUE(fromText) << error;
    // Deleted before playing, so the backend must have read everything while it was loaded.
    std::filesystem::remove(path);

    std::vector<std::vector<Touch>> played[2];
    std::vector<bool> up[2];
    std::unique_ptr<ScriptedInput> backends[2] = {std::move(fromFile), std::move(fromText)};
    for (int b = 0; b < 2; ++b) {
        // Both backends play through the same static Input, so the second run has to start from a
        // clean state to be comparable.
        Input::Reset();
        Input::SetBackend(std::move(backends[b]));
        for (int frame = 0; frame < 6; ++frame) {
            Input::NewFrame(frame, 0.1f);
            played[b].push_back(Input::touches());
            up[b].push_back(Input::GetKey(KeyCode::UpArrow));
        }
    }
    ASSERT_EQ(played[0].size(), played[1].size());
    for (std::size_t f = 0; f < played[0].size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_EQ(played[0][f].size(), played[1][f].size());
        for (std::size_t i = 0; i < played[0][f].size(); ++i) {
            EXPECT_EQ(played[0][f][i].phase, played[1][f][i].phase);
            EXPECT_EQ(played[0][f][i].position, played[1][f][i].position);
        }
    }
    EXPECT_EQ(up[0], up[1]);
    // The comparison above would also pass if both runs had played nothing, so a few frames are
    // checked against fixed values.
    ASSERT_EQ(played[0][2].size(), 1u);
    EXPECT_EQ(played[0][2][0].phase, Moved);
    EXPECT_EQ(played[0][4][0].phase, Ended);
    EXPECT_EQ(up[0], (std::vector<bool>{false, false, false, true, true, true}));
}

TEST_F(InputTest, MissingScriptFileNamesThePath) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::FromFile("/nonexistent/dir/script.txt", &error));
    EXPECT_NE(error.find("/nonexistent/dir/script.txt"), std::string::npos) << error;
}

// A script that must be refused, the line to be named and a part of the message that explains it.
struct BadScript {
    const char* text;
    int line;
    const char* reason;
};

void PrintTo(const BadScript& b, std::ostream* os) { *os << "line " << b.line << ": " << b.reason; }

class MalformedScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(MalformedScriptTest, IsRefusedWithItsLineNumber) {
    const BadScript& bad = GetParam();
    std::string error;
    EXPECT_FALSE(ScriptedInput::FromString(bad.text, &error));
    EXPECT_NE(error.find("input script line " + std::to_string(bad.line) + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedScriptTest,
    testing::Values(BadScript{"1 touch 0 100", 1, "FRAME touch FINGER X Y"},
                    BadScript{"1 touch 0 5 5 6", 1, "FRAME touch FINGER X Y"},
                    BadScript{"1 touch -1 5 5", 1, "finger id"},
                    BadScript{"1 touch 0 five 5", 1, "pixel coordinates"},
                    BadScript{"\n# keys\n2 key Spacebar down", 3, "unknown key 'Spacebar'"},
                    BadScript{"2 key None down", 1, "unknown key 'None'"},
                    BadScript{"1 key Space sideways", 1, "'down' or 'up'"},
                    BadScript{"x touch 0 1 1", 1, "frame number"},
                    BadScript{"-1 quit", 1, "frame number"},
                    BadScript{"1", 1, "no command"},
                    BadScript{"5 quit\n3 quit", 2, "frame 3 comes after frame 5"},
                    BadScript{"1 jump", 1, "unknown command 'jump'"},
                    BadScript{"1 quit now", 1, "FRAME quit"},
                    BadScript{"1 accel", 1, "FRAME accel X"},
                    BadScript{"1 accel nan", 1, "number in g"},
                    BadScript{"1 axis Horizontal 1.5", 1, "from -1 to 1"},
                    BadScript{"1 axis Turbo 0.5", 1, "unknown axis 'Turbo'"},
                    BadScript{"1 touch 0 1 1\n2 lift 1", 2, "finger 1 is not down"},
                    BadScript{"1 touch 0 1 1\n2 lift 0\n3 cancel 0", 3, "finger 0 is not down"},
                    BadScript{"1 touch 0 1 1\n1 lift 0", 2, "lifts on the frame it touched down"},
                    BadScript{"1 wheel", 1, "FRAME wheel DY [DX]"},
                    BadScript{"1 wheel up", 1, "wheel notches"},
                    BadScript{"1 mouse 5", 1, "FRAME mouse X Y"},
                    BadScript{"1 mouse 5 inf", 1, "pixel coordinates"}),
    [](const testing::TestParamInfo<BadScript>& info) { return testsupport::ParamName(info.param.text); });

TEST_F(InputTest, ResetDropsTheBackendAndState) {
    Play("0 key Space down\n0 touch 0 1 1\n0 quit\n");
    Input::NewFrame(0, 0.1f);
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    // Clears the current state at once, without waiting for the next frame, and removes the
    // backend too.
    Input::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::quitRequested());
    // With the script still installed, the held key and the touch would show up again after this
    // frame.
    Input::NewFrame(1, 0.1f);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(KeyCodeNames, RoundTripEveryKey) {
    // Starts at 1, so the enumerator with value 0 is left out, and Count is only the upper bound.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(engine::KeyCodeFromName(engine::KeyCodeName(key)), key) << i;
    }
    EXPECT_EQ(engine::KeyCodeFromName("UpArrow"), KeyCode::UpArrow);
    EXPECT_EQ(engine::KeyCodeFromName("Alpha7"), KeyCode::Alpha7);
    // Names are matched with their exact case, and an unknown one gives no key at all.
    EXPECT_FALSE(engine::KeyCodeFromName("uparrow"));
}
