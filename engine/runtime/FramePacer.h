#pragma once

namespace engine {

/// Keeps a window from drawing faster than its display shows. When presenting waits for the
/// display (vsync) frames already arrive a period apart and nothing is added; when it returns at
/// once (no vsync, a virtual display) the pacer asks for a sleep up to the next refresh.
class FramePacer {
public:
    /// `refreshHz` of the display; 0 or less (unknown) counts as 60.
    explicit FramePacer(double refreshHz);
    /// Seconds to sleep after the present that ended at `now` (seconds on a steady clock).
    double SleepAfterPresent(double now);
    double period() const { return period_; }

private:
    double period_;
    double next_ = -1.0;  // when the next frame is due
};

}  // namespace engine
