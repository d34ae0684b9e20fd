#pragma once

// Default-constructed vectors read as zero and quaternions as identity (GLM_FORCE_CTOR_INIT is
// set for every target by the build), so a behaviour's `Vector3 velocity;` field starts at rest.
#ifndef GLM_FORCE_CTOR_INIT
#error "build with GLM_FORCE_CTOR_INIT so every file sees glm the same way"
#endif

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

/// Scalar helpers; angles in degrees unless a name says radians.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The smallest positive float: `x > Epsilon` means "not zero".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    /// a to b with t clamped to 0..1.
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    /// Where value lies between a and b, clamped to 0..1; equal bounds give 0.
    static float InverseLerp(float a, float b, float value);
    /// t wrapped into 0..length (length <= 0 gives 0).
    static float Repeat(float t, float length);
    /// t bounced between 0 and length.
    static float PingPong(float t, float length);
    /// current moved towards target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    /// As MoveTowards, along the shortest way round the circle.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Shortest signed difference from current to target, in -180..180.
    static float DeltaAngle(float current, float target);
    /// a to b the shortest way round, t clamped to 0..1.
    static float LerpAngle(float a, float b, float t);
    /// True when a and b differ by no more than float rounding.
    static bool Approximately(float a, float b);
    /// 1 for values >= 0, else -1.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float f);
    static int Abs(int i) { return i < 0 ? -i : i; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float f);
    /// Radians.
    static float Sin(float radians);
    /// Radians.
    static float Cos(float radians);
    /// Radians, in -PI..PI.
    static float Atan2(float y, float x);
    /// Conversions to int saturate at the int range; NaN gives 0.
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    /// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static float Round(float f);
    static int RoundToInt(float f);
    /// Toward zero.
    static int TruncToInt(float f);
    /// Critically damped step of current towards target; velocity is the caller's state.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Infinity);
    /// SmoothDamp towards the target's nearest equivalent angle.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float deltaTime, float maxSpeed = Infinity);
};

/// Vector3 helpers. Axes: x right, y up, z forward.
struct Vec3 {
    static inline const Vector3 zero{0.0f, 0.0f, 0.0f};
    static inline const Vector3 one{1.0f, 1.0f, 1.0f};
    static inline const Vector3 up{0.0f, 1.0f, 0.0f};
    static inline const Vector3 down{0.0f, -1.0f, 0.0f};
    static inline const Vector3 forward{0.0f, 0.0f, 1.0f};
    static inline const Vector3 back{0.0f, 0.0f, -1.0f};
    static inline const Vector3 right{1.0f, 0.0f, 0.0f};
    static inline const Vector3 left{-1.0f, 0.0f, 0.0f};

    static float Magnitude(const Vector3& v);
    static float SqrMagnitude(const Vector3& v);
    /// Unit vector; a zero or tiny vector gives zero.
    static Vector3 Normalized(const Vector3& v);
    static float Distance(const Vector3& a, const Vector3& b);
    static float Dot(const Vector3& a, const Vector3& b);
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    /// t clamped to 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    /// current moved towards target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    /// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle in degrees, negative when the turn from -> to is clockwise looking down axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// Component of v along normal (zero for a zero normal).
    static Vector3 Project(const Vector3& v, const Vector3& normal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    /// Component-wise product.
    static Vector3 Scale(const Vector3& a, const Vector3& b);
    /// Mathf::SmoothDamp on each axis, the speed limit applying per axis.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float deltaTime, float maxSpeed = Mathf::Infinity);
};

/// Quaternion helpers. Angles in degrees; q * v rotates v.
struct Quat {
    static inline const Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};

    /// z degrees about forward, then x about right, then y about up (q = qy * qx * qz).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    /// The (x, y, z) of Euler that gives q, each in [0, 360); at +-90 pitch z reads 0.
    static Vector3 EulerAngles(const Quaternion& q);
    /// The x and z of EulerAngles (the same numbers), y left 0: spares the yaw's arc tangent.
    static Vector3 PitchAndRoll(const Quaternion& q);
    /// degrees about axis; a zero axis gives identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Turns +z to forward with +y as near to up as it can; zero forward gives identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
    /// Shortest-path spherical interpolation, t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation on the shortest path, t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Angle in degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// from turned towards to by at most maxDegrees.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static Quaternion Inverse(const Quaternion& q);
    /// The shortest rotation taking direction from to direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// Unit quaternion; a zero quaternion gives identity.
    static Quaternion Normalize(const Quaternion& q);
    /// q * v.
    static Vector3 Rotate(const Quaternion& q, const Vector3& v);
    static float Dot(const Quaternion& a, const Quaternion& b);
};

}  // namespace engine
