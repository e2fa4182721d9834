/*
 * Checks the spiral's platform templates, ball, column and base as read from spiral/spiral.json
 * and the meshes it names. checkPieces does the work for both the safe and the bad platforms: it
 * relies on list position n - 1 holding the piece of n sections and rebuilds the expected names
 * from n. Heights are measured from each part's own origin.
 */
#include "generated_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

using content_test::readJson;
using content_test::readMesh;
using content_test::vec;

namespace {

std::string pieceName(int sections) {
    char name[32];
    // Names carry three times the section count, padded to two digits: 1 section gives platform03,
    // 11 give platform33.
    std::snprintf(name, sizeof name, "platform%02d", 3 * sections);
    return name;
}

// Angle in degrees of a point, measured like the pieces: 0 along +Z, growing towards -X.
double angleOf(const nlohmann::json& p) {
    double a = std::atan2(-p[0].get<double>(), p[2].get<double>()) * 180 / std::numbers::pi;
    // atan2 returns -180 to 180, so a point on +X comes out as -90 and becomes 270. The small
    // tolerance keeps rounding noise just below 0 from turning into almost 360, which would fail
    // the first section.
    return a < -1e-6 ? a + 360 : a;
}

void checkPieces(const nlohmann::json& list, int count, const char* tag, bool bad) {
    // A fatal assertion returns from this helper only, so the caller still checks its next list.
    ASSERT_EQ(list.size(), size_t(count));
    for (int n = 1; n <= count; ++n) {
        const auto& piece = list[size_t(n - 1)];
        const std::string name = pieceName(n);
        SCOPED_TRACE(name);
        EXPECT_EQ(piece["name"], name);
        EXPECT_EQ(piece["sections"], n);
        // A missing rotator key counts as false.
        EXPECT_EQ(piece.value("rotator", false), bad);
        const auto& children = piece["children"];
        // The children are found by index below, so their order is part of the format: colliders,
        // chunks, mesh.
        ASSERT_EQ(children.size(), 3u);
        EXPECT_EQ(children[0]["name"], name + "_colliders");
        EXPECT_EQ(children[1]["name"], name + "_chunks");
        EXPECT_EQ(children[2]["name"], name + "_mesh");
        EXPECT_EQ(children[0]["tag"], tag);
        EXPECT_EQ(children[0]["layer"], "Platform");
        EXPECT_EQ(children[1]["active"], false);
        EXPECT_EQ(readMesh(children[2]["mesh"]).validate(), "");

        // One collider per section, each inside its own 30 degrees, tops at the piece's origin height.
        const auto& colliders = children[0]["colliders"];
        ASSERT_EQ(colliders.size(), size_t(n));
        double top = -1e9;
        for (int k = 0; k < n; ++k)
            for (const auto& p : colliders[size_t(k)]["points"]) {
                double a = angleOf(p);
                // Collider k must span its own slot, so k = 2 allows 60 to 90 degrees, with a
                // small margin for points on the shared edges.
                EXPECT_GE(a, 30.0 * k - 1e-3);
                EXPECT_LE(a, 30.0 * (k + 1) + 1e-3);
                top = std::max(top, p[1].get<double>());
            }
        // Bad pieces stand 0.03 higher than the safe ones.
        EXPECT_NEAR(top, bad ? 0.03 : 0.0, 1e-6);
        EXPECT_GE(children[1]["pieces"].size(), size_t(n));
        for (const auto& chunk : children[1]["pieces"]) EXPECT_FALSE(readMesh(chunk["mesh"]).positions.empty());
    }
}

}  // namespace

TEST(GeneratedSpiral, ArcTemplatesHaveTheNamesTheGeneratorLooksUp) {
    nlohmann::json spiral = readJson("spiral/spiral.json");
    EXPECT_EQ(spiral["sectionAngle"], 30.0);
    // Eleven sections reach 330 degrees, so no template closes the full circle; the bad ones stop
    // at 180.
    checkPieces(spiral["platforms"], 11, "Safe", false);
    checkPieces(spiral["badPlatforms"], 6, "Unsafe", true);
}

TEST(GeneratedSpiral, BallColumnAndBase) {
    nlohmann::json spiral = readJson("spiral/spiral.json");
    const auto& ball = spiral["ball"];
    engine::Bounds b = readMesh(ball["mesh"]).bounds();
    // Extents are half sizes, so the vertical one equals the radius.
    EXPECT_NEAR(b.extents.y, ball["radius"].get<float>(), 1e-3f);
    EXPECT_GE(ball["chunks"]["pieces"].size(), 4u);
    EXPECT_EQ(ball["chunks"]["active"], false);
    // The column hangs one unit below its origin, so a height scale stretches it downwards.
    engine::Bounds c = readMesh(spiral["cylinder"]["mesh"]).bounds();
    EXPECT_NEAR(c.max().y, 0, 1e-4f);
    // With this placement a Y scale of 5 leaves the top at 0 and moves the bottom to -5.
    EXPECT_NEAR(c.min().y, -1, 1e-4f);
    EXPECT_EQ(spiral["base"]["tag"], "Finish");
    EXPECT_EQ(spiral["base"]["layer"], "Platform");
    EXPECT_FALSE(spiral["base"]["colliders"].empty());
    EXPECT_NEAR(readMesh(spiral["base"]["mesh"]).bounds().max().y, 0, 1e-4f);
}
