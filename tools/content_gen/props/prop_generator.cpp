/*
 * Builds one mesh per prop from a single recipe file and lists them all in an index. Each prop's
 * parts are split into a lit and a glowing model, which are measured together, moved by one common
 * offset and saved as submeshes 0 and 1 of the same mesh. The index is written after the last
 * prop, so a bad prop stops the run before it.
 */
#include "tools/content_gen/props/prop_generator.h"

#include "tools/content_gen/output/model_writer.h"
#include "tools/content_gen/output/shard_set.h"

#include <glm/common.hpp>

#include <stdexcept>

namespace content {

namespace {

using Json = nlohmann::json;

struct PropModels {
    PartModel lit, glow;
};

// Splits a prop's parts by their "glow" flag; a list with no part stays empty.
PropModels readProp(const Json& prop, const std::string& label) {
    if (!prop.contains("colors") || !prop.contains("parts") || !prop["parts"].is_array() || prop["parts"].empty())
        throw std::runtime_error(label + ": needs \"colors\" and \"parts\"");
    Json lit = Json::array(), glow = Json::array();
    for (const auto& part : prop["parts"]) {
        // An entry that is not an object counts as lit and is passed on unchanged, since value()
        // would throw on it here.
        const bool glows = part.is_object() && part.value("glow", false);
        Json copy = part;
        if (copy.is_object()) copy.erase("glow");
        (glows ? glow : lit).push_back(std::move(copy));
    }
    // The lit model supplies submesh 0 and the starting bounds, so it cannot be empty.
    if (lit.empty()) throw std::runtime_error(label + ": needs at least one part that does not glow");
    PropModels models;
    models.lit = partsFromJson(prop["colors"], lit, label);
    if (!glow.empty()) models.glow = partsFromJson(prop["colors"], glow, label + " (glowing parts)");
    return models;
}

}  // namespace

void generateProps(const std::filesystem::path& recipeFile, const std::filesystem::path& contentDir) {
    const std::string label = recipeFile.filename().string();
    const Json recipe = readJsonFile(recipeFile);
    if (!recipe.contains("props") || !recipe["props"].is_object() || recipe["props"].empty())
        throw std::runtime_error(label + ": needs \"props\": {\"name\": {...}}");
    OrderedJson list = OrderedJson::array();
    // A plain nlohmann::json object iterates in key order, so the index is sorted by name whatever
    // the recipe's order.
    for (const auto& [name, prop] : recipe["props"].items()) {
        const std::string where = label + ": $.props." + name;
        PropModels models = readProp(prop, where);
        Vec3 lo, hi;
        models.lit.bounds(lo, hi);
        if (!models.glow.parts.empty()) {
            Vec3 glo, ghi;
            models.glow.bounds(glo, ghi);
            // Glowing parts may reach beyond the lit ones, so the box must cover both before the
            // offset is taken.
            lo = glm::min(lo, glo);
            hi = glm::max(hi, ghi);
        }
        // Standing on its origin: the footprint centred, the lowest point at y = 0.
        const Vec3 offset(-(lo.x + hi.x) * 0.5, -lo.y, -(lo.z + hi.z) * 0.5);
        // `lo` and `hi` keep their values from before the move; the code below uses them only for
        // differences and for converting "surface".
        models.lit.translate(offset);
        // Works within the lit model only, so lit faces covered by a glowing part stay in the
        // mesh.
        models.lit.markHiddenFaces();
        std::vector<const PartModel*> submeshes = {&models.lit};
        if (!models.glow.parts.empty()) {
            models.glow.translate(offset);
            submeshes.push_back(&models.glow);
        }
        // What stands on the prop stands at its "surface" (a height in the recipe's frame, for a
        // counter under a tap) or on its top.
        double surface = hi.y - lo.y;
        if (prop.contains("surface")) {
            if (!prop["surface"].is_number()) throw std::runtime_error(where + ".surface: expected a number");
            // Converts from the recipe's frame to height above the ground: 0.9 with the lowest
            // point at 0.1 becomes 0.8. The result must be above 0 and at most the prop's height.
            surface = prop["surface"].get<double>() - lo.y;
            if (surface <= 0 || surface > hi.y - lo.y) throw std::runtime_error(where + ".surface: outside the prop");
        }
        const std::string mesh = "props/" + name + ".mesh";
        saveContentMesh(submeshMesh(submeshes), contentDir, mesh);
        list.push_back({{"name", name},
                        {"mesh", mesh},
                        {"size", vec3Json(hi - lo)},
                        {"surface", roundedValue(surface)},
                        {"glow", !models.glow.parts.empty()}});
    }
    std::string error;
    if (!writeJsonFile(contentDir / "props" / "index.json", OrderedJson{{"props", std::move(list)}}, error))
        throw std::runtime_error(error);
}

}  // namespace content
