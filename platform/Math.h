/*
 * Does float arithmetic on small values and keeps no state between calls, so they need no order.
 * The Lerp functions take t as it comes, so a caller that must stay between the two ends passes it
 * through Clamp01 first. A Vector2 turns into a Vector3 by itself wherever one is expected, while
 * the way back has to be asked for with XY.
 */
#pragma once
// Small value types of the engine: 2-D and 3-D float vectors, an RGBA colour,
// and the few scalar helpers that tweens and transforms need.
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: with IEEE floats, at run time, 1 / 0 gives infinity and 0 / 0
    // gives NaN, which then spreads through later sums.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of each component: values that differ only by rounding are unequal, and a
    // NaN component makes a vector unequal even to itself. Use math::Near per component for a
    // tolerance.
    constexpr bool operator==(const Vector2&) const = default;

    // (3, 4) gives 5. The squares are floats, so a component near 1e20 already overflows to
    // infinity.
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // t outside 0..1 carries on past the ends: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Lets a Vector2 be added to or compared with a Vector3 on its left; z counts as 0, so
    // assigning a Vector2 to a Vector3 also resets its z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit, as in 2-D code

    constexpr Vector2 XY() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    // Alpha is blended apart from the colour channels: halfway from Clear() to White() is (0.5,
    // 0.5, 0.5, 0.5), a half-transparent grey and not a half-transparent white.
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
// At t = 1 rounding can miss b when the ends differ greatly in size: from 1e8 to 1 the float
// difference is -1e8, so the result is 0.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The signed turn from angle `from` to angle `to` in degrees, the shorter way:
// a value in (-180, 180]. A half turn counts as +180 (counter-clockwise).
inline float DeltaAngle(float from, float to) {
    // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and a
    // single correction below is enough.
    float d = std::fmod(to - from, 360.0f);
    // From 10 to 350, d is 340 and becomes -20; from 350 to 10 it is -340 and becomes 20. The <=
    // turns -180 into 180, so a half turn has one answer.
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// True when |a - b| is within eps.
inline bool Near(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

}  // namespace math
}  // namespace engine
