#include "tools/templates/item_templates.h"

#include "tools/templates/template_writer.h"

namespace templates {
namespace {

constexpr const char* kItemMaterial = "Materials/Item.json";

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
        for (const auto& n : s["neighbours"]) neighbours.push_back(refTo("shard" + std::to_string(n.get<int>())));
        Json parts = meshParts(s["mesh"], true);
        parts.push_back(component("BreakableShard", {{"surroundingShards", neighbours}}));
        Json shard = object(s["name"], parts);
        shard["id"] = "shard" + std::to_string(i);
        shard["transform"] = transform(s["center"]);
        shards.push_back(shard);
    }
    Json full = object("Full Mesh", meshParts(item["mesh"], true));
    full["id"] = "full";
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

// A tray entry: the intact model shown in the tray, its lock marker and the pick collider on
// the "BreakableUI" layer.
Json trayEntry(const Json& item, const std::string& code) {
    const Json& icon = item["icon"];
    float scale = icon.value("trayScale", 1.0f);
    Json model = object("Model", Json::array({component("MeshFilter", {{"mesh", item["mesh"]}}),
                                               component("MeshRenderer", {{"materials", Json::array({kItemMaterial})}})}));
    model["transform"] = transform(nullptr, icon["rotation"], Json::array({scale, scale, scale}));
    Json lock = object("Lock", Json::array({component("MeshFilter", {{"mesh", "builtin:cube"}}),
                                             component("MeshRenderer", {{"materials", Json::array({"Materials/Lock.json"})}})}));
    lock["id"] = "lock";
    lock["active"] = false;
    lock["transform"] = transform(Json::array({0.32, 0.32, -0.4}), nullptr, Json::array({0.22, 0.26, 0.08}));
    Json pick = object("Pick", Json::array({component("BoxCollider", {{"size", Json::array({1.1, 1.1, 1.1})}})}));
    pick["id"] = "pick";
    pick["layer"] = "BreakableUI";
    Json root = object(item["name"],
                       Json::array({component("BreakableUI", {{"level", 0},
                                                              {"itemTemplate", templateRef("Items/" + code)},
                                                              {"lockImage", refTo("lock")},
                                                              {"uiCollider", refTo("pick")}})}),
                       Json::array({model, lock, pick}));
    return root;
}

}  // namespace

std::vector<std::string> writeItemTemplates(const std::filesystem::path& contentDir) {
    std::vector<std::string> codes;
    Json index = readJson(contentDir / "items" / "index.json");
    for (const auto& entry : index["items"]) {
        const std::string code = entry["code"];
        Json item = readJson(contentDir / entry["description"].get<std::string>());
        writeJson(itemTemplate(item), contentDir / "Items" / (code + ".json"));
        writeJson(trayEntry(item, code), contentDir / "TrayItems" / (code + ".json"));
        codes.push_back(code);
    }
    return codes;
}

}  // namespace templates
