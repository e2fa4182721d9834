/*
 * Turns shape parameters into lists of convex pieces, each a cloud of points whose hull is the
 * solid, plus an optional function that gives smooth normals on request. Shapes round the Y axis
 * are stacked from rings made by addRing, while outlines go through convexDecomposition and become
 * prisms. Normal functions capture what they need by value or shared pointer, so they stay usable
 * after the shape function has returned. Neighbouring pieces repeat the points of the face they
 * share. Bad lathe profiles and outlines that cannot be clipped throw std::runtime_error.
 */
#include "tools/content_gen/geometry/primitives.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace content {

namespace {

constexpr double kPi = std::numbers::pi;

// A vector too short to have a direction gives zero instead of NaN, and NormalField callers read
// zero as "use the face's normal".
Vec3 safeNormalize(const Vec3& v) {
    double len = glm::length(v);
    return len > 1e-12 ? v / len : Vec3(0);
}

Vec3 ringPoint(double radius, double angle, double y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// A closed ring leaves out the end point because it would repeat the first; an open arc keeps both
// ends, so 3 segments give 4 points. A radius of practically zero collapses to a single point on
// the axis, which is how cones and poles get their tip.
void addRing(std::vector<Vec3>& points, double radius, double y, int segments, double from = 0,
             double span = 2 * kPi, bool closed = true) {
    if (radius <= 1e-9) {
        points.push_back({0, y, 0});
        return;
    }
    int count = closed ? segments : segments + 1;
    for (int i = 0; i < count; ++i) points.push_back(ringPoint(radius, from + span * i / segments, y));
}

// Outward normal in the (radius, y) half-plane of a profile edge from a to b.
Vec2 profileEdgeNormal(const Vec2& a, const Vec2& b) {
    // The edge direction turned clockwise by a quarter: a wall going straight up, (0, 1), gives
    // (1, 0), away from the axis. This is outward only because profiles run from bottom to top.
    Vec2 t = b - a;
    Vec2 n(t.y, -t.x);
    double len = glm::length(n);
    return len > 1e-12 ? n / len : Vec2(0, 1);
}

// Normal of a surface of revolution: the profile edge nearest the point, smoothed over soft joints,
// among near edges the one that best matches the face.
class ProfileNormals {
public:
    // Pass -1 as sign for the inside of a shell, whose surface faces the axis. Edge k joins points
    // k and k + 1, so there is one edge fewer than points.
    explicit ProfileNormals(std::vector<Vec2> profile, double sign = 1) : profile_(std::move(profile)), sign_(sign) {
        for (size_t k = 0; k + 1 < profile_.size(); ++k) edges_.push_back(profileEdgeNormal(profile_[k], profile_[k + 1]));
        joints_.resize(profile_.size());
        for (size_t j = 0; j < profile_.size(); ++j) {
            bool hasBefore = j > 0, hasAfter = j < edges_.size();
            // Edges whose normals differ by less than 50 degrees share a blended normal; sharper
            // joints stay creases. A 45 degree bend has a dot product of 0.71, above the limit of
            // 0.64, and is smoothed; a 60 degree bend has 0.5 and is not. The first and last
            // points touch one edge only and are never soft.
            if (hasBefore && hasAfter && glm::dot(edges_[j - 1], edges_[j]) > std::cos(50.0 * kPi / 180)) {
                joints_[j] = glm::normalize(edges_[j - 1] + edges_[j]);
                soft_.push_back(true);
            } else {
                soft_.push_back(false);
            }
        }
    }

    // Distance from (r, y) to the profile and the smooth normal there.
    double evaluate(const Vec3& p, const Vec3& faceNormal, Vec3& normal) const {
        double r = std::sqrt(p.x * p.x + p.z * p.z);
        Vec3 radial = r > 1e-9 ? Vec3(p.x / r, 0, p.z / r) : Vec3(0);
        Vec2 q(r, p.y);
        double best = 1e300;
        // Candidates are kept because the smallest distance is known only once every edge has been
        // measured.
        std::vector<std::pair<double, Vec3>> candidates;
        for (size_t k = 0; k < edges_.size(); ++k) {
            Vec2 a = profile_[k], b = profile_[k + 1];
            Vec2 ab = b - a;
            double len2 = glm::dot(ab, ab);
            // Clamping keeps the nearest point on the edge itself, and an edge of zero length uses
            // its start point rather than dividing by zero.
            double t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0, 1.0) : 0.0;
            double d = glm::length(q - (a + ab * t));
            // The normal runs from the one at the start of the edge to the one at its end. A soft
            // end uses the joint's normal, so both edges agree there; a crease end uses the edge's
            // own, so shading breaks at that point. joints_ is read only where soft_ is set.
            Vec2 na = soft_[k] ? joints_[k] : edges_[k];
            Vec2 nb = soft_[k + 1] ? joints_[k + 1] : edges_[k];
            Vec2 n2 = glm::normalize(na * (1 - t) + nb * t) * sign_;
            Vec3 n = safeNormalize(radial * n2.x + Vec3(0, n2.y, 0));
            candidates.emplace_back(d, n);
            best = std::min(best, d);
        }
        normal = Vec3(0);
        // Below any dot product of two unit vectors, so the first edge within tolerance is always
        // taken.
        double bestMatch = -2;
        // The tolerance is a thousandth of the distance between the profile's ends, but at least
        // 0.001. At a crease both edges are about equally near, and this lets the face normal
        // choose between them instead of rounding noise.
        double scale = std::max(1.0, glm::length(profile_.back() - profile_.front()));
        for (const auto& [d, n] : candidates) {
            if (d > best + 1e-3 * scale) continue;
            double match = glm::dot(n, faceNormal);
            if (match > bestMatch) {
                bestMatch = match;
                normal = n;
            }
        }
        return best;
    }

private:
    std::vector<Vec2> profile_;
    double sign_;
    std::vector<Vec2> edges_;
    std::vector<Vec2> joints_;
    std::vector<bool> soft_;
};

double cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

double signedArea(const std::vector<Vec2>& poly) {
    double a = 0;
    // Shoelace sum, closed by the modulo: positive for counterclockwise outlines, negative for
    // clockwise ones.
    for (size_t i = 0; i < poly.size(); ++i) a += cross2(poly[i], poly[(i + 1) % poly.size()]);
    return a * 0.5;
}

// Expects counterclockwise order, since a clockwise square would fail at every corner. Points on a
// straight line pass.
bool isConvex(const std::vector<Vec2>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (cross2(poly[(i + 1) % n] - poly[i], poly[(i + 2) % n] - poly[(i + 1) % n]) < -1e-12) return false;
    return true;
}

// Inside or on the edges: a vertex on a would-be diagonal blocks the ear as well.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross2(b - a, p - a) >= -1e-12 && cross2(c - b, p - b) >= -1e-12 && cross2(a - c, p - c) >= -1e-12;
}

}  // namespace

