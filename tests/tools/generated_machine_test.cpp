/*
 * Compares the generated machine description with the sizes it has to satisfy. The first test
 * measures drum teeth against the distance between the two drum axes and places both axes in the
 * hotspot box. The second ties item sizes to the mouth through the single number largestItem.
 * Neither test builds anything; both judge JSON and mesh content that must already exist.
 */
#include "generated_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using content_test::readJson;
using content_test::readMesh;
using content_test::vec;
using engine::Vector3;

namespace {

// Largest distance of any collider point from the drum's own axis (X through its origin).
float reach(const nlohmann::json& drum) {
    float r = 0;
    for (const auto& c : drum["colliders"])
        for (const auto& p : c["points"]) r = std::max(r, std::hypot(p[1].get<float>(), p[2].get<float>()));
    return r;
}

}  // namespace

TEST(GeneratedMachine, DrumsInterleaveInsideTheWorkingZone) {
    nlohmann::json machine = readJson("machine/machine.json");
    EXPECT_EQ(machine["hotspot"]["name"], "Hotspot");
    EXPECT_EQ(machine["housing"]["mesh"], "machine/housing.mesh");
    EXPECT_EQ(readMesh(machine["housing"]["mesh"]).submeshes.size(), 2u);  // body (level colour) and trim
    // A fatal assertion, because the lines below index element 0 of these arrays.
    for (const char* family : {"clockwiseDrums", "counterClockwiseDrums", "clockwiseModels", "counterClockwiseModels"})
        ASSERT_FALSE(machine[family].empty()) << family;
    for (const char* family : {"clockwiseModels", "counterClockwiseModels"}) EXPECT_EQ(readMesh(machine[family][0]["mesh"]).validate(), "");

    const auto& cw = machine["clockwiseDrums"][0];
    const auto& ccw = machine["counterClockwiseDrums"][0];
    const Vector3 a = vec(cw["position"]), b = vec(ccw["position"]);
    // Clockwise drums (turning about +X) sit on the -Z side, so both tops move towards the middle.
    EXPECT_LT(a.z, b.z);
    // Full distance between the origins, not just along Z. With a reach of 0.6 each and a spacing
    // of 1.0, the teeth overlap by 0.2.
    const float spacing = (b - a).magnitude();
    EXPECT_GT(reach(cw) + reach(ccw), spacing) << "the teeth must overlap to grip";
    EXPECT_GT(cw["colliders"].size(), 10u);

    // The JSON stores the full size, so half of it bounds the distance from the centre. X is left
    // out because it is the direction the drums' axes run in.
    const Vector3 centre = vec(machine["hotspot"]["center"]), half = vec(machine["hotspot"]["size"]) * 0.5f;
    for (const Vector3& axis : {a, b}) {
        EXPECT_LE(std::fabs(axis.z - centre.z), half.z);
        EXPECT_LE(std::fabs(axis.y - centre.y), half.y);
    }
}

TEST(GeneratedMachine, EveryItemFitsThroughTheMouth) {
    nlohmann::json machine = readJson("machine/machine.json");
    const Vector3 mouth = vec(machine["mouth"]["size"]);
    const float largest = machine["largestItem"].get<float>();
    EXPECT_LE(largest, std::min(mouth.x, mouth.z));
    const nlohmann::json index = readJson("items/index.json");
    for (const auto& entry : index["items"]) {
        Vector3 size = vec(readJson(entry["description"])["bounds"]["size"]);
        // Longest side <= largestItem <= narrower side of the mouth, so the two checks together
        // cover each item.
        EXPECT_LE(std::max({size.x, size.y, size.z}), largest) << entry["code"];
    }
}
