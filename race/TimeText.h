#pragma once
#include <string>

// The race time text: minutes, seconds and hundredths joined by colons, each part at least two
// digits ("01:15:50" for 75.5 s). Minutes are not limited to two digits.
class TimeText {
public:
    // Times past this many seconds (about 3.2 years) are shown as this; it keeps the split in int.
    static constexpr float MAX_SECONDS = 99999999.0f;

    // A negative, NaN or infinite time counts as 0 (infinity as the largest time shown).
    static std::string StyleTime(float time);
    // A time to beat, to the nearest hundredth: the mark that grading compares a lap with (52 x 1.05
    // shows 00:54:60, where the clock's cut would show 00:54:59).
    static std::string StyleMark(float time);
    // The minute split of StyleTime on whole seconds: below 60 returns 0 and leaves the seconds;
    // otherwise seconds become (s - 60) mod 60 and the result is (s - 60) / 60 + 1.
    static int SecondToMinute(int& seconds);

private:
    static std::string Style(int seconds, int hundredths);
};