std::vector<ShapePiece> boxShape(const Vec3& size) {
    Vec3 h = size * 0.5;
    ShapePiece piece;
    // The low three bits of i pick the signs of x, y and z; i = 5 gives (+x, -y, +z).
    for (int i = 0; i < 8; ++i) piece.points.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    return {piece};
}

std::vector<ShapePiece> roundedBoxShape(const Vec3& size, double radius, int arcSteps) {
    Vec3 h = size * 0.5;
    // The radius may not exceed half the smallest side, or the inner box below would get a
    // negative extent.
    radius = std::min({radius, h.x, h.y, h.z});
    Vec3 inner = h - Vec3(radius);
    ShapePiece piece;
    // Multiples of arcSteps make the directions hit the axes exactly, so the flat faces lie at the
    // full size.
    const int rings = 2 * arcSteps, segments = 4 * arcSteps;
    for (int i = 0; i <= rings; ++i) {
        double theta = kPi * i / rings;
        for (int j = 0; j < segments; ++j) {
            double phi = 2 * kPi * j / segments;
            Vec3 d(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            for (int c = 0; c < 8; ++c) {
                Vec3 s(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
                // Each direction goes to every corner whose octant it touches, so one on a
                // boundary is used several times. For a cube of side 2 and radius 0.25, straight
                // up yields four points (±0.75, 1, ±0.75), which span the flat top.
                if (d.x * s.x < -1e-9 || d.y * s.y < -1e-9 || d.z * s.z < -1e-9) continue;
                piece.points.push_back(inner * s + d * radius);
            }
            // At the poles every phi gives the same direction, so one pass is enough.
            if (i == 0 || i == rings) break;
        }
    }
    // The offset from the nearest point of the inner box is the rounding direction on edges and
    // corners and the axis direction on flat faces. With a radius of zero it vanishes and the
    // face's normal applies.
    piece.normal = [inner](const Vec3& p, const Vec3&) { return safeNormalize(p - glm::clamp(p, -inner, inner)); };
    return {piece};
}

std::vector<ShapePiece> cylinderShape(double radiusBottom, double radiusTop, double height, int segments) {
    ShapePiece piece;
    addRing(piece.points, radiusBottom, -height * 0.5, segments);
    addRing(piece.points, radiusTop, height * 0.5, segments);
    piece.normal = [=](const Vec3& p, const Vec3&) {
        Vec3 radial = safeNormalize(Vec3(p.x, 0, p.z));
        // Perpendicular to the slanted wall: for a cone of bottom radius 1, top radius 0 and
        // height 1 it leans up by 45 degrees. At the tip the radial part is zero and the normal
        // points straight along Y.
        return safeNormalize(radial * height + Vec3(0, radiusBottom - radiusTop, 0));
    };
    return {piece};
}

std::vector<ShapePiece> sphereShape(double radius, int segments, int rings) {
    ShapePiece piece;
    for (int i = 0; i <= rings; ++i) {
        double theta = kPi * i / rings;
        // Odd rings are turned by half a segment so that points sit between those of the rings
        // above and below. The first and last rings have almost no radius and become single
        // points.
        addRing(piece.points, radius * std::sin(theta), radius * std::cos(theta), segments, i % 2 ? kPi / segments : 0);
    }
    piece.normal = [](const Vec3& p, const Vec3&) { return safeNormalize(p); };
    return {piece};
}

std::vector<ShapePiece> capsuleShape(double radius, double height, int segments, int rings) {
    // Half the length of the straight part. A height below the diameter makes it zero, which
    // leaves a sphere of the given radius.
    double half = std::max(0.0, height * 0.5 - radius);
    ShapePiece piece;
    int halfRings = std::max(1, rings / 2);
    // Both caps are built together from pole to equator; the last rings, at +half and -half, are
    // the ends of the straight wall.
    for (int i = 0; i <= halfRings; ++i) {
        double theta = 0.5 * kPi * i / halfRings;
        addRing(piece.points, radius * std::sin(theta), half + radius * std::cos(theta), segments);
        addRing(piece.points, radius * std::sin(theta), -half - radius * std::cos(theta), segments);
    }
    piece.normal = [half](const Vec3& p, const Vec3&) {
        return safeNormalize(p - Vec3(0, std::clamp(p.y, -half, half), 0));
    };
    return {piece};
}

std::vector<ShapePiece> torusShape(double majorRadius, double minorRadius, int segments, int sides,
                                   double arcDegrees, double startDegrees) {
    std::vector<ShapePiece> pieces;
    double start = startDegrees * kPi / 180, span = arcDegrees * kPi / 180;
    // Points away from the nearest point on the circle through the middle of the tube.
    NormalField normal = [majorRadius](const Vec3& p, const Vec3&) {
        Vec3 ring = safeNormalize(Vec3(p.x, 0, p.z)) * majorRadius;
        return safeNormalize(p - ring);
    };
    for (int k = 0; k < segments; ++k) {
        ShapePiece piece;
        // Each piece spans two cross-sections, and the second is computed from the same k + e as
        // the next piece's first, so they coincide exactly. An arc of 90 degrees in 3 segments has
        // sections at 0, 30, 60 and 90.
        for (int e = 0; e < 2; ++e) {
            double phi = start + span * (k + e) / segments;
            Vec3 u(std::cos(phi), 0, std::sin(phi));
            for (int s = 0; s < sides; ++s) {
                double psi = 2 * kPi * s / sides;
                piece.points.push_back(u * majorRadius + (u * std::cos(psi) + Vec3(0, std::sin(psi), 0)) * minorRadius);
            }
        }
        piece.normal = normal;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<ShapePiece> latheShape(const std::vector<Vec2>& profile, const LatheOptions& options) {
    if (profile.size() < 2) throw std::runtime_error("a lathe profile needs at least two points");
    // Equal heights are allowed, for flat steps; only a falling profile is refused, because the
    // outward normals and the convexity test rely on its direction.
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        if (profile[i + 1].y < profile[i].y) throw std::runtime_error("a lathe profile must rise");
    std::vector<ShapePiece> pieces;
    const int segments = std::max(6, options.segments);

    if (options.wallThickness <= 0) {
        // Shared by the normal functions of all pieces, which keep it alive after this call.
        auto outer = std::make_shared<ProfileNormals>(profile);
        NormalField normal = [outer](const Vec3& p, const Vec3& face) {
            Vec3 n;
            outer->evaluate(p, face, n);
            return n;
        };
        // Runs where the outline bends towards the axis make convex pieces.
        size_t begin = 0;
        // A bulge (1,0), (2,1), (1,2) has a cross product of 2 and stays one piece. A waist (2,0),
        // (1,1), (2,2) has -2 and is cut at its narrow point.
        while (begin + 1 < profile.size()) {
            size_t end = begin + 1;
            while (end + 1 < profile.size() &&
                   cross2(profile[end] - profile[end - 1], profile[end + 1] - profile[end]) >= -1e-12)
                ++end;
            ShapePiece piece;
            for (size_t i = begin; i <= end; ++i) addRing(piece.points, profile[i].x, profile[i].y, segments);
            piece.normal = normal;
            pieces.push_back(std::move(piece));
            // The next run starts on the ring that ended this one, so the two pieces share that
            // face.
            begin = end;
        }
        return pieces;
    }

    const double t = options.wallThickness;
    std::vector<Vec2> innerProfile;
    // The wall is measured horizontally, so a slanted wall is thinner across than wallThickness.
    // Where the profile is narrower than the wall, the inside closes on the axis.
    for (const auto& p : profile) innerProfile.push_back({std::max(0.0, p.x - t), p.y});
    auto outer = std::make_shared<ProfileNormals>(profile);
    auto inner = std::make_shared<ProfileNormals>(innerProfile, -1);
    NormalField normal = [outer, inner](const Vec3& p, const Vec3& face) {
        Vec3 a, b;
        double da = outer->evaluate(p, face, a);
        double db = inner->evaluate(p, face, b);
        // Where both surfaces are equally near, the side whose normal fits the face better wins.
        if (std::fabs(da - db) < 1e-9) return glm::dot(a, face) >= glm::dot(b, face) ? a : b;
        return da < db ? a : b;
    };
    const int sectors = std::max(3, options.sectors);
    // Arc steps within one sector, rounded down: 24 segments in 8 sectors give 3 steps each.
    const int steps = std::max(1, segments / sectors);
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int s = 0; s < sectors; ++s) {
            // The hull of the inner and outer arcs at two heights. It bridges the inner arc with a
            // straight chord, so the hollow is a polygon with as many sides as there are sectors;
            // more sectors make it rounder.
            ShapePiece piece;
            double from = 2 * kPi * s / sectors, span = 2 * kPi / sectors;
            for (size_t i = k; i <= k + 1; ++i) {
                addRing(piece.points, profile[i].x, profile[i].y, steps, from, span, false);
                addRing(piece.points, innerProfile[i].x, innerProfile[i].y, steps, from, span, false);
            }
            piece.normal = normal;
            pieces.push_back(std::move(piece));
        }
    if (options.floorThickness > 0) {
        ShapePiece floor;
        double y0 = profile.front().y, y1 = y0 + options.floorThickness;
        // Inner radius at a height, interpolated along the profile. Heights above the top take the
        // last radius, and a flat step takes its starting one.
        auto innerRadiusAt = [&](double y) {
            for (size_t k = 0; k + 1 < innerProfile.size(); ++k)
                if (y <= innerProfile[k + 1].y || k + 2 == innerProfile.size()) {
                    double span = innerProfile[k + 1].y - innerProfile[k].y;
                    double f = span > 0 ? std::clamp((y - innerProfile[k].y) / span, 0.0, 1.0) : 0.0;
                    return innerProfile[k].x + (innerProfile[k + 1].x - innerProfile[k].x) * f;
                }
            return innerProfile.back().x;
        };
        // The floor reaches into the wall so that no gap is left: with a wall of 0.2 and an inner
        // radius of 1 its radius is 1.1 at the bottom, and 1.05 at the top if the wall is upright.
        // It gets no normal function and is shaded flat.
        addRing(floor.points, innerRadiusAt(y0) + t * 0.5, y0, segments);
        addRing(floor.points, innerRadiusAt(y1) + t * 0.25, y1, segments);
        pieces.push_back(std::move(floor));
    }
    return pieces;
}

std::vector<std::vector<Vec2>> convexDecomposition(std::vector<Vec2> outline) {
    if (outline.size() < 3) return {};
    // The convexity, ear and inside tests below all assume counterclockwise order.
    if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    if (isConvex(outline)) return {outline};

    // Ear clipping into triangles of indices.
    std::vector<int> remaining(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) remaining[i] = int(i);
    // Polygons hold indices, not points, so that shared diagonals can later be matched exactly.
    std::vector<std::vector<int>> polys;
    size_t guard = 0;
    while (remaining.size() > 3 && guard++ < 10000) {
        const size_t n = remaining.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            int ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
            const Vec2 &a = outline[size_t(ia)], &b = outline[size_t(ib)], &c = outline[size_t(ic)];
            // Only a corner that turns left can be an ear; inward and straight corners are passed
            // over.
            if (cross2(b - a, c - b) <= 1e-12) continue;
            bool blocked = false;
            for (int other : remaining)
                if (other != ia && other != ib && other != ic && insideTriangle(outline[size_t(other)], a, b, c)) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            polys.push_back({ia, ib, ic});
            remaining.erase(remaining.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) throw std::runtime_error("an extrusion outline is not a simple polygon");
    }
    // The three corners left over form the last triangle.
    polys.push_back(remaining);

    // Merge neighbours across shared diagonals while the union stays convex.
    auto toPoints = [&](const std::vector<int>& ids) {
        std::vector<Vec2> pts;
        for (int i : ids) pts.push_back(outline[size_t(i)]);
        return pts;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t p = 0; p < polys.size() && !merged; ++p)
            for (size_t q = p + 1; q < polys.size() && !merged; ++q) {
                const auto &A = polys[p], &B = polys[q];
                for (size_t i = 0; i < A.size() && !merged; ++i) {
                    int a0 = A[i], a1 = A[(i + 1) % A.size()];
                    for (size_t j = 0; j < B.size(); ++j) {
                        // Two counterclockwise neighbours run along their common edge in opposite
                        // directions, so a0 to a1 in one is a1 to a0 in the other.
                        if (B[j] != a1 || B[(j + 1) % B.size()] != a0) continue;
                        std::vector<int> joined;
                        // Walks A from a1 round to a0, drops a0, then walks B from a0 to the
                        // corner before a1, so neither appears twice. Triangles 0,1,2 and 0,2,3
                        // join to 0,1,2,3.
                        for (size_t k = 0; k < A.size(); ++k) joined.push_back(A[(i + 1 + k) % A.size()]);
                        joined.pop_back();
                        for (size_t k = 0; k < B.size() - 1; ++k) joined.push_back(B[(j + 1 + k) % B.size()]);
                        if (isConvex(toPoints(joined))) {
                            polys[p] = joined;
                            polys.erase(polys.begin() + long(q));
                            // Ends all the scans, since erasing has shifted the list that p and q
                            // index; the outer loop then starts again from the first pair.
                            merged = true;
                        }
                        break;
                    }
                }
            }
    }
    std::vector<std::vector<Vec2>> out;
    for (const auto& ids : polys) out.push_back(toPoints(ids));
    return out;
}

// Each convex part becomes a prism with its points at both ends of the depth. Without a normal
// function the sides stay flat, and an outline of fewer than three points gives no pieces.
std::vector<ShapePiece> extrusionShape(const std::vector<Vec2>& outline, double depth) {
    std::vector<ShapePiece> pieces;
    for (const auto& poly : convexDecomposition(outline)) {
        ShapePiece piece;
        for (const auto& p : poly) {
            piece.points.push_back({p.x, p.y, -depth * 0.5});
            piece.points.push_back({p.x, p.y, depth * 0.5});
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace content
