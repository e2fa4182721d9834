#pragma once
// Throwable items: every recipe content/recipes/items/<code>.json becomes
// items/<code>/item.json, items/<code>/intact.mesh and items/<code>/shard_NN.mesh, and
// items/index.json lists them all.
//
// Recipe: {"name": "...", "sound": "Plastic|Metal|Glass|Wood", "shards": target count,
//          "seed": n (optional), "coinReward": n (optional), "icon": {"rotation": [x,y,z]} (optional),
//          "colors": {...}, "parts": [...]} (parts as in geometry/part_recipe.h).

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct ItemSummary {
    std::string code;
    int shardCount = 0;
};

// Minimum and maximum number of shards an item may have.
constexpr int kMinShards = 8;
constexpr int kMaxShards = 40;

ItemSummary generateItem(const std::filesystem::path& recipe, const std::filesystem::path& contentDir);
// items/index.json for every recipe in the folder (the items themselves are made one by one).
void writeItemIndex(const std::filesystem::path& recipeDir, const std::filesystem::path& contentDir);
// Every item and the index.
std::vector<ItemSummary> generateItems(const std::filesystem::path& recipeDir, const std::filesystem::path& contentDir);

}  // namespace content
