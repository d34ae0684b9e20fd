/*
 * Turns the text of an input script into a list of timed commands, then replays that list as raw
 * device state, one poll at a time. Both factories parse the whole text before an object exists,
 * so a script with a fault gives null and a message rather than a partial replay. The parser
 * insists that frame numbers never go down, and Poll relies on this to walk the list with one
 * cursor that only moves forward. Due commands are folded into state kept between polls (keys,
 * tilt, axes, pointer, pad, fingers), while wheel turns, resizes and cancellations last for a
 * single poll.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/runtime/Quote.h"

namespace engine {

namespace {

using Kind = ScriptedInput::Command::Kind;

// Splits at spaces, tabs and carriage returns; the last lets files with CRLF line ends parse, as
// only '\n' ends a line here. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line, so this test keeps an empty word out
        // of the list.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number: "12a" stops at the 'a' and fails, as does a value too big for
// int or a leading '+'. On failure `out` may still have been written ("12a" leaves 12), so callers
// give up at once.
bool ParseInt(std::string_view word, int& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size();
}

bool ParseFloat(std::string_view word, float& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // from_chars accepts "inf" and "nan". Refusing them here matters for the range checks further
    // down, since a NaN compares false with both limits and would pass.
    return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(out);
}

// Words come from a file anyone may write: never echo their bytes raw.
std::string Quoted(std::string_view word) { return Quote(word, 40); }

// Parses the whole text; returns the first fault as "line N: reason".
bool Parse(std::string_view text, std::vector<ScriptedInput::Command>& commands, std::string& fault) {
    std::map<int, int> downSince;  // finger -> frame it touched down, as the script stands so far
    int lastFrame = 0;
    int lineNumber = 0;
    std::size_t pos = 0;
    // `<=` lets an empty text or the piece after a final newline run once as a blank line; pos
    // then becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in a fault matches the
        // one an editor shows.
        ++lineNumber;
        // A '#' starts a comment anywhere in the line, even in the middle of a word.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;

        // Returns false so that a check can record its reason and leave Parse in one statement.
        const auto fail = [&](const std::string& reason) {
            fault = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        };
        // The limits count every word, including the frame number and the command, so "5 quit" has
        // 2. On a mismatch it has already set the fault, and the caller just returns false.
        const auto count = [&](std::size_t lo, std::size_t hi, const char* usage) {
            return w.size() >= lo && w.size() <= hi ? true : fail(std::string("expected '") + usage + "'");
        };

        ScriptedInput::Command c;
        if (!ParseInt(w[0], c.frame) || c.frame < 0)
            return fail("expected a frame number (0 or more) first, got " + Quoted(w[0]));
        // Equal frames are fine and run in script order. A lower one is refused because Poll stops
        // at the first command that is not yet due and would reach the earlier one late.
        if (c.frame < lastFrame)
            return fail("frame " + std::to_string(c.frame) + " comes after frame " + std::to_string(lastFrame));
        lastFrame = c.frame;
        if (w.size() < 2) return fail("frame " + std::to_string(c.frame) + " has no command");

        const std::string_view cmd = w[1];
        if (cmd == "touch" || cmd == "lift" || cmd == "cancel") {
            const bool touch = cmd == "touch";
            if (touch ? !count(5, 5, "FRAME touch FINGER X Y") : !count(3, 3, "FRAME lift|cancel FINGER"))
                return false;
            if (!ParseInt(w[2], c.finger) || c.finger < 0)
                return fail("expected a finger id (0 or more), got " + Quoted(w[2]));
            if (touch) {
                c.kind = Kind::Touch;
                if (!ParseFloat(w[3], c.position.x) || !ParseFloat(w[4], c.position.y))
                    return fail("expected pixel coordinates X Y, got " + Quoted(w[3]) + " " + Quoted(w[4]));
                // A touch of a finger already down is a move and must keep its landing frame. With
                // touches at 10 and 12 and a lift at 12, the entry still says 10, so the lift is
                // accepted.
                downSince.try_emplace(c.finger, c.frame);
            } else {
                c.kind = cmd == "lift" ? Kind::Lift : Kind::Cancel;
                const auto down = downSince.find(c.finger);
                if (down == downSince.end()) return fail("finger " + std::to_string(c.finger) + " is not down");
                // Input sees a frame's final state, so such a finger would never be seen at all.
                if (down->second == c.frame)
                    return fail("finger " + std::to_string(c.finger) + " lifts on the frame it touched down");
                downSince.erase(down);
            }
        } else if (cmd == "key") {
            if (!count(4, 4, "FRAME key NAME down|up")) return false;
            const auto key = KeyCodeFromName(w[2]);
            if (!key) return fail("unknown key " + Quoted(w[2]));
            c.key = *key;
            if (w[3] == "down") c.kind = Kind::KeyDown;
            else if (w[3] == "up") c.kind = Kind::KeyUp;
            else return fail("expected 'down' or 'up' after the key, got " + Quoted(w[3]));
        } else if (cmd == "accel") {
            if (!count(3, 5, "FRAME accel X [Y [Z]]")) return false;
            c.kind = Kind::Accel;
            // Components left out stay 0 rather than keeping their earlier value: "5 accel 0.5"
            // sets the tilt to (0.5, 0, 0).
            for (std::size_t i = 2; i < w.size(); ++i)
                if (!ParseFloat(w[i], c.acceleration[static_cast<int>(i - 2)]))
                    return fail("expected a number in g, got " + Quoted(w[i]));
        } else if (cmd == "axis") {
            if (!count(4, 4, "FRAME axis Horizontal|Vertical VALUE|release")) return false;
            if (w[2] != "Horizontal" && w[2] != "Vertical") return fail("unknown axis " + Quoted(w[2]));
            c.axis = std::string(w[2]);
            if (w[3] == "release") {
                c.kind = Kind::AxisRelease;
            } else {
                c.kind = Kind::Axis;
                if (!ParseFloat(w[3], c.value) || c.value < -1.0f || c.value > 1.0f)
                    return fail("expected an axis value from -1 to 1 or 'release', got " + Quoted(w[3]));
            }
        } else if (cmd == "wheel") {
            if (!count(3, 4, "FRAME wheel DY [DX]")) return false;
            c.kind = Kind::Wheel;
            // The vertical turn comes first in the script but goes into y: "8 wheel -1" gives (0,
            // -1), and a fourth word fills x.
            if (!ParseFloat(w[2], c.position.y) || (w.size() == 4 && !ParseFloat(w[3], c.position.x)))
                return fail("expected wheel notches DY [DX], got " + Quoted(w[2]) + (w.size() == 4 ? " " + Quoted(w[3]) : ""));
        } else if (cmd == "mouse") {
            if (!count(4, 4, "FRAME mouse X Y")) return false;
            c.kind = Kind::Mouse;
            if (!ParseFloat(w[2], c.position.x) || !ParseFloat(w[3], c.position.y))
                return fail("expected pixel coordinates X Y, got " + Quoted(w[2]) + " " + Quoted(w[3]));
        } else if (cmd == "pad") {
            // Wide limits that fit every pad form and guarantee that w[2] exists; each branch
            // below then checks its own exact count before reading further words.
            if (!count(3, 5, "FRAME pad connect|disconnect|button NAME down|up|stick X|trigger left|right VALUE"))
                return false;
            const std::string_view what = w[2];
            if (what == "connect" || what == "disconnect") {
                if (!count(3, 3, "FRAME pad connect|disconnect")) return false;
                c.kind = what == "connect" ? Kind::PadConnect : Kind::PadDisconnect;
            } else if (what == "button") {
                if (!count(5, 5, "FRAME pad button south|east|start down|up")) return false;
                if (w[3] != "south" && w[3] != "east" && w[3] != "start") return fail("unknown pad button " + Quoted(w[3]));
                if (w[4] != "down" && w[4] != "up") return fail("expected 'down' or 'up' after the button, got " + Quoted(w[4]));
                c.kind = Kind::PadButton;
                // The axis field doubles as the button's name here, and as the trigger's side
                // below; Poll picks the pad field by it.
                c.axis = std::string(w[3]);
                c.down = w[4] == "down";
            } else if (what == "stick") {
                if (!count(4, 4, "FRAME pad stick X")) return false;
                if (!ParseFloat(w[3], c.value) || c.value < -1.0f || c.value > 1.0f)
                    return fail("expected a stick position from -1 to 1, got " + Quoted(w[3]));
                c.kind = Kind::PadStick;
            } else if (what == "trigger") {
                if (!count(5, 5, "FRAME pad trigger left|right VALUE")) return false;
                if (w[3] != "left" && w[3] != "right") return fail("unknown trigger " + Quoted(w[3]));
                if (!ParseFloat(w[4], c.value) || c.value < 0.0f || c.value > 1.0f)
                    return fail("expected a trigger value from 0 to 1, got " + Quoted(w[4]));
                c.kind = Kind::PadTrigger;
                c.axis = std::string(w[3]);
            } else {
                return fail("unknown pad command " + Quoted(what) + " (connect, disconnect, button, stick, trigger)");
            }
        } else if (cmd == "resize") {
            if (!count(4, 4, "FRAME resize W H")) return false;
            int rw = 0, rh = 0;
            if (!ParseInt(w[2], rw) || !ParseInt(w[3], rh) || rw < 160 || rh < 120 || rw > 16384 || rh > 16384)
                return fail("expected a size W H from 160 x 120 to 16384 x 16384, got " + Quoted(w[2]) + " " + Quoted(w[3]));
            c.kind = Kind::Resize;
            // The size travels in the position field. Whole numbers up to 16384 are exact in a
            // float, so Poll gets the same integers back.
            c.position = {static_cast<float>(rw), static_cast<float>(rh)};
        } else if (cmd == "quit") {
            if (!count(2, 2, "FRAME quit")) return false;
            c.kind = Kind::Quit;
        } else {
            return fail("unknown command " + Quoted(cmd) + " (touch, lift, cancel, key, accel, axis, wheel, mouse, pad, resize, quit)");
        }
        commands.push_back(std::move(c));
    }
    return true;
}

}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::FromString(std::string_view text, std::string* error) {
    std::vector<Command> commands;
    std::string fault;
    if (!Parse(text, commands, fault)) {
        if (error) *error = "input script " + fault;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ScriptedInput>(new ScriptedInput(std::move(commands)));
}

std::unique_ptr<ScriptedInput> ScriptedInput::FromFile(const std::string& path, std::string* error) {
    // Binary mode passes the bytes on unchanged; Words deals with any carriage returns.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    // Tests the file, not `text`: inserting an empty file's buffer sets the fail bit on `text`
    // only, so an empty file is a valid script without commands.
    if (!file || file.bad()) {
        if (error) *error = "input script " + Quote(path) + ": cannot read the file";
        return nullptr;
    }
    std::vector<Command> commands;
    std::string fault;
    // The temporary string lives until Parse returns. That is enough, because commands hold their
    // names as std::string and not as views.
    if (!Parse(text.str(), commands, fault)) {
        if (error) *error = "input script " + Quote(path) + " " + fault;
        return nullptr;
    }
    return std::unique_ptr<ScriptedInput>(new ScriptedInput(std::move(commands)));
}

// Frames may be skipped but should not go back: with commands at 3 and 5, a first poll at 6
// applies both, and a later poll at 4 applies nothing new. Touches are appended to `raw`, so it
// must arrive cleared.
void ScriptedInput::Poll(int frame, RawInput& raw) {
    std::vector<std::pair<int, Vector2>> canceled;
    Vector2 scroll{0.0f, 0.0f};
    int resizeW = 0, resizeH = 0;
    for (; next_ < commands_.size() && commands_[next_].frame <= frame; ++next_) {
        const Command& c = commands_[next_];
        const auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                                         [&](const auto& f) { return f.first == c.finger; });
        switch (c.kind) {
            case Kind::Touch:
                // Moving the finger in place keeps its slot, and with it the landing order in
                // which fingers are reported.
                if (finger != fingers_.end()) finger->second = c.position;
                else fingers_.emplace_back(c.finger, c.position);
                break;
            case Kind::Cancel:
                // Copies the finger's last position before the fall-through erases it.
                if (finger != fingers_.end()) canceled.push_back(*finger);
                [[fallthrough]];
            case Kind::Lift:
                // A lift needs no report of its own: the finger is missing from this poll's
                // touches, which counts as lifted.
                if (finger != fingers_.end()) fingers_.erase(finger);
                break;
            case Kind::KeyDown: held_.SetKey(c.key, true); break;
            case Kind::KeyUp: held_.SetKey(c.key, false); break;
            case Kind::Accel: held_.acceleration = c.acceleration; break;
            case Kind::Axis: held_.axisOverrides[c.axis] = c.value; break;
            case Kind::AxisRelease: held_.axisOverrides.erase(c.axis); break;
            // Wheel turns due in the same poll add up, whereas for the other values the last
            // command wins.
            case Kind::Wheel: scroll += c.position; break;
            case Kind::Mouse: held_.mousePosition = c.position; break;
            case Kind::Quit: held_.quitRequested = true; break;
            case Kind::PadConnect: held_.pad.connected = true; break;
            // Clears the sticks and buttons too, so a pad connected again starts released. Values
            // set before the first connect are kept and show once it is connected.
            case Kind::PadDisconnect: held_.pad = RawPad{}; break;
            case Kind::PadButton:
                (c.axis == "south" ? held_.pad.south : c.axis == "east" ? held_.pad.east : held_.pad.start) = c.down;
                break;
            case Kind::PadStick: held_.pad.leftX = c.value; break;
            case Kind::PadTrigger: (c.axis == "left" ? held_.pad.leftTrigger : held_.pad.rightTrigger) = c.value; break;
            case Kind::Resize:
                resizeW = static_cast<int>(c.position.x);
                resizeH = static_cast<int>(c.position.y);
                break;
        }
        // The pointer rides on finger 0, as the left button drags it.
        if (c.kind == Kind::Touch && c.finger == 0) held_.mousePosition = c.position;
    }
    raw.keys = held_.keys;
    raw.acceleration = held_.acceleration;
    raw.axisOverrides = held_.axisOverrides;
    raw.quitRequested = held_.quitRequested;
    raw.mousePosition = held_.mousePosition;
    raw.mouseScroll = scroll;
    // A pad that is not plugged in reports nothing, whatever was set before.
    raw.pad = held_.pad.connected ? held_.pad : RawPad{};
    raw.resizeWidth = resizeW;
    raw.resizeHeight = resizeH;
    for (const auto& [id, position] : fingers_) raw.touches.push_back({id, position, RawTouch::State::Down});
    // A cancelled finger is reported once, at its last position, so Input ends it as cancelled.
    for (const auto& [id, position] : canceled) raw.touches.push_back({id, position, RawTouch::State::Canceled});
}

}  // namespace engine
