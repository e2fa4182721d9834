/*
 * Turns live scene objects into nested JSON by walking the hierarchy and asking the type registry
 * for each component's fields. Destroyed objects and components, and components without a
 * registered type, are left out.
 */
#include "engine/core/dump.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

Json dumpObject(const SceneObject& object) {
    Json j = Json::object();
    j["name"] = object.name();
    j["path"] = object.path();
    j["active"] = object.activeInHierarchy();
    j["activeSelf"] = object.activeSelf();
    j["tag"] = object.tag();
    j["layer"] = object.layer();
    j["position"] = JsonCodec<Vector3>::write(object.transform().position());
    Json components = Json::object();
    // The entry refers to the object's own JSON, so what components add lands beside its name and
    // path, not among their fields.
    DumpEntry entry{j};
    for (const auto& c : object.components()) {
        if (c->isDestroyed()) continue;
        const TypeInfo* info = c->typeInfo();
        if (!info) continue;
        Json fields = Json::object();
        for (const FieldInfo* f : info->allFields()) fields[f->name] = f->write(*c);
        // Written only when false, so a component without this member is enabled.
        if (!c->enabled()) fields["enabled"] = false;
        std::string key = info->name;
        // Keeps components of the same type apart: three AudioSource components become
        // AudioSource, AudioSource#2 and AudioSource#3.
        for (int n = 2; components.contains(key); ++n) key = info->name + "#" + std::to_string(n);
        components[key] = fields;
        c->describeForDump(entry);
    }
    // Assigned after the loop because the map was built separately.
    j["components"] = components;
    Json children = Json::array();
    for (const auto& child : object.children())
        if (!child->isDestroyed()) children.push_back(dumpObject(*child));
    j["children"] = children;
    return j;
}

Json dumpScenes(const Engine& engine) {
    Json scenes = Json::array();
    Json objects = Json::array();
    // Follows the order of loadedScenes, which leaves out the survivor and untitled scenes while
    // they have no roots.
    for (Scene* scene : engine.loadedScenes()) {
        scenes.push_back(scene->name());
        for (const auto& root : scene->roots())
            if (!root->isDestroyed()) objects.push_back(dumpObject(*root));
    }
    Json j = Json::object();
    j["scenes"] = scenes;
    j["objects"] = objects;
    return j;
}

}  // namespace engine
