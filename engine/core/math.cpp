/*
 * Builds, blends and measures rotations as quaternions, and turns position, rotation and scale
 * into matrices. Angles cross the interface in degrees and become radians only around the
 * trigonometric calls. Quaternions q and -q mean the same rotation, so blending and measuring both
 * allow for the sign. Matrices are stored column by column, which lets products, inverses and
 * transposes pass through glm by plain copying.
 */
#include "engine/core/math.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Brings an angle into 0 up to but not including 360: -90 becomes 270. Values within 0.0001 of 360
// become 0, so a tiny negative rounding error does not read as almost a full turn.
float normalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}

glm::mat4 toGlm(const Matrix4x4& a) { return glm::make_mat4(a.data()); }

Matrix4x4 fromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof r.m);
    return r;
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts first: z, then x, then y. eulerAngles() takes rotations apart in this
// same order, so the two must change together.
Quaternion Quaternion::euler(float x, float y, float z) {
    return angleAxis(y, Vector3::up()) * angleAxis(x, Vector3::right()) * angleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz (row, column).
    Quaternion q = normalized();
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart.
    // The other branch sets z to 0 and gives y the whole turn: euler(90, 30, 10) reads back as
    // about (90, 20, 0).
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    return {normalizeDegrees(ex * kRad2Deg), normalizeDegrees(ey * kRad2Deg), normalizeDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::lookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = forwardIn.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vector3 r = Vector3::cross(upIn, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Forward parallel to up: pick any perpendicular right.
        r = Vector3::cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::cross(f, r);
    // Columns of the rotation matrix are right, up, forward.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component known to be large, which keeps the division
    // stable. A positive trace means w is above 0.5; a 90 degree turn about y has trace 1, so s is
    // 2.83 and w is 0.707.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite directions leave both the cross product and 1 + d near zero, so a half turn about
    // some perpendicular axis is used. The right axis gives one unless a lies along it.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which normalizes to the
    // half-angle form. At 90 degrees both are 1, giving 0.707 each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = clamp01(t);
    // Flipping b when the dot product is negative blends along the shorter way round.
    float sign = dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    return r.normalized();
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    Quaternion c = b;
    if (d < 0) {
        d = -d;
        c = {-b.x, -b.y, -b.z, -b.w};
    }
    // For nearly equal rotations sin(theta) approaches zero and the weights below would lose
    // precision, while a straight blend gives almost the same result.
    if (d > 0.9995f) return lerp(a, c, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb, a.w * wa + c.w * wb}.normalized();
}

// Yields 0 to 180 degrees. Differences below roughly 0.16 degrees count as 0, which makes
// rotateTowards() land exactly on its target.
float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.0f) return to;
    // A 30 degree limit on a 90 degree gap gives t = 1/3; the cap at 1 prevents overshooting.
    return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

// Takes six or eight hex digits after '#', and writes out only on success. "#FF8000" gives about
// (1, 0.502, 0) with alpha 1.
bool Color::fromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        char pair[3] = {text[1 + 2 * i], text[2 + 2 * i], 0};
        char* end = nullptr;
        v[i] = unsigned(std::strtoul(pair, &end, 16));
        if (*end) return false;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Scales first, then rotates, then translates. The first index of m is the column, so each rotated
// axis carries its own scale and the translation fills column 3. The quaternion must have unit
// length, since it is not normalized here.
Matrix4x4 Matrix4x4::trs(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = (2 * (xy + wz)) * s.x;
    r.m[0][2] = (2 * (xz - wy)) * s.x;
    r.m[0][3] = 0;
    r.m[1][0] = (2 * (xy - wz)) * s.y;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = (2 * (yz + wx)) * s.y;
    r.m[1][3] = 0;
    r.m[2][0] = (2 * (xz + wy)) * s.z;
    r.m[2][1] = (2 * (yz - wx)) * s.z;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[2][3] = 0;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    r.m[3][3] = 1;
    return r;
}

// Applied to a column vector, o acts first and this matrix second.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return fromGlm(toGlm(*this) * toGlm(o)); }
Matrix4x4 Matrix4x4::inverse() const { return fromGlm(glm::inverse(toGlm(*this))); }
Matrix4x4 Matrix4x4::transpose() const { return fromGlm(glm::transpose(toGlm(*this))); }

// These operators also let format() print math values, as it streams each argument.
std::ostream& operator<<(std::ostream& out, const Vector2& v) { return out << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
