/*
 * Turns item recipes into content files: a mesh of the intact model, one mesh per shard, a JSON
 * description, and an index over a recipe folder. The recipe's file stem is the key throughout,
 * naming both the output folder and the index entry. generateItem reads the parts, centres them,
 * fractures them and checks the shard count before it saves anything, and writes item.json last.
 * generateItems does this for a sorted folder and then calls writeItemIndex, which insists that
 * every item.json exists. Failures travel as exceptions, so a batch that stops keeps the items
 * already written and does not reach the index.
 */
#include "tools/content_gen/items/item_generator.h"

#include "tools/content_gen/geometry/part_recipe.h"
#include "tools/content_gen/items/item_tuning.h"
#include "tools/content_gen/output/polyhedron_mesh.h"
#include "tools/content_gen/output/shard_set.h"
#include "tools/content_gen/random_stream.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {

namespace fs = std::filesystem;

namespace {

OrderedJson iconView(const nlohmann::json& recipe, const Vec3& size, const std::string& label) {
    Vec3 rotation(-15, 30, 0);
    if (recipe.contains("icon") && recipe["icon"].contains("rotation")) {
        const auto& r = recipe["icon"]["rotation"];
        if (!r.is_array() || r.size() != 3) throw std::runtime_error(label + ": icon.rotation: expected [x, y, z]");
        rotation = {r[0].get<double>(), r[1].get<double>(), r[2].get<double>()};
    }
    // The largest extent becomes one unit: a 2 x 1 x 0.5 item gets a trayScale of 0.5. The
    // division needs an item with some extent.
    double largest = std::max({size.x, size.y, size.z});
    // Half the box diagonal is the radius of a sphere around the whole box, so the framing holds
    // for any icon rotation.
    double radius = glm::length(size) * 0.5;
    OrderedJson icon;
    icon["rotation"] = vec3Json(rotation);
    // Scale that fits the item into a one-unit cube of the tray.
    icon["trayScale"] = roundedValue(1.0 / largest);
    // A camera looking at the item's centre, slightly from above and the front, framing it
    // with a 30 degree field of view.
    icon["cameraDirection"] = vec3Json(glm::normalize(Vec3(-0.35, -0.4, 1)));
    // A sphere of radius r just touches a view cone of half-angle 15 degrees at distance r /
    // sin(15); the 1.05 adds a margin. Radius 1 gives about 4.06. The 15 is half of the
    // fieldOfView below, so change both together.
    icon["cameraDistance"] = roundedValue(radius / std::sin(15.0 * 3.14159265358979 / 180) * 1.05);
    icon["fieldOfView"] = 30;
    return icon;
}

}  // namespace

