/*
 * Walks the JSON of a scene or template and compares the component types, fields and operations it
 * names with a type registry, gathering one line per mismatch. unknownNames sorts the data with
 * kindOf and hands each root object to a Checker. From an object the walk goes into its component
 * fields or its template overrides, from there into connections nested in the field values, and it
 * recurses through children. The JSON path grows with each step, so a finding deep in the tree
 * still tells where it was met.
 */
#include "scene_reference_check.h"

namespace contentcheck {
namespace {

using engine::Json;
using engine::TypeInfo;
using engine::TypeRegistry;

class Checker {
public:
    Checker(const TypeRegistry& registry, std::string label) : registry_(registry), label_(std::move(label)) {}

    void object(const Json& o, const std::string& path) {
        if (!o.is_object()) return;
        // A template copy is checked through its overrides alone; components or children written
        // beside "template" are not visited. Overrides are keyed by component type, so {"Lamp":
        // {"glow": 1}} becomes a check of glow against Lamp under the path ".overrides.Lamp".
        if (o.contains("template")) {
            const Json& overrides = o.value("overrides", Json::object());
            for (auto it = overrides.begin(); overrides.is_object() && it != overrides.end(); ++it)
                fields(it.key(), it.value(), path + ".overrides." + it.key());
            return;
        }
        const Json& components = o.value("components", Json::array());
        for (size_t i = 0; components.is_array() && i < components.size(); ++i) {
            const Json& c = components[i];
            const std::string at = path + ".components[" + std::to_string(i) + "]";
            // An entry without a string type is passed over without a report, and the test keeps
            // the string conversion below from throwing.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const std::string type = c["type"];
            const TypeInfo* info = registry_.find(type);
            // A registered type that has no create function also counts as unknown here, while
            // overrides and connections accept whatever type the registry finds.
            if (!info || !info->create) {
                report(at + ".type", "unknown component type \"" + type + "\"");
                continue;
            }
            if (c.contains("fields")) fields(type, c["fields"], at + ".fields");
        }
        const Json& children = o.value("children", Json::array());
        for (size_t i = 0; children.is_array() && i < children.size(); ++i)
            object(children[i], path + ".children[" + std::to_string(i) + "]");
    }

    std::vector<std::string> problems;

private:
    void fields(const std::string& type, const Json& values, const std::string& path) {
        const TypeInfo* info = registry_.find(type);
        if (!info) return report(path, "unknown component type \"" + type + "\"");
        for (auto it = values.begin(); values.is_object() && it != values.end(); ++it) {
            // An unknown field gives this one line only; its value is not searched for
            // connections.
            if (!info->findField(it.key())) report(path + "." + it.key(), type + " has no field \"" + it.key() + "\"");
            else connections(it.value(), path + "." + it.key());
        }
    }

    // Connections may sit in an event field or inside a record's members.
    void connections(const Json& value, const std::string& path) {
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) connections(value[i], path + "[" + std::to_string(i) + "]");
            return;
        }
        if (!value.is_object()) return;
        // All three keys must be present and both names must be strings. Anything less is taken
        // for a plain record and searched member by member, while a matched connection ends the
        // descent.
        if (value.contains("target") && value.contains("component") && value.contains("operation") &&
            value["component"].is_string() && value["operation"].is_string()) {
            const std::string type = value["component"], operation = value["operation"];
            const TypeInfo* info = registry_.find(type);
            if (!info) report(path + ".component", "unknown component type \"" + type + "\"");
            else if (!info->findOperation(operation))
                report(path + ".operation", type + " has no operation \"" + operation + "\"");
            return;
        }
        for (auto it = value.begin(); it != value.end(); ++it) connections(it.value(), path + "." + it.key());
    }

    void report(const std::string& path, const std::string& what) { problems.push_back(label_ + ": " + path + ": " + what); }

    const TypeRegistry& registry_;
    std::string label_;
};

}  // namespace

DataKind kindOf(const Json& data) {
    if (!data.is_object()) return DataKind::Other;
    // The scene shape is tested first, so an "objects" array wins over a "components" key beside
    // it. An "objects" of another type falls through to the template keys.
    if (data.contains("objects") && data["objects"].is_array()) return DataKind::Scene;
    if (data.contains("components") || data.contains("children") || data.contains("template")) return DataKind::Template;
    return DataKind::Other;
}

std::vector<std::string> unknownNames(const Json& data, const TypeRegistry& registry, const std::string& label) {
    Checker checker(registry, label);
    switch (kindOf(data)) {
    case DataKind::Scene:
        for (size_t i = 0; i < data["objects"].size(); ++i)
            checker.object(data["objects"][i], "$.objects[" + std::to_string(i) + "]");
        break;
    case DataKind::Template:
        checker.object(data, "$");
        break;
    case DataKind::Other:
        break;
    }
    return checker.problems;
}

}  // namespace contentcheck
