/*
 * Tests the solid geometry under the content generator: convex hulls, clipping by planes,
 * primitive shapes, lathe and outline decomposition, and part recipes read from JSON. Most cases
 * compare volume, area or piece counts with values worked out by hand. Shape functions return
 * point sets, which become solids only through ConvexPolyhedron::hull, and expectWellFormed then
 * checks the faces of hulled and clipped solids.
 */
#include "tools/content_gen/geometry/part_recipe.h"
#include "tools/content_gen/geometry/primitives.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

using content::ConvexPolyhedron;
using content::FaceKind;
using content::Vec2;
using content::Vec3;

namespace {

// Every face loop is planar, on its plane, and wound counter-clockwise about the outward normal.
void expectWellFormed(const ConvexPolyhedron& p) {
    // The centroid of a convex solid lies strictly inside it, so a negative distance to each face
    // plane proves that the normals point outwards.
    Vec3 inside = p.centroid();
    for (const auto& f : p.faces()) {
        ASSERT_GE(f.loop.size(), 3u);
        EXPECT_LT(f.plane.signedDistance(inside), 0);
        for (size_t i = 0; i < f.loop.size(); ++i) {
            EXPECT_NEAR(f.plane.signedDistance(f.loop[i]), 0, 1e-6);
            const Vec3& a = f.loop[i];
            const Vec3& b = f.loop[(i + 1) % f.loop.size()];
            const Vec3& c = f.loop[(i + 2) % f.loop.size()];
            // The cross product of two successive edges must point along the normal. The slightly
            // negative limit admits collinear corners and rounding.
            EXPECT_GE(glm::dot(glm::cross(b - a, c - b), f.plane.normal), -1e-9);
        }
    }
}

}  // namespace

TEST(ConvexGeometry, HullOfCubeWithInnerPoints) {
    std::vector<Vec3> points;
    // The three low bits of i choose x, y and z, so i = 5 gives the corner (1, 0, 1).
    for (int i = 0; i < 8; ++i) points.push_back({i & 1 ? 1.0 : 0.0, i & 2 ? 1.0 : 0.0, i & 4 ? 1.0 : 0.0});
    points.push_back({0.5, 0.5, 0.5});
    points.push_back({0.2, 0.7, 0.1});
    points.push_back({0.5, 0.5, 1.0});  // on a face: not a corner
    ConvexPolyhedron cube = ConvexPolyhedron::hull(points);
    EXPECT_EQ(cube.faces().size(), 6u);
    EXPECT_EQ(cube.vertices().size(), 8u);
    EXPECT_NEAR(cube.volume(), 1.0, 1e-12);
    EXPECT_NEAR(glm::distance(cube.centroid(), Vec3(0.5)), 0, 1e-12);
    expectWellFormed(cube);
}

TEST(ConvexGeometry, FlatOrTooFewPointsGiveNoSolid) {
    EXPECT_TRUE(ConvexPolyhedron::hull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).empty());
    // More points do not help when they all lie in the plane z = 0.
    EXPECT_TRUE(ConvexPolyhedron::hull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 0.2, 0}}).empty());
}

