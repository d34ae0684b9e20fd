/*
 * Turns the control points of a track into a closed run of dense samples and places the waypoints
 * of both directions on it. The constructor works in a fixed order, since each step reads the one
 * before: points, arc length, tangents, raw curvature, smoothed curvature. At() then interpolates
 * a frame for a distance along the lap. Stations() spreads waypoints between pinned ones by
 * accumulated curvature weight, and BuildTrackLines() shifts them sideways from the centre line.
 * Positions are stored in forward metres even for the reversed direction; only the travel distance
 * runs the other way.
 */
#include "content/track/TrackGeometry.h"

#include <algorithm>
#include <cmath>

#include "vehicle/SplineCalculation.h"

using engine::Mathf;
using engine::Vec3;
using engine::Vector3;

namespace {

// Divides the straight distance between control points, so samples on a bulging span can lie
// somewhat further apart.
constexpr float kSampleSpacing = 1.5f;
constexpr float kCurvatureWindow = 15.0f; // metres either side averaged into the curvature
// Reached at a curvature of 0.05 (radius 20 m); tighter corners draw no more waypoints than that.
constexpr float kMaxStationWeight = 3.0f;

// Height is dropped so that slopes affect neither headings nor the sideways direction.
Vector3 Horizontal(const Vector3& v) {
    Vector3 h(v.x, 0.0f, v.z);
    return Vec3::Normalized(h);
}

// Measured from +z towards +x, so it grows in a right turn, which is what makes right-hand
// curvature positive.
float Heading(const Vector3& t) { return std::atan2(t.x, t.z); }

// The shortest signed turn from a to b. From 3.0 to -3.0 the plain difference is -6.0, which
// becomes about 0.28 instead of nearly a full circle.
float AngleDiff(float a, float b) {
    float d = b - a;
    while (d > Mathf::PI) d -= 2.0f * Mathf::PI;
    while (d < -Mathf::PI) d += 2.0f * Mathf::PI;
    return d;
}

}  // namespace

