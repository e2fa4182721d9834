/*
 * Cuts a model into shards, links those that touch, and writes them as meshes plus JSON.
 * fractureAndLink builds the set and refuses one that is not connected; writeShards then saves a
 * mesh per shard through saveContentMesh. A shard's index ties everything together: its neighbour
 * list, its file number and its place in the JSON list.
 */
#include "tools/content_gen/output/shard_set.h"

#include "tools/content_gen/fracture/shard_graph.h"
#include "tools/content_gen/output/polyhedron_mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace content {

LinkedShards fractureAndLink(const PartModel& model, int target, uint64_t seed, const std::string& label) {
    LinkedShards linked;
    linked.shards = fractureModel(model, target, seed);
    Vec3 lo, hi;
    model.bounds(lo, hi);
    // The bounding box diagonal tells the neighbour search how large the model is.
    double scale = glm::length(hi - lo);
    std::vector<const ConvexPolyhedron*> solids;
    // These pointers reach into linked.shards, which must not grow or move while they are in use.
    for (const auto& s : linked.shards) solids.push_back(&s.solid);
    linked.neighbours = shardNeighbours(solids, scale);
    auto groups = connectedGroups(linked.neighbours);
    if (groups.size() > 1) {
        std::string detail;
        for (const auto& g : groups) {
            std::vector<std::string> labels;
            for (int i : g) {
                const std::string& l = model.parts[size_t(linked.shards[size_t(i)].part)].label;
                // Keeps each part label once per group, in order of first appearance, so the
                // message reads like "[cup handle] [lid]" and not as a long list of shards.
                if (std::find(labels.begin(), labels.end(), l) == labels.end()) labels.push_back(l);
            }
            detail += " [";
            // Comparing with the first label decides on the space; this works because the labels
            // in a group are unique.
            for (const auto& l : labels) detail += (l == labels.front() ? "" : " ") + l;
            detail += "]";
        }
        throw std::runtime_error(label + ": the shards fall apart into " + std::to_string(groups.size()) +
                                 " groups that do not touch:" + detail);
    }
    return linked;
}

void saveContentMesh(const engine::MeshData& mesh, const std::filesystem::path& contentDir, const std::string& relative) {
    // validate returns an empty text for a good mesh. Checking before anything is created keeps a
    // bad mesh off the disk.
    std::string problem = mesh.validate();
    if (!problem.empty()) throw std::runtime_error(relative + ": " + problem);
    std::filesystem::path path = contentDir / relative;
    std::error_code ec;
    // A failure here is not reported on its own; saving into the absent folder then fails and
    // throws.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!engine::saveMesh(mesh, path.string(), &error)) throw std::runtime_error(relative + ": " + error);
}

OrderedJson writeShards(const PartModel& model, const LinkedShards& linked, const std::filesystem::path& contentDir,
                        const std::string& folder, const std::string& prefix) {
    OrderedJson list = OrderedJson::array();
    for (size_t i = 0; i < linked.shards.size(); ++i) {
        const Shard& shard = linked.shards[i];
        char name[64];
        // Two digits is a minimum: shard 7 becomes 07 and shard 123 stays 123.
        std::snprintf(name, sizeof name, "%s%02zu", prefix.c_str(), i);
        // Mesh, hull points and "center" must all use this one point. With another origin for one
        // of them, the shard would be drawn away from where it collides.
        Vec3 centre = shard.solid.centroid();
        std::string meshPath = folder + "/" + name + ".mesh";
        saveContentMesh(shardMesh(model, shard.solid, shard.part, centre), contentDir, meshPath);
        OrderedJson hull = OrderedJson::array();
        for (const auto& p : shard.solid.vertices()) hull.push_back(vec3Json(p - centre));
        OrderedJson entry;
        entry["name"] = name;
        entry["mesh"] = meshPath;
        entry["center"] = vec3Json(centre);
        entry["volume"] = roundedValue(shard.solid.volume());
        // This is the palette name of the part's outer colour, not a hex value.
        entry["color"] = model.palette[size_t(model.parts[size_t(shard.part)].color)].name;
        entry["hull"] = std::move(hull);
        // Neighbours are indices into this same list, so entries must not be skipped or reordered.
        entry["neighbours"] = linked.neighbours[i];
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace content