TEST(ConvexGeometry, ClippingAUnitCube) {
    struct Case {
        const char* name;
        Vec3 normal;
        double offset;
        double volume;
        size_t faces;
    };
    // Used for both the normal (s, s, 0) and the offset s, which makes the plane x + y = 1.
    const double s = std::sqrt(0.5);
    // Clipping keeps the side where dot(normal, p) <= offset. The wedge plane runs through two
    // opposite edges, leaving two triangles and three rectangles. The corner plane is x + y + z =
    // 2.5: it removes a tetrahedron with legs of 0.5, volume 0.125 / 6, and adds a seventh face.
    const Case cases[] = {
        {"half", {0, 1, 0}, 0.5, 0.5, 6},
        {"diagonal wedge", {s, s, 0}, s, 0.5, 5},
        {"corner off", {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}, 2.5 / std::sqrt(3.0), 1 - 0.5 * 0.5 * 0.5 / 6, 7},
        {"plane outside keeps all", {0, 1, 0}, 2, 1, 6},
        {"plane on a face keeps all", {0, 1, 0}, 1, 1, 6},
        {"everything outside", {0, 1, 0}, -0.5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConvexPolyhedron cube = ConvexPolyhedron::box(Vec3(0), Vec3(1));
        bool left = cube.clip({glm::normalize(c.normal), c.offset}, FaceKind::Cut);
        // clip reports whether any solid remains.
        EXPECT_EQ(left, c.volume > 0);
        EXPECT_NEAR(cube.volume(), c.volume, 1e-9);
        EXPECT_EQ(cube.faces().size(), c.faces);
        if (left) expectWellFormed(cube);
        size_t cuts = 0;
        for (const auto& f : cube.faces()) cuts += f.kind == FaceKind::Cut;
        // One new face appears when the plane really passes through the cube. A plane that misses
        // it or only touches a face must not add or relabel one.
        EXPECT_EQ(cuts, c.volume > 0 && c.volume < 1 ? 1u : 0u);
    }
}

TEST(ConvexGeometry, PrimitivesApproachTheirExactVolumes) {
    auto volumeOf = [](const std::vector<content::ShapePiece>& pieces) {
        double v = 0;
        // Adding up the volumes is right only when the pieces do not overlap; the shell below
        // tests that separately.
        for (const auto& p : pieces) v += ConvexPolyhedron::hull(p.points).volume();
        return v;
    };
    const double pi = std::numbers::pi;
    // Facets make the solids differ a little from the exact formulas, hence relative tolerances. A
    // 64-sided polygon inscribed in a unit circle has area 3.1365, about 0.16% less than pi.
    EXPECT_NEAR(volumeOf(content::sphereShape(1, 64, 32)), 4.0 / 3 * pi, 0.03 * 4.0 / 3 * pi);
    EXPECT_NEAR(volumeOf(content::cylinderShape(1, 1, 2, 64)), 2 * pi, 0.01 * 2 * pi);
    // A top radius of 0 makes a cone: pi * 1 * 3 / 3 = pi.
    EXPECT_NEAR(volumeOf(content::cylinderShape(1, 0, 3, 64)), pi, 0.01 * pi);
    // The exact torus volume is 2 * pi^2 * R * r^2, here with R = 2 and r^2 = 0.25.
    EXPECT_NEAR(volumeOf(content::torusShape(2, 0.5, 48, 24, 360, 0)), 2 * pi * pi * 2 * 0.25, 0.03 * 2 * pi * pi * 2 * 0.25);
    // A shell: one piece per sector, none overlapping, all between the outer radius and the
    // inner chords (the convex pieces flatten the inside of each sector).
    content::LatheOptions shell;
    shell.segments = 64;
    shell.sectors = 8;
    shell.wallThickness = 0.1;
    auto pieces = content::latheShape({{1, 0}, {1, 1}}, shell);
    ASSERT_EQ(pieces.size(), 8u);
    std::vector<ConvexPolyhedron> solids;
    for (const auto& p : pieces) solids.push_back(ConvexPolyhedron::hull(p.points));
    for (size_t i = 0; i < solids.size(); ++i) {
        for (const auto& v : solids[i].vertices()) {
            double r = std::hypot(v.x, v.z);
            EXPECT_LE(r, 1 + 1e-9);
            // Each of the 8 sectors spans 45 degrees. The chord across its inner wall of radius
            // 0.9 comes closest to the axis in the middle, 22.5 degrees from either end: 0.9 *
            // cos(pi / 8) = 0.83.
            EXPECT_GE(r, 0.9 * std::cos(pi / 8) - 1e-9);
        }
        for (size_t j = i + 1; j < solids.size(); ++j) {
            // Cutting a copy of one solid by all face planes of the other leaves their
            // intersection. Neighbours that merely share a wall leave nothing or a volume of about
            // 0.
            ConvexPolyhedron common = solids[i];
            for (const auto& f : solids[j].faces()) common.clip(f.plane, FaceKind::Cut);
            EXPECT_NEAR(common.empty() ? 0 : common.volume(), 0, 1e-9);
        }
    }
}

TEST(ConvexGeometry, LatheSplitsWhereTheOutlineBendsOutwards) {
    content::LatheOptions solid;
    // A bulb then a flaring neck: one convex belly, then one piece per outward-bending step.
    auto pieces = content::latheShape({{0, 0}, {1, 0.2}, {1, 1}, {0.3, 1.6}, {0.3, 1.8}, {0.5, 2.0}}, solid);
    // The outline turns outwards at (0.3, 1.6) and again at (0.3, 1.8). Cutting at both heights
    // gives the belly, the straight neck and the flare.
    EXPECT_EQ(pieces.size(), 3u);
    for (const auto& p : pieces) EXPECT_FALSE(ConvexPolyhedron::hull(p.points).empty());
    // This outline runs downwards in Y, which is rejected.
    EXPECT_THROW(content::latheShape({{1, 1}, {1, 0}}, solid), std::runtime_error);
}

TEST(ConvexGeometry, ConcaveOutlinesBecomeConvexPiecesOfTheSameArea) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        double area;
    };
    // The expected areas are sums of rectangles: the E has a 1 x 5 spine and bars of 2, 1 and 2,
    // together 10. The clockwise L has the same corners as the other one, so the result must not
    // depend on the input's direction.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"L clockwise", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, 3},
        {"E", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 4}, {3, 4}, {3, 5}, {0, 5}}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = content::convexDecomposition(c.outline);
        double area = 0;
        for (const auto& poly : pieces) {
            double a = 0;
            for (size_t i = 0; i < poly.size(); ++i) {
                const Vec2 &p = poly[i], &q = poly[(i + 1) % poly.size()], &r = poly[(i + 2) % poly.size()];
                // The shoelace sum is twice the signed area and positive for counter-clockwise
                // loops, so a piece wound the wrong way would reduce the total.
                a += p.x * q.y - p.y * q.x;
                EXPECT_GE((q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x), -1e-12) << "reflex corner";
            }
            area += a * 0.5;
        }
        EXPECT_NEAR(area, c.area, 1e-9);
    }
    // An outline that is already convex must stay in one piece.
    EXPECT_EQ(content::convexDecomposition({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).size(), 1u);
}