TrackGeometry::TrackGeometry(const TrackData& data) {
    const auto& cps = data.centerLine;
    const int m = static_cast<int>(cps.size());
    if (m < 2) {
        points_ = {Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)};
        widths_ = {data.roadWidth, data.roadWidth};
    } else {
        // Each span needs the points before and after it, and the indices wrap because the track
        // is closed. A span stops one slice short of b, since the next span starts there. A 10 m
        // span gets ceil(10 / 1.5) = 7 slices.
        for (int i = 0; i < m; ++i) {
            const Vector3& prev = cps[(i + m - 1) % m].position;
            const Vector3& a = cps[i].position;
            const Vector3& b = cps[(i + 1) % m].position;
            const Vector3& next = cps[(i + 2) % m].position;
            const float wa = cps[i].width > 0.0f ? cps[i].width : data.roadWidth;
            const float wb = cps[(i + 1) % m].width > 0.0f ? cps[(i + 1) % m].width : data.roadWidth;
            const int slices = std::max(1, static_cast<int>(std::ceil(Vec3::Distance(a, b) / kSampleSpacing)));
            for (int s = 0; s < slices; ++s) {
                const Vector3 p = SplineCalculation::CatmullRom(prev, a, b, next, static_cast<float>(s),
                                                                static_cast<float>(slices));
                // Uneven control points can fold the spline back on itself; a repeat adds nothing.
                if (!points_.empty() && Vec3::Distance(points_.back(), p) < 0.05f) continue;
                points_.push_back(p);
                widths_.push_back(Mathf::Lerp(wa, wb, static_cast<float>(s) / static_cast<float>(slices)));
            }
        }
        // The last sample can also land on the first, leaving a closing segment of almost no
        // length. Points and widths must be dropped together to keep their indices matched.
        if (points_.size() > 2 && Vec3::Distance(points_.back(), points_.front()) < 0.05f) {
            points_.pop_back();
            widths_.pop_back();
        }
    }
    const int n = static_cast<int>(points_.size());
    // Distance from sample 0 to each sample, in ascending order as the binary search in At()
    // requires. The closing segment back to sample 0 counts only in length_.
    arc_.assign(n, 0.0f);
    for (int k = 1; k < n; ++k) arc_[k] = arc_[k - 1] + Vec3::Distance(points_[k - 1], points_[k]);
    length_ = arc_[n - 1] + Vec3::Distance(points_[n - 1], points_[0]);
    // Wrap() divides by the length, so it must not be zero.
    if (length_ <= 0.0f) length_ = 1.0f;

    tangents_.resize(n);
    for (int k = 0; k < n; ++k) {
        // Taken across both neighbours, which centres the direction on the sample. If they
        // coincide horizontally, +z stands in.
        Vector3 t = Horizontal(points_[(k + 1) % n] - points_[(k + n - 1) % n]);
        tangents_[k] = t == Vector3(0.0f) ? Vector3(0.0f, 0.0f, 1.0f) : t;
    }
    // Raw curvature per sample, then a box average over the window.
    std::vector<float> raw(n, 0.0f);
    for (int k = 0; k < n; ++k) {
        const int a = (k + n - 1) % n;
        const int b = (k + 1) % n;
        const float ds = Vec3::Distance(points_[a], points_[b]);
        // Heading change per metre: 0.06 rad over 3 m gives 0.02, a radius of 50 m.
        raw[k] = ds > 1.0e-4f ? AngleDiff(Heading(tangents_[a]), Heading(tangents_[b])) / ds : 0.0f;
    }
    // 10 samples either side, so 21 are averaged. The double modulo below keeps indices before
    // sample 0 valid: -10 of 400 becomes 390.
    const int window = std::max(1, static_cast<int>(kCurvatureWindow / kSampleSpacing));
    curvature_.assign(n, 0.0f);
    for (int k = 0; k < n; ++k) {
        float sum = 0.0f;
        for (int j = -window; j <= window; ++j) sum += raw[((k + j) % n + n) % n];
        curvature_[k] = sum / static_cast<float>(2 * window + 1);
    }
}

float TrackGeometry::Wrap(float u) const {
    float w = std::fmod(u, length_);
    // fmod keeps the sign of u, so -5 on a 400 m lap needs the extra lap to become 395.
    if (w < 0.0f) w += length_;
    return w;
}

TrackGeometry::Frame TrackGeometry::SampleFrame(int k) const {
    const int n = sampleCount();
    k = ((k % n) + n) % n;
    Frame f;
    f.position = points_[k];
    f.tangent = tangents_[k];
    f.right = Vec3::Normalized(Vec3::Cross(Vec3::up, f.tangent));
    f.width = widths_[k];
    f.curvature = curvature_[k];
    return f;
}

TrackGeometry::Frame TrackGeometry::At(float u) const {
    const int n = sampleCount();
    u = Wrap(u);
    // The segment containing u starts one before the first sample beyond it. With samples at 0,
    // 1.5 and 3, u = 2 gives k = 1 and t = 0.33.
    const int k = std::max(0, static_cast<int>(std::upper_bound(arc_.begin(), arc_.end(), u) - arc_.begin()) - 1);
    const int k1 = (k + 1) % n;
    // The closing segment ends at the lap length, not at arc_[0], which is 0.
    const float end = k1 == 0 ? length_ : arc_[k1];
    const float span = end - arc_[k];
    const float t = span > 1.0e-6f ? (u - arc_[k]) / span : 0.0f;
    Frame f;
    f.position = Vec3::LerpUnclamped(points_[k], points_[k1], t);
    // Blending shortens unit vectors, so the result is normalised again; opposite tangents can
    // cancel out, and then the segment's first one is kept.
    Vector3 tangent = Horizontal(Vec3::LerpUnclamped(tangents_[k], tangents_[k1], t));
    f.tangent = tangent == Vector3(0.0f) ? tangents_[k] : tangent;
    f.right = Vec3::Normalized(Vec3::Cross(Vec3::up, f.tangent));
    f.width = Mathf::LerpUnclamped(widths_[k], widths_[k1], t);
    f.curvature = Mathf::LerpUnclamped(curvature_[k], curvature_[k1], t);
    return f;
}

