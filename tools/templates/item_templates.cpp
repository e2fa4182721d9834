/*
 * Turns each item listed in the index into two templates: the breakable item itself and its entry
 * in the tray. The item template holds the whole mesh and its shards side by side, and the
 * Breakable component reaches both through ids set here. The tray entry is a filled-in copy of one
 * base entry and points back to the item template by path. Both files are named after the item's
 * code, which is what links them.
 */
#include "tools/templates/item_templates.h"

#include "tools/templates/template_writer.h"

namespace templates {
namespace {

constexpr const char* kItemMaterial = "Materials/Item.json";

// Gives the number stored as Breakable's type. Names other than these three, compared with exact
// case, give 0 without an error.
int soundTypeValue(const std::string& sound) {
    if (sound == "Metal") return 1;
    if (sound == "Glass") return 2;
    if (sound == "Wood") return 3;
    return 0;
}

Json meshParts(const std::string& mesh, bool convexCollider) {
    Json parts = Json::array({component("MeshFilter", {{"mesh", mesh}}),
                              component("MeshRenderer", {{"materials", Json::array({kItemMaterial})}})});
    if (convexCollider) parts.push_back(component("MeshCollider", {{"mesh", mesh}, {"convex", true}}));
    return parts;
}

Json itemTemplate(const Json& item) {
    const std::string code = item["code"];
    Json shards = Json::array();
    const Json& list = item["shards"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& s = list[i];
        Json neighbours = Json::array();
        // Neighbours are given as positions in this same shard list: 3 becomes a reference to
        // "shard3". A reference is only an id, so it may name a shard that is built later in the
        // loop.
        for (const auto& n : s["neighbours"]) neighbours.push_back(refTo("shard" + std::to_string(n.get<int>())));
        Json parts = meshParts(s["mesh"], true);
        parts.push_back(component("BreakableShard", {{"surroundingShards", neighbours}}));
        Json shard = object(s["name"], parts);
        // The id comes from the list position, so reordering shards without renumbering their
        // neighbours would link the wrong pieces.
        shard["id"] = "shard" + std::to_string(i);
        shard["transform"] = transform(s["center"]);
        shards.push_back(shard);
    }
    Json full = object("Full Mesh", meshParts(item["mesh"], true));
    full["id"] = "full";
    // With no shards the children key is dropped, but the container still exists, so the reference
    // to "shards" keeps its target.
    Json container = object("Shards", Json::array(), shards);
    container["id"] = "shards";

    const Json& b = item["breakable"];
    std::vector<std::string> colors;
    for (const auto& c : item["particleColors"]) colors.push_back(c);
    Json breakable = {
        {"particlesTemplate", templateRef("Effects/BreakParticles")},
        {"coinReward", item["coinReward"]},
        {"shards", refTo("shards")},
        {"fullMesh", refTo("full")},
        {"breakThreshold", b["breakThreshold"]},
        {"pressure", b["pressure"]},
        {"brittleness", b["brittleness"]},
        {"minTimer", b["minTimer"]},
        {"maxTimer", b["maxTimer"]},
        {"destroyAfter", b["destroyAfter"]},
        {"colors", gradient(colors)},
        {"type", soundTypeValue(item["sound"])},
    };
    Json root = object(item["name"],
                       Json::array({component("Rigidbody", {{"mass", item["mass"]}}),
                                    component("Breakable", breakable), component("Rotate", {{"speed", 45}})}),
                       Json::array({full, container}));
    return root;
}

// A tray entry: the tray's entry template (UI/TrayEntry) with this item's model, rotated for its
// icon and scaled to the entry, and the item to throw.
Json trayEntry(const Json& base, const Json& item, const std::string& code) {
    const Json& icon = item["icon"];
    // An icon without trayScale uses 110; a trayScale of 0.8 gives 88.
    const float scale = 110.0f * icon.value("trayScale", 1.0f);
    // Works on a copy, since the same base serves the next item too.
    Json entry = base;
    entry["name"] = item["name"];
    for (auto& c : entry["components"])
        if (c["type"] == "BreakableUI") c["fields"]["itemTemplate"] = templateRef("Items/" + code);
    for (auto& child : entry["children"]) {
        // Only direct children with this exact name are filled in; the rest are copied as they
        // are. If the base has no such child, the entry keeps the base's model data and no error
        // is raised.
        if (child["name"] != "Model") continue;
        for (auto& c : child["components"]) {
            if (c["type"] == "MeshFilter") c["fields"]["mesh"] = item["mesh"];
            if (c["type"] == "MeshRenderer") c["fields"]["materials"] = Json::array({kItemMaterial});
        }
        // Rotation and scale are replaced one by one, so a position set in the base entry
        // survives.
        child["transform"]["rotation"] = icon["rotation"];
        child["transform"]["scale"] = Json::array({scale, scale, scale});
    }
    return entry;
}

}  // namespace

std::vector<std::string> writeItemTemplates(const std::filesystem::path& contentDir) {
    std::vector<std::string> codes;
    Json index = readJson(contentDir / "items" / "index.json");
    // Read once, before the loop; a missing base entry stops the run before any item is written.
    Json entryBase = readJson(contentDir / "UI" / "TrayEntry.json");
    for (const auto& entry : index["items"]) {
        const std::string code = entry["code"];
        // The index stores the description's path relative to the content folder.
        Json item = readJson(contentDir / entry["description"].get<std::string>());
        writeJson(itemTemplate(item), contentDir / "Items" / (code + ".json"));
        writeJson(trayEntry(entryBase, item, code), contentDir / "TrayItems" / (code + ".json"));
        codes.push_back(code);
    }
    return codes;
}

}  // namespace templates
