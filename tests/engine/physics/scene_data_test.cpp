// Physics components made from scene files and copies, and mesh colliders from ".mesh" files.

#include "physics_test_support.h"

#include "engine/core/dump.h"
#include "engine/render/mesh_data.h"

#include <fstream>

namespace physicstest {
namespace {

// Writes its content below root_, which is the engine's content root, so scenes and meshes are
// found by relative path.
class SceneData : public PhysicsTest {
protected:
    // Creates the folders on the way first, because an ofstream does not. The stream is a
    // temporary, so the text is flushed and the file closed before the next statement loads it.
    void writeFile(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    // A unit cube centred on the origin, as twelve triangles.
    static engine::MeshData cube() {
        engine::MeshData mesh;
        // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary
        // 101) is (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            mesh.positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        // Six indices make one face, in the order -z, +z, -y, +y, -x, +x. The numbers refer to the
        // corner order of the loop above, so the two must change together.
        mesh.submeshes.push_back({0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                  2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
        // One normal and one UV for each of the eight positions. The tests here look at collision
        // and bounds, so the values do not matter to them.
        mesh.normals.assign(8, {0, 1, 0});
        mesh.uvs.assign(8, {});
        return mesh;
    }
};

// Crate falls from y = 6 through the trigger sphere Hotspot onto Floor, while Pole is kinematic.
// The test then copies Crate to check that the loaded fields travel with it.
TEST_F(SceneData, SceneFilesCreateBodiesAndCollidersWithTheirFields) {
    writeFile("scenes/Drop.json", R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Hotspot", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}}]},
      {"name": "Crate", "transform": {"position": [0, 6, 0]},
       "components": [
         {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0, "angularDrag": 0.5}},
         {"type": "BoxCollider", "fields": {"size": [1, 2, 1], "center": [0, 1, 0]}}]},
      {"name": "Pole", "transform": {"position": [5, 0, 0]},
       "components": [
         {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
         {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": 1}}]}
    ]})");
    ASSERT_TRUE(eng().loadSceneNow("Drop"));
    auto crate = eng().find("Crate");
    auto body = crate->getComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass(), 3);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.5f);
    EXPECT_TRUE(eng().find("Hotspot")->getComponent<engine::SphereCollider>()->isTrigger());
    EXPECT_TRUE(eng().find("Pole")->getComponent<engine::Rigidbody>()->isKinematic());
    // The object stands at y = 6 and its box is centred 1 above it, so the centre of mass is at 7.
    EXPECT_NEAR(body->worldCenterOfMass().y, 7.0f, 1e-3f);
    // Three seconds are ample for the 6 m drop, which takes about 1.1 s. The box reaches from 0 to
    // 2 above the object's origin, so at rest the origin itself is at the floor's height.
    steps(150);
    // The box stands on the floor on its offset collider; the pole does not fall.
    EXPECT_NEAR(crate->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(eng().find("Pole")->transform().position().y, 0.0f, 1e-5f);

    auto dump = engine::dumpObject(*crate);
    EXPECT_EQ(dump["components"]["Rigidbody"]["mass"], 3);
    EXPECT_EQ(dump["components"]["BoxCollider"]["size"], engine::Json::parse("[1, 2, 1]"));

    // A copy carries the fields and becomes a body of its own.
    auto copy = eng().instantiate(crate, Vector3(3, 4, 0), Quaternion::identity());
    EXPECT_FLOAT_EQ(copy->getComponent<engine::Rigidbody>()->mass(), 3);
    EXPECT_EQ(copy->getComponent<engine::BoxCollider>()->size(), Vector3(1, 2, 1));
    steps(100);
    EXPECT_NEAR(copy->transform().position().y, 0.0f, 0.05f);
}

TEST_F(SceneData, MeshCollidersReadMeshFiles) {
    std::filesystem::create_directories(root_ / "meshes");
    // The mesh file has to be on disk before the scene that names it is loaded.
    ASSERT_TRUE(engine::saveMesh(cube(), (root_ / "meshes/cube.mesh").string()));
    writeFile("scenes/Meshes.json", R"({"objects": [
      {"name": "Ground", "transform": {"scale": [20, 1, 20], "position": [0, -0.5, 0]},
       "components": [{"type": "MeshCollider", "fields": {"mesh": "meshes/cube.mesh"}}]},
      {"name": "Rock", "transform": {"position": [0, 3, 0], "scale": [2, 2, 2]},
       "components": [
         {"type": "Rigidbody"},
         {"type": "MeshCollider", "fields": {"mesh": "meshes/cube.mesh", "convex": true}}]}
    ]})");
    ASSERT_TRUE(eng().loadSceneNow("Meshes"));
    steps(150);
    // A 2 m hull resting on the triangle-mesh ground (the hull's margin adds a little).
    EXPECT_NEAR(eng().find("Rock")->transform().position().y, 1.0f, 0.05f);
    // The bounds include the object's scale: a cube of width 1 scaled by 20 is 20 wide.
    auto bounds = eng().find("Ground")->getComponent<engine::MeshCollider>()->bounds();
    EXPECT_NEAR(bounds.size().x, 20.0f, 0.1f);

    // A missing mesh is a content error: logged, and the collider takes no part.
    engine::log::setEcho(false);
    auto broken = object("Broken", {0, 10, 0});
    // The path is deliberately absent from the content folder. The echo is off because the
    // resulting error is expected.
    broken->addComponent<engine::MeshCollider>()->setMesh("meshes/missing.mesh");
    EXPECT_FALSE(physics().raycastAll({0, 20, 0}, Vector3::down()).empty());
    engine::log::setEcho(true);
    ASSERT_FALSE(engine::log::problems().empty());
    EXPECT_NE(engine::log::problems().back().text.find("Broken"), std::string::npos);
    // Broken sits at y = 10, between the ray's start at 20 and the top of Rock at about 2. If its
    // collider took part, it would be the first result.
    EXPECT_EQ(physics().raycastAll({0, 20, 0}, Vector3::down()).front().collider->object()->name(), "Rock");
}

// The mesh comes from memory instead of a file, and convex is left unset although the object has a
// Rigidbody.
TEST_F(SceneData, MeshDataGivenDirectlyAndTheHullUnderAMovingBody) {
    auto data = std::make_shared<engine::MeshData>(cube());
    auto ground = object("Ground", {0, -0.5f, 0});
    box(ground, {10, 1, 10});
    auto rock = object("Rock", {0, 2, 0});
    rock->addComponent<engine::Rigidbody>();
    // Not convex, but under a moving body: it collides as its hull, with a warning.
    engine::log::setEcho(false);
    rock->addComponent<engine::MeshCollider>()->setMeshData(data);
    steps(100);
    engine::log::setEcho(true);
    // The ground's top is at 0 and the hull is 1 high, so its centre rests at 0.5.
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f);
    ASSERT_FALSE(engine::log::problems().empty());
    EXPECT_NE(engine::log::problems().back().text.find("convex hull"), std::string::npos);
}

}  // namespace
}  // namespace physicstest
