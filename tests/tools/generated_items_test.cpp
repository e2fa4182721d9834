// Checks every generated item description against its meshes: the shard graph, convexity and
// bounds of the colliders, and the gameplay values.

#include "generated_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

using content_test::readJson;
using content_test::readMesh;
using content_test::vec;
using engine::Vector3;

namespace {

// True when `p` lies on the inner side of every triangle plane of a closed convex mesh.
bool insideConvexMesh(const engine::MeshData& mesh, const Vector3& p, float tolerance) {
    // Each submesh is a list of indices, three to a triangle. The loop condition keeps all three
    // within the list.
    for (const auto& list : mesh.submeshes)
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const Vector3 &a = mesh.positions[list[t]], &b = mesh.positions[list[t + 1]], &c = mesh.positions[list[t + 2]];
            // The cross product points outwards for outward winding, and its length is twice the
            // triangle's area.
            Vector3 n = Vector3::cross(b - a, c - a);
            float len = n.magnitude();
            if (len < 1e-6f) continue;  // too thin to give a trustworthy plane in floats
            // Dividing by the length turns the dot product into a distance from the plane. A
            // positive tolerance allows a point slightly outside, and a negative one demands that
            // it lies at least that far inside.
            if (Vector3::dot(n / len, p - a) > tolerance) return false;
        }
    return true;
}

// `half` holds half the size on each axis of a box centred on the origin.
bool insideBounds(const Vector3& p, const Vector3& half, float tolerance) {
    return std::fabs(p.x) <= half.x + tolerance && std::fabs(p.y) <= half.y + tolerance && std::fabs(p.z) <= half.z + tolerance;
}

}  // namespace

TEST(GeneratedItems, IndexListsEnoughDistinctItems) {
    nlohmann::json index = readJson("items/index.json");
    std::set<std::string> codes;
    for (const auto& entry : index["items"]) codes.insert(entry["code"].get<std::string>());
    EXPECT_GE(codes.size(), 24u);
    // The set drops repeated codes, so equal sizes mean that each code occurs once.
    EXPECT_EQ(codes.size(), index["items"].size());
}

