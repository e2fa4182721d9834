/*
 * Checks props from two sides: the meshes already in the content folder against their entries in
 * props/index.json, and the generator against recipes it must refuse. The first test only reads;
 * the second writes each recipe to a temporary folder and runs generateProps on it.
 */
#include "generated_content.h"

#include "tools/content_gen/props/prop_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <unistd.h>

using content_test::readJson;
using content_test::readMesh;
using content_test::vec;
using engine::Vector3;

// Every prop stands on its origin with the size the index gives, so that the rooms can put it
// on a floor or a surface; glowing parts get a submesh of their own.
TEST(GeneratedProps, EveryPropStandsOnItsOriginWithItsIndexedSize) {
    const nlohmann::json index = readJson("props/index.json");
    ASSERT_GE(index["props"].size(), 30u);
    for (const auto& prop : index["props"]) {
        SCOPED_TRACE(prop["name"].get<std::string>());
        const engine::MeshData mesh = readMesh(prop["mesh"]);
        EXPECT_EQ(mesh.validate(), "");
        EXPECT_EQ(mesh.submeshes.size(), prop["glow"].get<bool>() ? 2u : 1u);
        // For a size of (1, 2, 1) the bounds must run from 0 to 2 in y and from -0.5 to 0.5 in x
        // and z.
        const engine::Bounds b = mesh.bounds();
        const Vector3 size = vec(prop["size"]);
        EXPECT_NEAR(b.min().y, 0, 1e-3);
        EXPECT_NEAR(b.center.x, 0, 1e-3);
        EXPECT_NEAR(b.center.z, 0, 1e-3);
        EXPECT_NEAR((b.size() - size).magnitude(), 0, 1e-3);
        EXPECT_GT(prop["surface"].get<float>(), 0);
        // The small slack admits a surface level with the prop's top despite rounding.
        EXPECT_LE(prop["surface"].get<float>(), size.y + 1e-4f);
    }
}

TEST(GeneratedProps, BadRecipesAreRefusedNamingTheProp) {
    struct Case { const char* what; const char* recipe; const char* message; };
    const Case cases[] = {
        {"no props", R"({"props": {}})", "needs \"props\""},
        {"only glowing parts", R"({"props": {"lamp": {"colors": {"a": "#ffffff"},
            "parts": [{"shape": "box", "color": "a", "glow": true}]}}})", "$.props.lamp: needs at least one part that does not glow"},
        {"surface above the top", R"({"props": {"table": {"surface": 5, "colors": {"a": "#ffffff"},
            "parts": [{"shape": "box", "color": "a"}]}}})", "$.props.table.surface: outside the prop"},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("generated-props-test-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each recipe starts from an empty folder, so output of an earlier case cannot affect it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "props.json") << c.recipe;
        try {
            // Refusal means a std::runtime_error; getting past this call is the failure.
            content::generateProps(folder / "props.json", folder / "content");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Only part of the text has to match, but for two cases that part includes the path to
            // the prop.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(folder);
}
