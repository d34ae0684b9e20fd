/*
 * Turns a time in seconds into race text, with the hundredths either cut or rounded; both ways end
 * in Style, which splits off the minutes.
 */
#include "race/TimeText.h"

#include <cmath>

namespace {

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    if (text.size() == 1) text.insert(text.begin(), '0');
    return text;
}

}  // namespace

std::string TimeText::StyleTime(float time) {
    if (std::isnan(time) || time < 0.0f) time = 0.0f;
    if (time > MAX_SECONDS) time = MAX_SECONDS;
    const float whole = std::floor(time);
    int seconds = static_cast<int>(whole);
    // The hundredths are cut, never rounded: 59.999 s shows 00:59:99, not 01:00:00.
    int hundredths = static_cast<int>(std::floor((time - whole) * 100.0f));
    if (hundredths > 99) hundredths = 99;
    return Style(seconds, hundredths);
}

std::string TimeText::StyleMark(float time) {
    if (std::isnan(time) || time < 0.0f) time = 0.0f;
    if (time > MAX_SECONDS) time = MAX_SECONDS;
    // Halves go to the even hundredth.
    const double hundredths = std::nearbyint(static_cast<double>(time) * 100.0);
    // Rounding comes before the split so that a carry reaches the seconds: 59.996 s gives 6000
    // hundredths, then 60 s and 0, shown as 01:00:00.
    return Style(static_cast<int>(hundredths / 100.0), static_cast<int>(std::fmod(hundredths, 100.0)));
}

std::string TimeText::Style(int seconds, int hundredths) {
    // The call also cuts seconds down to what is left of the minute, so it must run before seconds
    // is printed: 125 becomes 5 and 2 is returned.
    const int minutes = SecondToMinute(seconds);
    return TwoDigits(minutes) + ":" + TwoDigits(seconds % 100) + ":" + TwoDigits(hundredths);
}

int TimeText::SecondToMinute(int& seconds) {
    if (seconds < 60) return 0;
    const int over = seconds - 60;
    seconds = over % 60;
    return over / 60 + 1;
}
