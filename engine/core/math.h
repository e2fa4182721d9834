/*
 * Supplies small value types whose arithmetic operators return new values, so results can be
 * chained and only compound assignments or writes through a field or reference change an operand.
 * Rotations are held as quaternions and act on vectors through operator*. Matrices act through
 * several multiply functions that differ in how they treat translation and w, so the caller
 * chooses by whether it has a point, a direction or a homogeneous vector. The normalising,
 * projecting and inverting helpers return a fixed fallback for near-zero input, while the plain
 * division operators make no such check.
 */
#pragma once
// Vectors, orientations, colours and matrices. Left-handed, Y up, +Z forward; angles in degrees.
// Euler angles apply Z, then X, then Y (so Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right)
// * AngleAxis(z, forward)).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Skips the clamp, so a factor outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 gives 15,
// where lerp stops at 10.
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 instead of dividing by zero. A descending range works too: a = 20, b = 10, v
// = 15 gives -5 / -10 = 0.5.
inline float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
inline float moveTowards(float current, float target, float maxDelta) {
    // Returning the target itself when it is within reach prevents overshoot and lets callers
    // compare for equality on arrival: from 9 towards 10 with a step of 3 gives exactly 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Uses floor rather than fmod so that negative input wraps upwards: t = -1 with length 3 gives -1
// + 3 = 2, and t = 7 gives 1. The clamp catches rounding just outside the range. The length must
// be positive.
inline float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of each component with no tolerance, so values that differ only by rounding
    // are unequal.
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // Vectors of length 1e-5 or less become zero, so a caller that needs a unit result must handle
    // the zero case.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
    static Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 lerp(Vector2 a, Vector2 b, float t) { t = clamp01(t); return a + (b - a) * t; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const Vector3&) const = default;
    // Index 0 is x and 1 is y; any other index falls through to z without a range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }

    static float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: cross(right, up) is forward, and swapping them
    // gives back.
    static Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 lerp(const Vector3& a, const Vector3& b, float t) { t = clamp01(t); return a + (b - a) * t; }
    static Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The zero test matters when maxDelta is negative, because the first test then fails even
        // at the target and the division below would be by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        // Scales the unit direction by the step: from the origin towards (3, 4, 0) with a step of
        // 2, the length is 5 and the result is (1.2, 1.6, 0).
        return current + d / m * maxDelta;
    }
    static Vector3 clampMagnitude(const Vector3& v, float maxLength) {
        float m = v.magnitude();
        // Only shortens, never lengthens: (3, 4, 0) limited to 2.5 is scaled by 0.5 to (1.5, 2,
        // 0). The test for m > 0 keeps a zero vector out of the division when maxLength is
        // negative.
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
    // Works on each component separately, so the result may equal neither input: (1, 5, 0) and (2,
    // 3, 0) give (1, 3, 0). Paired with max, it yields the corners of a bounding box.
    static Vector3 min(const Vector3& a, const Vector3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 max(const Vector3& a, const Vector3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) is (2, 0, 0) * 6 / 4 = (3, 0, 0).
    static Vector3 project(const Vector3& v, const Vector3& onNormal) {
        float sq = onNormal.sqrMagnitude();
        return sq < 1e-12f ? Vector3{} : onNormal * (dot(v, onNormal) / sq);
    }
    // A near-zero normal makes the projection zero, so v comes back unchanged.
    static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - project(v, planeNormal); }
    // Angle in degrees between two directions.
    static float angle(const Vector3& a, const Vector3& b) {
        // One root of the product replaces two separate lengths, and the inputs need not be
        // normalised.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        // Rounding can push the cosine slightly past 1 for parallel vectors, where acos would
        // return NaN; the clamp prevents that. The result lies in [0, 180] and carries no sign.
        return std::acos(std::clamp(dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
};
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vector4&) const = default;
};

struct Quaternion {
    // The default is the identity rotation, not all zeros.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Quaternion&) const = default;

    // The product applies the right operand first, so (a * b) * v equals a * (b * v) for unit
    // quaternions. Swapping the operands generally gives another rotation.
    Quaternion operator*(const Quaternion& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    // Assumes a unit quaternion; any other length also distorts the vector. For 90 degrees about
    // up, u = (0, 0.707, 0) and w = 0.707: forward gives t = (1.414, 0, 0), and the sum is (1, 0,
    // 0), which is right.
    Vector3 operator*(const Vector3& v) const {
        // v' = v + 2w(u x v) + 2u x (u x v)
        Vector3 u{x, y, z};
        Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * w + Vector3::cross(u, t);
    }
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 1e-12f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
    }
    // Equals the inverse only for unit quaternions, where it saves the division made by inverse().
    Quaternion conjugate() const { return {-x, -y, -z, w}; }
    Vector3 eulerAngles() const;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static float dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Divides the conjugate by the squared length, so non-unit input is inverted properly. An
    // all-zero quaternion gives identity.
    static Quaternion inverse(const Quaternion& q) {
        float n = dot(q, q);
        return n > 0 ? Quaternion{-q.x / n, -q.y / n, -q.z / n, q.w / n} : identity();
    }
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    static Quaternion euler(float x, float y, float z);
    static Quaternion euler(const Vector3& e) { return euler(e.x, e.y, e.z); }
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
    // Component-wise blend by the clamped factor, normalised (shortest path).
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static float angle(const Quaternion& a, const Quaternion& b);
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    // Scales alpha along with the colour channels. None of the colour operators clamp, so results
    // can leave [0, 1].
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color lerp(const Color& x, const Color& y, float t) {
        t = clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // "#RRGGBB" or "#RRGGBBAA"; returns false on bad text.
    static bool fromHex(const char* text, Color& out);
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// Column-major 4x4 matrix: m[column][row].
struct Matrix4x4 {
    // Starts as identity. The translation sits in the last column, m[3][0] to m[3][2].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 trs(const Vector3& t, const Quaternion& r, const Vector3& s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Treats p as having w = 1 and divides by the resulting w, as a projection needs: (4, 6, 8)
    // with w = 2 becomes (2, 3, 4). When w is 0 the undivided result is returned.
    Vector3 multiplyPoint(const Vector3& p) const {
        float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
        Vector3 r{m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                  m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                  m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
        return w != 0.0f && w != 1.0f ? r / w : r;
    }
    // Ignores the bottom row, so it matches multiplyPoint only when that row is (0, 0, 0, 1).
    Vector3 multiplyPoint3x4(const Vector3& p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    // Leaves out the translation column, so directions are rotated and scaled but not moved. With
    // non-uniform scale, this does not keep surface normals perpendicular.
    Vector3 multiplyVector(const Vector3& v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    // Keeps w in the result and does no perspective divide, which is left to the caller.
    Vector4 multiply(const Vector4& v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
                m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
    }
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // Exposes 16 consecutive floats, column after column, with the translation at indices 12 to
    // 14. The pointer is valid only while this matrix lives.
    const float* data() const { return &m[0][0]; }
};

std::ostream& operator<<(std::ostream& out, const Vector2& v);
std::ostream& operator<<(std::ostream& out, const Vector3& v);
std::ostream& operator<<(std::ostream& out, const Quaternion& q);
std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace engine