// Works on the smoothed curvature, so a short kink reads as a wider bend than it is.
float TrackGeometry::MinimumRadius() const {
    float most = 0.0f;
    for (float c : curvature_) most = std::max(most, std::fabs(c));
    return most > 0.0f ? 1.0f / most : Mathf::Infinity;
}

// With the defaults this is 30 - 16 - 8 = 6 and the end is 38. The result can be negative; users
// wrap it.
float GridSegmentStart(const TrackData& data) { return data.gridAt - 2.0f * data.gridRowSpacing - kGridMargin; }
float GridSegmentEnd(const TrackData& data) { return data.gridAt + kGridMargin; }

namespace {

// Travel distance from waypoint 0 of the direction to position u.
float Travel(const TrackGeometry& g, float u, float origin, int direction) {
    return g.Wrap(direction == 0 ? u - origin : origin - u);
}
// Inverse of Travel(). Reversed from origin 38 on a 400 m lap, 50 m of travel gives -12, wrapped
// to 388.
float PositionOf(const TrackGeometry& g, float travel, float origin, int direction) {
    return g.Wrap(direction == 0 ? origin + travel : origin - travel);
}

// Spreads the waypoints between anchors so that corners get more of them than straights.
std::vector<float> Stations(const TrackGeometry& g, const TrackData& data, int direction,
                            std::vector<std::string>& problems) {
    const TrackData::Direction& dir = data.directions[direction];
    const int n = dir.waypoints;
    const float origin = direction == 0 ? GridSegmentStart(data) : GridSegmentEnd(data);
    const float segment0 = GridSegmentEnd(data) - GridSegmentStart(data);
    const float lap = g.length();

    struct Pin {
        int waypoint;
        float travel;
    };
    // Both waypoint numbers and travel must rise from pin to pin. The first two are fixed to the
    // grid segment, so anchors can only place later waypoints.
    std::vector<Pin> pins{{0, 0.0f}, {1, segment0}};
    for (const auto& a : dir.anchors) {
        const float t = Travel(g, a.at, origin, direction);
        // An anchor must leave over a metre per waypoint on both sides. With 40 waypoints, a 400 m
        // lap and the grid segment ending at 32, waypoint 10 must lie between 41 and 370. Anchors
        // are compared with the last accepted pin, so they have to come in driving order.
        const int room = n - a.waypoint; // waypoints still to place after this one, lap end included
        if (a.waypoint <= pins.back().waypoint || t <= pins.back().travel + (a.waypoint - pins.back().waypoint) ||
            t >= lap - room) {
            problems.push_back(std::string(direction == 0 ? "forward" : "reversed") + ": anchor of waypoint " +
                               std::to_string(a.waypoint) + " does not fit between its neighbours; skipped");
            continue;
        }
        pins.push_back({a.waypoint, t});
    }
    // Marks the lap end to close the last interval; no station is stored for it.
    pins.push_back({n, lap});

    // Cumulative weight along the lap, sampled every metre.
    const int steps = std::max(2, static_cast<int>(lap));
    const float dt = lap / static_cast<float>(steps);
    std::vector<double> cumulative(steps + 1, 0.0);
    for (int s = 0; s < steps; ++s) {
        const float u = PositionOf(g, (static_cast<float>(s) + 0.5f) * dt, origin, direction);
        // A radius of 50 m weighs 1.8 against 1 on a straight. The weight never falls below 1, so
        // the running sum keeps rising and travelAt() can invert it.
        const float w = std::min(kMaxStationWeight, 1.0f + 40.0f * std::fabs(g.At(u).curvature));
        cumulative[s + 1] = cumulative[s] + w * dt;
    }
    auto weightAt = [&](float travel) {
        const float x = Mathf::Clamp(travel / dt, 0.0f, static_cast<float>(steps));
        const int i = std::min(steps - 1, static_cast<int>(x));
        return cumulative[i] + (cumulative[i + 1] - cumulative[i]) * (x - static_cast<float>(i));
    };
    // Inverse of weightAt(): finds the slice where the sum reaches the weight and interpolates
    // inside it. The clamp to 1 keeps i - 1 valid for weight 0.
    auto travelAt = [&](double weight) {
        const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), weight);
        const int i = std::clamp(static_cast<int>(it - cumulative.begin()), 1, steps);
        const double span = cumulative[i] - cumulative[i - 1];
        const double t = span > 0.0 ? (weight - cumulative[i - 1]) / span : 0.0;
        return (static_cast<float>(i - 1) + static_cast<float>(t)) * dt;
    };

    std::vector<float> stations(n, 0.0f);
    for (size_t p = 0; p + 1 < pins.size(); ++p) {
        const Pin a = pins[p];
        const Pin b = pins[p + 1];
        const double wa = weightAt(a.travel);
        const double wb = weightAt(b.travel);
        // Equal shares of weight, not of distance: between weight 100 at waypoint 4 and 160 at
        // waypoint 7, waypoint 5 goes where the sum is 120. A pinned waypoint takes its exact
        // travel.
        for (int i = a.waypoint; i < b.waypoint; ++i) {
            const double f = static_cast<double>(i - a.waypoint) / static_cast<double>(b.waypoint - a.waypoint);
            const float travel = i == a.waypoint ? a.travel : travelAt(wa + (wb - wa) * f);
            stations[i] = PositionOf(g, travel, origin, direction);
        }
    }
    return stations;
}

}  // namespace