ItemSummary generateItem(const fs::path& recipeFile, const fs::path& contentDir) {
    const std::string code = recipeFile.stem().string();
    const std::string label = recipeFile.string();
    nlohmann::json recipe = readJsonFile(recipeFile);

    SoundType sound;
    if (!recipe.contains("sound") || !recipe["sound"].is_string() || !parseSoundType(recipe["sound"], sound))
        throw std::runtime_error(label + ": \"sound\" must be one of Plastic, Metal, Glass, Wood");
    if (!recipe.contains("name") || !recipe["name"].is_string()) throw std::runtime_error(label + ": missing \"name\"");
    int target = recipe.value("shards", 20);
    // Without an explicit seed the file stem decides it: repeated runs use the same seed, while
    // renaming the recipe changes it.
    uint64_t seed = recipe.contains("seed") ? recipe["seed"].get<uint64_t>() : seedFromName(code);

    PartModel model = readPartModel(recipe, label);
    Vec3 lo, hi;
    model.bounds(lo, hi);
    model.translate(-(lo + hi) * 0.5);  // the item's origin is the centre of its bounds
    // Must come before modelMesh, which leaves out the faces marked here.
    model.markHiddenFaces();
    model.bounds(lo, hi);
    const Vec3 size = hi - lo;

    LinkedShards linked = fractureAndLink(model, target, seed, label);
    // The target is only a request, so the limits apply to the real count, 8 and 40 included.
    // Throwing here keeps a rejected recipe from reaching the mesh writes below.
    const int count = int(linked.shards.size());
    if (count < kMinShards || count > kMaxShards)
        throw std::runtime_error(label + ": " + std::to_string(count) + " shards; an item needs " +
                                 std::to_string(kMinShards) + " to " + std::to_string(kMaxShards));

    const std::string folder = "items/" + code;
    saveContentMesh(modelMesh(model), contentDir, folder + "/intact.mesh");
    OrderedJson shards = writeShards(model, linked, contentDir, folder, "shard_");

    // Uses the real shard count, not the target. A plastic item of size 1 with 20 shards earns (3
    // + 5 + 5) * 0.9 = 11.7, rounded to 12 coins.
    ItemTuning tuning = tuneItem(sound, std::max({size.x, size.y, size.z}), model.volume(), count);
    // A reward in the recipe replaces the computed one as it stands, without tuneItem's minimum of
    // 1.
    if (recipe.contains("coinReward")) tuning.coinReward = recipe["coinReward"].get<int>();

    OrderedJson item;
    item["code"] = code;
    item["name"] = recipe["name"];
    item["mesh"] = folder + "/intact.mesh";
    item["bounds"] = {{"center", vec3Json(Vec3(0))}, {"size", vec3Json(size)}};
    item["sound"] = soundTypeName(sound);
    item["coinReward"] = tuning.coinReward;
    item["mass"] = roundedValue(tuning.mass);
    item["breakable"] = {{"breakThreshold", roundedValue(tuning.breakThreshold)},
                         {"pressure", roundedValue(tuning.pressure)},
                         {"brittleness", roundedValue(tuning.brittleness)},
                         {"minTimer", roundedValue(tuning.minTimer)},
                         {"maxTimer", roundedValue(tuning.maxTimer)},
                         {"destroyAfter", roundedValue(tuning.destroyAfter)}};
    item["icon"] = iconView(recipe, size, label);
    OrderedJson colors = OrderedJson::array();
    OrderedJson particles = OrderedJson::array();
    // Bursts in the item's own surface colours; near-black details (eyes, screens, tyres) would
    // fly off as specks that read as dirt, so they stay out unless nothing else is left.
    auto luma = [](const engine::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    // Points into model.palette, which must not change until the fallback below has run.
    std::vector<const engine::Color*> dark;
    for (const auto& c : model.palette) {
        colors.push_back({{"name", c.name}, {"color", colorHex(c.color)}});
        // Broken-inside colours are listed under "colors" but kept out of the bursts, even when
        // nothing else is left.
        if (c.name.find("_inner") != std::string::npos) continue;
        if (luma(c.color) < 0.15f) dark.push_back(&c.color);
        else particles.push_back(colorHex(c.color));
    }
    if (particles.empty())
        for (const engine::Color* c : dark) particles.push_back(colorHex(*c));
    item["colors"] = std::move(colors);
    item["particleColors"] = std::move(particles);
    item["shards"] = std::move(shards);
    std::string error;
    if (!writeJsonFile(contentDir / folder / "item.json", item, error)) throw std::runtime_error(error);
    return {code, count};
}

namespace {

std::vector<fs::path> recipesIn(const fs::path& recipeDir) {
    std::vector<fs::path> recipes;
    for (const auto& entry : fs::directory_iterator(recipeDir))
        if (entry.path().extension() == ".json") recipes.push_back(entry.path());
    // Directory iteration has no defined order; sorting keeps the index the same from run to run.
    std::sort(recipes.begin(), recipes.end());
    return recipes;
}

}  // namespace

void writeItemIndex(const fs::path& recipeDir, const fs::path& contentDir) {
    OrderedJson index = OrderedJson::array();
    for (const auto& r : recipesIn(recipeDir)) {
        const std::string code = r.stem().string();
        const std::string description = "items/" + code + "/item.json";
        // Only the file's presence is checked, so an item.json from an earlier run is enough.
        if (!fs::exists(contentDir / description)) throw std::runtime_error(description + " has not been generated");
        index.push_back({{"code", code}, {"description", description}});
    }
    std::string error;
    if (!writeJsonFile(contentDir / "items" / "index.json", OrderedJson{{"items", index}}, error))
        throw std::runtime_error(error);
}

std::vector<ItemSummary> generateItems(const fs::path& recipeDir, const fs::path& contentDir) {
    std::vector<ItemSummary> out;
    for (const auto& r : recipesIn(recipeDir)) out.push_back(generateItem(r, contentDir));
    writeItemIndex(recipeDir, contentDir);
    return out;
}

}  // namespace content