TEST(GeneratedItems, EveryItemHasAConnectedGraphOfConvexShardsInsideItsBounds) {
    const std::set<std::string> sounds = {"Plastic", "Metal", "Glass", "Wood"};
    const nlohmann::json index = readJson("items/index.json");
    for (const auto& entry : index["items"]) {
        const std::string code = entry["code"];
        SCOPED_TRACE(code);
        nlohmann::json item = readJson(entry["description"]);
        EXPECT_EQ(item["code"], code);
        EXPECT_TRUE(sounds.count(item["sound"].get<std::string>()));
        EXPECT_GT(item["coinReward"].get<int>(), 0);
        EXPECT_GT(item["mass"].get<float>(), 0);
        const auto& b = item["breakable"];
        EXPECT_GT(b["breakThreshold"].get<float>(), 0);
        EXPECT_GT(b["pressure"].get<float>(), 0);
        EXPECT_GT(b["brittleness"].get<float>(), 0);
        EXPECT_LT(b["brittleness"].get<float>(), 1);
        // Equal limits are allowed and give a timer without a range.
        EXPECT_LE(b["minTimer"].get<float>(), b["maxTimer"].get<float>());
        EXPECT_GT(item["icon"]["trayScale"].get<float>(), 0);
        EXPECT_FALSE(item["colors"].empty());

        const Vector3 half = vec(item["bounds"]["size"]) * 0.5f;
        const float tolerance = 1e-3f;
        engine::MeshData intact = readMesh(item["mesh"]);
        EXPECT_EQ(intact.validate(), "");
        engine::Bounds ib = intact.bounds();
        // The stated size must match the intact mesh, since the shards are measured against it
        // below.
        EXPECT_NEAR((ib.extents - half).magnitude(), 0, 2e-3f);

        const auto& shards = item["shards"];
        const size_t n = shards.size();
        EXPECT_GE(n, 8u);
        EXPECT_LE(n, 40u);
        std::set<std::string> names;
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(shards[i]["name"].get<std::string>());
            names.insert(shards[i]["name"].get<std::string>());
            // Neighbour lists: other shards of this item, listed both ways, no repeats.
            std::set<int> seen;
            for (const auto& j : shards[i]["neighbours"]) {
                int k = j.get<int>();
                // These two are assertions because `k` is used as an index right after; a bad
                // value has to end the test here.
                ASSERT_GE(k, 0);
                ASSERT_LT(size_t(k), n);
                EXPECT_NE(size_t(k), i);
                // insert reports false for a value already in the set, which exposes a repeated
                // neighbour.
                EXPECT_TRUE(seen.insert(k).second);
                const auto& back = shards[size_t(k)]["neighbours"];
                // The neighbour must list this shard in return.
                EXPECT_NE(std::find(back.begin(), back.end(), int(i)), back.end());
            }
            // The mesh is convex, wound outwards, and its collider hull holds every vertex.
            engine::MeshData mesh = readMesh(shards[i]["mesh"]);
            ASSERT_EQ(mesh.validate(), "");
            ASSERT_FALSE(mesh.positions.empty());
            // Faces carry their own copies of the corners: test each corner once.
            std::vector<Vector3> corners = mesh.positions;
            auto less = [](const Vector3& a, const Vector3& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
            std::sort(corners.begin(), corners.end(), less);
            // unique removes only equal elements that stand next to each other, so the corners are
            // sorted first.
            corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
            // The mean of the distinct corners lies strictly inside any convex solid with volume.
            // Repeated corners would only pull it towards some of them.
            Vector3 centroid{};
            for (const auto& p : corners) centroid += p;
            centroid /= float(corners.size());
            // A mesh is convex when no corner lies outside the plane of any face. Faces wound
            // inwards fail too, because their normals put the other corners outside.
            for (const auto& p : corners) EXPECT_TRUE(insideConvexMesh(mesh, p, 1e-4f));
            // The negative tolerance asks for the centroid to be at least 1e-6 behind every tested
            // plane, so a flat shard fails.
            EXPECT_TRUE(insideConvexMesh(mesh, centroid, -1e-6f));
            const Vector3 centre = vec(shards[i]["center"]);
            EXPECT_TRUE(insideBounds(centre, half, tolerance));
            const auto& hull = shards[i]["hull"];
            // Four points are the fewest that can enclose a volume.
            EXPECT_GE(hull.size(), 4u);
            for (const auto& h : hull) {
                // Hull points are stored relative to the shard's centre, as the mesh is. The
                // centre is added for the item's bounds but not for the shard's own mesh.
                EXPECT_TRUE(insideBounds(vec(h) + centre, half, tolerance));
                EXPECT_TRUE(insideConvexMesh(mesh, vec(h), 1e-3f));
            }
        }
        // A repeated shard name would leave fewer entries in the set than there are shards.
        EXPECT_EQ(names.size(), n);

        // Connected: every shard is reached from the first.
        std::vector<bool> reached(n, false);
        // A depth-first walk with its own stack. A shard is marked when it is pushed, so it enters
        // the stack only once and the walk ends even though every link runs both ways.
        std::vector<size_t> stack{0};
        reached[0] = true;
        while (!stack.empty()) {
            size_t s = stack.back();
            stack.pop_back();
            for (const auto& j : shards[s]["neighbours"])
                if (!reached[j.get<size_t>()]) {
                    reached[j.get<size_t>()] = true;
                    stack.push_back(j.get<size_t>());
                }
        }
        // A shard left unmarked belongs to a piece that nothing joins to the first one.
        EXPECT_EQ(std::count(reached.begin(), reached.end(), true), long(n));
    }
}
