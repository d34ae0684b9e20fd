/*
 * Scalar, vector and rotation arithmetic, with chosen answers for degenerate input such as zero
 * vectors and equal ends. The vector functions take their clamping and damping from the scalar
 * ones, and the quaternion functions build on both. Angles are in degrees, except in Sin, Cos and
 * Atan2, which use radians. The damping functions keep nothing themselves: the caller holds the
 * velocity and passes the same variable in at each step.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Float to int without the undefined behaviour of an out-of-range cast.
int SaturateToInt(float f) {
    // NaN would fail both comparisons below and reach the cast.
    if (std::isnan(f)) return 0;
    // 2147483647 has no exact float, so the test is against 2^31. The next float down, 2147483520,
    // still casts exactly.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

// Wraps degrees into [0, 360); float rounding of a tiny negative can land on 360 itself.
float WrapDegrees(float degrees) {
    float wrapped = Mathf::Repeat(degrees, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

// ---- Mathf ----

float Mathf::Clamp(float value, float min, float max) {
    // NaN fails both tests and is returned as it is.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // Floor, not truncation, so negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The
    // clamp catches rounding errors, and length itself can still come out, which WrapDegrees turns
    // into 0.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3 and t = 4 this is 3 - |4 - 3| = 2, on the way back down.
    return length - std::fabs(t - length);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Without this the last step would go past the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Heads for the nearest turn of the target, not its raw number: from 350 to 10 the delta is
    // +20, so a maxDelta of 5 gives 355, not 345.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Past half a turn the other way round is shorter: 10 to 350 gives 340, then -20. Exactly 180
    // stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger operand, about one part in a million; the Epsilon term
    // takes over near zero, where that part vanishes.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Abs(float f) { return std::fabs(f); }
float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Sin(float radians) { return std::sin(radians); }
float Mathf::Cos(float radians) { return std::cos(radians); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }

int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }
int Mathf::TruncToInt(float f) { return SaturateToInt(std::trunc(f)); }
int Mathf::RoundToInt(float f) { return SaturateToInt(Round(f)); }

float Mathf::Round(float f) {
    // Explicit rather than nearbyint, so the result never depends on the FPU rounding mode.
    if (!std::isfinite(f)) return f;
    float lower = std::floor(f);
    float fraction = f - lower;
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    // The lower limit keeps omega finite when smoothTime is zero or negative.
    float T = std::max(0.0001f, smoothTime);
    float omega = 2.0f / T;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float d = current - target;
    if (maxSpeed < Infinity) {
        float maxChange = maxSpeed * T;
        // Speed is limited through distance: the spring is pulled from at most maxSpeed * T away,
        // and the target used below moves in to match.
        d = Clamp(d, -maxChange, maxChange);
    }
    float limitedTarget = current - d;
    float temp = (currentVelocity + omega * d) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * e;
    float result = limitedTarget + (d + temp) * e;
    // Passing the (unlimited) target ends the move there, at rest.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        currentVelocity = 0.0f;
    }
    return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float deltaTime, float maxSpeed) {
    // Moves the target to the turn nearest current, so 350 to 10 becomes 350 to 370. The damping
    // then takes the short way, and the result may pass 360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, deltaTime, maxSpeed);
}

// ---- Vec3 ----

float Vec3::Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }

float Vec3::SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vector3 Vec3::Normalized(const Vector3& v) {
    float length = Magnitude(v);
    // Also true for a NaN length. AngleAxis, LookRotation and FromToRotation compare the result
    // with zero to spot an unusable direction.
    if (!(length > 1e-5f)) return zero;
    return v / length;
}

float Vec3::Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

float Vec3::Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }

Vector3 Vec3::Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

Vector3 Vec3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vec3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 offset = target - current;
    float distance = Magnitude(offset);
    // The second test matters when maxDistanceDelta is negative: a zero distance would otherwise
    // be divided by.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + offset / distance * maxDistanceDelta;
}

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    // In double: the product of two small squared lengths underflows in float.
    double denominator = std::sqrt(double(SqrMagnitude(from)) * double(SqrMagnitude(to)));
    if (denominator < 1e-15) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    double cosine = std::clamp(double(Dot(from, to)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * (180.0 / 3.14159265358979323846));
}

float Vec3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product shows the side: (1,0,0) to (0,1,0) about (0,0,1) is +90, and about
    // (0,0,-1) it is -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vec3::Project(const Vector3& v, const Vector3& normal) {
    float lengthSquared = SqrMagnitude(normal);
    // A normal this short has no usable direction, so ProjectOnPlane then returns v unchanged.
    if (!(lengthSquared > 1e-12f)) return zero;
    // Dividing by the squared length means normal need not be of unit length.
    return normal * (Dot(v, normal) / lengthSquared);
}

Vector3 Vec3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vec3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (SqrMagnitude(v) > maxLength * maxLength) return Normalized(v) * maxLength;
    return v;
}

Vector3 Vec3::Scale(const Vector3& a, const Vector3& b) { return a * b; }

Vector3 Vec3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                         float smoothTime, float deltaTime, float maxSpeed) {
    // Each axis is damped alone, so maxSpeed applies per component and not to the length of the
    // velocity.
    return {Mathf::SmoothDamp(current.x, target.x, currentVelocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, currentVelocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.z, target.z, currentVelocity.z, smoothTime, deltaTime, maxSpeed)};
}

// ---- Quat ----

Quaternion Quat::Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vec3::right);
    Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vec3::up);
    Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vec3::forward);
    // Applied right to left: z first, then x, then y. EulerOf relies on this order.
    return qy * qx * qz;
}

Quaternion Quat::Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

namespace {
// EulerAngles, with y worked out only when asked for (read 0 otherwise).
Vector3 EulerOf(const Quaternion& q, bool withY) {
    // R = Ry * Rx * Rz, so (row, column): m12 = -sin x, m02 / m22 = tan y, m10 / m11 = tan z.
    glm::dmat3 m = glm::mat3_cast(glm::dquat(Quat::Normalize(q)));
    // glm indexes by column first; this lets the formulas below read as row, column.
    auto at = [&m](int row, int column) { return m[column][row]; };
    double sinX = -at(1, 2);
    // Row 1 starts with cos x * sin z and cos x * cos z, so their length is cos x without its
    // sign. That keeps x within -90..90 before wrapping, and -30 is returned as 330.
    double cosX = std::sqrt(at(1, 0) * at(1, 0) + at(1, 1) * at(1, 1));
    double x = std::atan2(sinX, cosX);
    double y = 0.0;
    double z = 0.0;
    if (cosX > 1e-5) {  // above the noise of a float quaternion at exactly +-90
        if (withY) y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else if (withY) {
        // Pitch at +-90: y and z turn about the same axis, so all of it goes to y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(float(x * toDegrees)), withY ? WrapDegrees(float(y * toDegrees)) : 0.0f,
            WrapDegrees(float(z * toDegrees))};
}
}  // namespace

Vector3 Quat::EulerAngles(const Quaternion& q) { return EulerOf(q, true); }

Vector3 Quat::PitchAndRoll(const Quaternion& q) { return EulerOf(q, false); }

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 unit = Vec3::Normalized(axis);
    if (unit == Vec3::zero) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::zero) return identity;
    // Normalised because up need be neither of unit length nor at right angles to forward.
    Vector3 r = Vec3::Normalized(Vec3::Cross(up, f));
    if (r == Vec3::zero) {
        // up is zero or along forward: any roll will do, so take the shortest turn of +z.
        return FromToRotation(Vec3::forward, f);
    }
    // f and r are unit vectors at right angles, so u needs no normalising. It stands in for up,
    // tilted to fit f.
    Vector3 u = Vec3::Cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: where x, y and z go
    return Normalize(glm::quat_cast(basis));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quat::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion from = Normalize(a);
    Quaternion to = Normalize(b);
    float cosine = Dot(from, to);
    if (cosine < 0.0f) {
        // q and -q are the same rotation; flipping one takes the shorter arc.
        to = -to;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) {
        // Nearly equal: the sine below would lose its precision.
        return Normalize(from + (to - from) * t);
    }
    float angle = std::acos(cosine);
    // Not near zero: the branches above leave angles from about 1.8 to 90 degrees.
    float sine = std::sin(angle);
    return Normalize(from * (std::sin((1.0f - t) * angle) / sine) + to * (std::sin(t * angle) / sine));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    Quaternion to = Dot(a, b) < 0.0f ? -b : b;
    // A straight blend brought back to unit length. It has the same ends as Slerp, but the turning
    // speed varies along the way.
    return Normalize(a * (1.0f - t) + to * t);
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as equal, and the limit of 1 keeps acos from giving
    // NaN.
    float cosine = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // Turns under about 0.16 degrees read as 0, which hides float noise between equal rotations.
    if (cosine > 1.0f - 1e-6f) return 0.0f;
    // Doubled because a quaternion holds half the angle: a 90 degree turn against identity has
    // cosine 0.707, which is 45 degrees.
    return 2.0f * std::acos(cosine) * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids a division by zero and lands on the target itself.
    if (angle == 0.0f) return Normalize(to);
    // With 40 degrees to go and maxDegrees 10, t is 0.25. A negative maxDegrees turns away from
    // the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quat::Inverse(const Quaternion& q) { return glm::inverse(q); }

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from);
    Vector3 b = Vec3::Normalized(to);
    if (a == Vec3::zero || b == Vec3::zero) return identity;
    float cosine = Vec3::Dot(a, b);
    if (cosine > 1.0f - 1e-6f) return identity;
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis at right angles to from.
        Vector3 axis = Vec3::Cross(Vec3::right, a);
        // from lies along right, so that cross product vanishes; it cannot lie along up as well.
        if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::Cross(Vec3::up, a);
        return glm::angleAxis(Mathf::PI, Vec3::Normalized(axis));
    }
    Vector3 c = Vec3::Cross(a, b);
    // This is the wanted quaternion times a positive factor, so normalising is enough and no angle
    // is worked out. For (1,0,0) to (0,1,0) it is w = 1, z = 1, which becomes 0.707 each: 90
    // degrees about z. Near-opposite vectors would leave almost nothing to normalise, hence the
    // case above.
    return Normalize(Quaternion(1.0f + cosine, c.x, c.y, c.z));
}

Quaternion Quat::Normalize(const Quaternion& q) {
    float length = std::sqrt(Dot(q, q));
    // A zero or NaN quaternion becomes identity, so the callers get a valid rotation.
    if (!(length > 1e-12f)) return identity;
    return q / length;
}

// glm's product assumes q has unit length, and nothing here normalises it.
Vector3 Quat::Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

float Quat::Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

}  // namespace engine
