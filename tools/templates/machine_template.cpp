/*
 * Turns the machine description into one template whose root object carries the Shredder
 * component. The helpers append objects to a shared children array and hand back references to
 * their ids, so the Shredder is put together last, from lists that already match the children.
 * Each turning direction has two separate sets of objects, bodies that carry colliders and models
 * that carry meshes, and they meet only in the Shredder's fields.
 */
#include "tools/templates/machine_template.h"

#include "tools/templates/template_writer.h"

namespace templates {
namespace {

// Each hull becomes a ".mesh" of its points and a convex mesh collider on the object.
Json machineColliders(const Json& colliders, const std::string& prefix, const std::filesystem::path& contentDir) {
    // The prefix becomes part of the path the hull meshes are written under, so each body passes
    // its own: "housing" for the housing, "cw0" or "ccw0" for the first drum of either direction.
    return hullColliders(colliders, "Machine/colliders/" + prefix, contentDir);
}

// The index gives both the id and the collider prefix, so the first clockwise drum is "cwDrum0"
// with hulls under "cw0". References come back in the order of the description.
Json drumBodies(const Json& drums, const std::string& prefix, const std::filesystem::path& contentDir,
                Json& children, const std::string& idPrefix) {
    Json refs = Json::array();
    for (size_t i = 0; i < drums.size(); ++i) {
        const Json& d = drums[i];
        // Kinematic without gravity: what falls on a drum cannot push it away, while its colliders
        // still act on the loose bodies.
        Json components = Json::array({component("Rigidbody", {{"mass", 50}, {"isKinematic", true}, {"useGravity", false}})});
        for (auto& c : machineColliders(d["colliders"], prefix + std::to_string(i), contentDir)) components.push_back(c);
        Json drum = object(d["name"], components);
        std::string id = idPrefix + std::to_string(i);
        drum["id"] = id;
        drum["transform"] = transform(d["position"]);
        children.push_back(drum);
        refs.push_back(refTo(id));
    }
    return refs;
}

// Models get a mesh and a material but neither body nor collider, as collision is left to the
// objects of drumBodies. Ids follow the same scheme with another prefix.
Json drumModels(const Json& models, Json& children, const std::string& idPrefix) {
    Json refs = Json::array();
    for (size_t i = 0; i < models.size(); ++i) {
        const Json& m = models[i];
        Json model = object(m["name"], Json::array({component("MeshFilter", {{"mesh", m["mesh"]}}),
                                                    component("MeshRenderer", {{"materials", Json::array({"Materials/Drum.json"})}})}));
        std::string id = idPrefix + std::to_string(i);
        model["id"] = id;
        model["transform"] = transform(m["position"]);
        children.push_back(model);
        refs.push_back(refTo(id));
    }
    return refs;
}

}  // namespace

void writeMachineTemplate(const std::filesystem::path& contentDir) {
    Json machine = readJson(contentDir / "machine" / "machine.json");
    Json children = Json::array();

    const Json& housing = machine["housing"];
    Json housingComponents = Json::array({component("MeshFilter", {{"mesh", housing["mesh"]}}),
                                          component("MeshRenderer", {{"materials", Json::array({"Materials/Housing.json", "Materials/Trim.json"})}})});
    for (auto& c : machineColliders(housing["colliders"], "housing", contentDir)) housingComponents.push_back(c);
    Json body = object(housing["name"], housingComponents);
    body["id"] = "body";
    body["transform"] = transform(housing["position"]);
    children.push_back(body);

    // The four id prefixes must stay different from each other and from "body", since the Shredder
    // finds its parts by id within this one template.
    Json cwDrums = drumBodies(machine["clockwiseDrums"], "cw", contentDir, children, "cwDrum");
    Json ccwDrums = drumBodies(machine["counterClockwiseDrums"], "ccw", contentDir, children, "ccwDrum");
    Json cwModels = drumModels(machine["clockwiseModels"], children, "cwModel");
    Json ccwModels = drumModels(machine["counterClockwiseModels"], children, "ccwModel");

    const Json& hotspot = machine["hotspot"];
    // A trigger notices bodies that enter it without stopping them, so items pass through the
    // zone.
    Json zone = object("Hotspot", Json::array({component("BoxCollider", {{"isTrigger", true}, {"size", hotspot["size"]}})}));
    zone["transform"] = transform(hotspot["center"]);
    children.push_back(zone);

    Json shredder = component("Shredder", {{"revolutionsPerMinute", 20},
                                           {"clockwiseDrums", cwDrums},
                                           {"counterClockwiseDrums", ccwDrums},
                                           {"body", refTo("body")},
                                           {"drumMaterial", "Materials/Drum.json"},
                                           {"clockwiseModels", cwModels},
                                           {"counterClockwiseModels", ccwModels}});
    // Environment templates refer to this file as "Machine/Shredder", so moving it means changing
    // that reference too.
    writeJson(object("Shredder Machine", Json::array({shredder}), children), contentDir / "Machine" / "Shredder.json");
}

}  // namespace templates
