#include "engine/runtime/FramePacer.h"

namespace engine {

FramePacer::FramePacer(double refreshHz) : period_(1.0 / (refreshHz > 0.0 ? refreshHz : 60.0)) {}

double FramePacer::SleepAfterPresent(double now) {
    if (next_ < 0.0 || now >= next_) {
        // On time or late: the next frame is due a period from now, so a slow frame is not
        // followed by a burst of fast ones.
        next_ = now + period_;
        return 0.0;
    }
    // Allow a little early arrival: a vsync'd present lands a hair before the deadline.
    const double wait = next_ - now;
    if (wait < period_ * 0.1) {
        next_ += period_;
        return 0.0;
    }
    const double due = next_;
    next_ += period_;
    return due - now;
}

}  // namespace engine
