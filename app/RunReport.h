#pragma once
// The run report (--report): a JSON summary of the run at exit.
#include <string>
#include <vector>

/// Wall seconds of the frames drawn, for the report's median and 99th percentile.
struct FrameTimes {
    std::vector<float> seconds;
    double firstFrameSeconds = 0.0;  // from the start of main to the end of the first frame
    double menuFrameSeconds = 0.0;   // ... to the end of the first frame drawn in the menu
    float Percentile(double p) const;
};

/// What a run did, as the report tells it.
struct RunSummary {
    int frames = 0;
    double wallSeconds = 0.0;
    bool race = false;    // a --race of the career or a quick race
    bool online = false;  // --race online
    FrameTimes times;
};

/// Writes the report to `path` ("-" or the standard output itself: there); false, with the reason
/// printed, when it could not be written.
bool WriteReport(const std::string& path, const RunSummary& run);
