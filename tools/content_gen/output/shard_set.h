#pragma once
// A model cut into linked shards, and how a set of shards is written: one mesh per shard with its
// vertices around the shard's centre (the shard object's position), the convex hull points in
// the same frame, and the neighbour list.

#include "tools/content_gen/fracture/voronoi_fracture.h"
#include "tools/content_gen/output/json_values.h"

#include "engine/render/mesh_data.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct LinkedShards {
    std::vector<Shard> shards;
    std::vector<std::vector<int>> neighbours;
};

// Fractures and links; throws when the pieces do not form one connected graph.
LinkedShards fractureAndLink(const PartModel& model, int target, uint64_t seed, const std::string& label);

// Writes <folder>/<prefix>NN.mesh for every shard (paths in JSON relative to the content root)
// and returns the JSON list of shard descriptions.
OrderedJson writeShards(const PartModel& model, const LinkedShards& linked, const std::filesystem::path& contentDir,
                        const std::string& folder, const std::string& prefix);

// Saves a mesh under the content root; throws on failure.
void saveContentMesh(const engine::MeshData& mesh, const std::filesystem::path& contentDir, const std::string& relative);

}  // namespace content
