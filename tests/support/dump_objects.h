#pragma once
// Look-ups in the object tree of a state dump (docs/automation.md).

#include <nlohmann/json.hpp>

#include <string>

namespace testsupport {

// The first object named `name` anywhere in the tree, or null.
inline const nlohmann::json* findObject(const nlohmann::json& objects, const std::string& name) {
    for (const auto& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (const nlohmann::json* found = findObject(o["children"], name)) return found;
    }
    return nullptr;
}

// The first component of `type` anywhere in the tree, or null.
inline const nlohmann::json* findComponent(const nlohmann::json& objects, const std::string& type) {
    for (const auto& o : objects) {
        if (o.contains("components") && o["components"].contains(type)) return &o["components"][type];
        if (o.contains("children"))
            if (const nlohmann::json* found = findComponent(o["children"], type)) return found;
    }
    return nullptr;
}

}  // namespace testsupport