TEST(ConvexGeometry, RecipeTransformsAndReportsErrors) {
    nlohmann::json recipe = nlohmann::json::parse(R"({
        "colors": {"red": "#ff0000"},
        "parts": [{"shape": "box", "size": [2, 1, 1], "rotation": [0, 90, 0], "position": [0, 5, 0], "color": "red",
                   "positions": [[0, 5, 0], [10, 0, 0]]}]})");
    content::PartModel model = content::readPartModel(recipe, "test");
    // One recipe entry with two positions yields two parts.
    ASSERT_EQ(model.parts.size(), 2u);
    Vec3 lo, hi;
    model.parts[0].solid.bounds(lo, hi);
    // Turned a quarter about Y, the long side runs along Z.
    EXPECT_NEAR(hi.z - lo.z, 2, 1e-9);
    EXPECT_NEAR(hi.x - lo.x, 1, 1e-9);
    // The recipe gives height 5 in both position and positions; a centre at 5 rather than 10 shows
    // that the two are not added.
    EXPECT_NEAR((lo.y + hi.y) * 0.5, 5, 1e-9);

    struct Bad {
        const char* json;
        const char* message;
    };
    // Each recipe is meant to fail for one reason, and the message must hold the source name
    // passed in as well as the field or problem.
    const Bad bad[] = {
        {R"({"colors": {"a": "#000000"}, "parts": [{"shape": "blob", "color": "a"}]})", "parts[0].shape"},
        {R"({"colors": {"a": "#000000"}, "parts": [{"shape": "box", "color": "b"}]})", "unknown colour"},
        {R"({"colors": {"a": "nope"}, "parts": [{"shape": "box", "color": "a"}]})", "colors.a"},
        {R"({"colors": {"a": "#000000"}, "parts": [{"shape": "sphere", "color": "a"}]})", "radius"},
        {R"({"colors": {"a": "#000000"}, "parts": [{"shape": "box", "color": "a", "scale": [1, 0, 1]}]})", "scale"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.json);
        try {
            content::readPartModel(nlohmann::json::parse(b.json), "recipe.json");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("recipe.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}