TrackLines BuildTrackLines(const TrackGeometry& g, const TrackData& data, int direction,
                           std::vector<std::string>& problems) {
    TrackLines lines;
    lines.stations = Stations(g, data, direction, problems);
    const int n = static_cast<int>(lines.stations.size());
    // Half a sine wave per section, zero at both ends so that the fast line leaves and rejoins the
    // median smoothly. Section 10 to 14 gives 0.71, 1 and 0.71 for waypoints 11 to 13.
    std::vector<float> fastBlend(n, 0.0f);
    for (const auto& s : data.directions[direction].fastSections)
        for (int i = s.from + 1; i < s.to && i < n; ++i)
            fastBlend[i] = std::sin(Mathf::PI * static_cast<float>(i - s.from) / static_cast<float>(s.to - s.from));
    lines.fast.reserve(n);
    lines.median.reserve(n);
    lines.slow.reserve(n);
    for (int i = 0; i < n; ++i) {
        const TrackGeometry::Frame f = g.At(lines.stations[i]);
        // Keeps 2 m from each wall: a 14 m road leaves 5 m, and one of 4 m or less leaves none.
        const float room = std::max(0.0f, f.width * 0.5f - 2.0f);
        // Positive offsets lie to the right going forward, the inside of a right turn in either direction.
        const float turn = std::min(1.0f, std::fabs(f.curvature) * 60.0f) * Mathf::Sign(f.curvature);
        const float fastOffset = turn * room * 0.7f * fastBlend[i];
        // The slow line swings to the outside in every bend, without regard to the fast sections.
        const float slowOffset = -turn * room * 0.45f;
        const Vector3 base = f.position + Vec3::up * kWaypointHeight;
        lines.fast.push_back(base + f.right * fastOffset);
        lines.median.push_back(base);
        lines.slow.push_back(base + f.right * slowOffset);
    }
    return lines;
}
