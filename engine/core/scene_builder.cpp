/*
 * Turns scene and template JSON into trees of objects that belong to no scene yet. buildObject
 * recurses through children, creates components through the TypeRegistry and fills their fields by
 * reflection, or hands over to buildTemplateCopy for entries that name a template. Errors collect
 * in the shared context_ along with ids and postponed references. finish() has to run after the
 * trees are built and while they are still held, because the fix-ups write straight into component
 * fields.
 */
#include "engine/core/scene_builder.h"

#include "engine/core/clone.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace engine {

// Creates an object with only its Transform, without a parent or scene. The Transform is made
// directly rather than through TypeInfo::create, so its contact flag and type info are set by
// hand; registerCoreTypes must have run for the lookup to find it.
std::shared_ptr<SceneObject> makeDetachedObject(Engine& engine, std::string name) {
    auto object = std::make_shared<SceneObject>(engine, std::move(name));
    auto transform = std::make_shared<Transform>();
    transform->object_ = object.get();
    transform->handlesContacts_ = typeHandlesContacts<Transform>();
    transform->typeInfo_ = TypeRegistry::global().find(std::type_index(typeid(Transform)));
    object->components_.push_back(transform);
    // A plain pointer for quick access; the entry in components_ is what owns the Transform.
    object->transform_ = transform.get();
    return object;
}

SceneBuilder::SceneBuilder(Engine& engine, std::string fileLabel)
    : engine_(engine), context_(engine, std::move(fileLabel)) {}

bool SceneBuilder::buildScene(const std::string& text, std::vector<std::shared_ptr<SceneObject>>& roots) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        context_.error("", "not valid JSON");
        return false;
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        context_.error("", "expected {\"objects\": [...]}");
        return false;
    }
    const Json& objects = j["objects"];
    // Errors within one root accumulate, but no further root is started once there is one.
    for (size_t i = 0; i < objects.size() && context_.ok(); ++i) {
        auto root = buildObject(objects[i], "$.objects[" + std::to_string(i) + "]", nullptr);
        if (root) roots.push_back(root);
    }
    if (!finish()) {
        // The caller never receives a partly built scene. This empties the whole vector, including
        // anything it held before the call.
        roots.clear();
        return false;
    }
    // Objects marked to survive scene changes go to their own scene.
    for (auto& s : survivors_) {
        auto it = std::find(roots.begin(), roots.end(), s);
        if (it == roots.end()) continue;
        roots.erase(it);
        engine_.attachRoot(s, &engine_.dontDestroyOnLoadScene());
    }
    return true;
}

std::shared_ptr<SceneObject> SceneBuilder::buildTemplate(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        context_.error("", "not valid JSON");
        return nullptr;
    }
    auto root = buildObject(j, "$", nullptr);
    if (!finish()) return nullptr;
    return root;
}

bool SceneBuilder::finish() {
    // Fix-ups are skipped after an error, as ids may be missing from a half-read file. They can
    // report errors themselves, so the state is checked again afterwards.
    if (context_.ok()) context_.runFixups();
    return context_.ok();
}

void SceneBuilder::readTransform(const Json& j, Transform& t, const std::string& path) {
    if (!j.is_object()) return context_.error(path, "expected an object");
    // Members that are absent keep their current value: the defaults on a new object, the
    // template's own values on a template copy.
    for (auto& [key, value] : j.items()) {
        std::string p = path + "." + key;
        if (key == "position") {
            Vector3 v;
            JsonCodec<Vector3>::read(value, v, context_.errors(), p);
            t.setLocalPosition(v);
        } else if (key == "rotation") {
            Quaternion q;
            JsonCodec<Quaternion>::read(value, q, context_.errors(), p);
            t.setLocalRotation(q);
        } else if (key == "scale") {
            Vector3 v;
            JsonCodec<Vector3>::read(value, v, context_.errors(), p);
            t.setLocalScale(v);
        } else {
            context_.error(p, "unknown transform member");
        }
    }
}

void SceneBuilder::readComponentFields(Component& c, const Json& fields, const std::string& path) {
    if (!fields.is_object()) return context_.error(path, "expected an object of fields");
    const TypeInfo* info = c.typeInfo();
    for (auto& [name, value] : fields.items()) {
        // Without type info no name can match, so each given field is reported as unknown. After
        // an error the loop goes on, which lets one load report several bad fields.
        const FieldInfo* field = info ? info->findField(name) : nullptr;
        if (!field) {
            context_.error(path + "." + name, "unknown field of " + c.typeName());
            continue;
        }
        field->read(c, value, context_, path + "." + name);
    }
}

std::shared_ptr<SceneObject> SceneBuilder::buildObject(const Json& j, const std::string& path, SceneObject* parent) {
    if (!j.is_object()) {
        context_.error(path, "expected an object");
        return nullptr;
    }
    // Template entries accept other members, such as "overrides", so they branch off before the
    // check against the known names below.
    if (j.contains("template")) {
        auto copy = buildTemplateCopy(j, path);
        if (copy && parent) {
            copy->parent_ = parent;
            parent->children_.push_back(copy);
        }
        return copy;
    }
    // "comment" is accepted here and never read, which gives authors a place for notes, as JSON
    // has no comment syntax.
    static const char* known[] = {"id", "name", "tag", "layer", "active", "dontDestroyOnLoad",
                                  "transform", "components", "children", "comment"};
    for (auto& [key, value] : j.items()) {
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            context_.error(path + "." + key, "unknown object member");
    }
    std::string name = j.value("name", std::string("Object"));
    auto object = makeDetachedObject(engine_, name);
    if (parent) {
        // Linking both ways before the rest is read means the parent's children_ already owns the
        // object; the recursive call for children can therefore ignore the returned pointer.
        object->parent_ = parent;
        parent->children_.push_back(object);
    }
    if (j.contains("id")) {
        if (!j["id"].is_string()) context_.error(path + ".id", "expected a string");
        else context_.defineId(j["id"].get<std::string>(), object, path + ".id");
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string()) object->tag_ = j["tag"].get<std::string>();
        else context_.error(path + ".tag", "expected a string");
    }
    if (j.contains("layer")) {
        const Json& layer = j["layer"];
        // A name is looked up, an integer is used as it is, and anything else becomes -1. So 5 is
        // stored, while 32 and 2.5 both end in the error below.
        int index = layer.is_string() ? Layers::nameToLayer(layer.get<std::string>())
                                      : (layer.is_number_integer() ? layer.get<int>() : -1);
        if (index < 0 || index > 31) context_.error(path + ".layer", "unknown layer " + layer.dump());
        else object->layer_ = index;
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean()) object->activeSelf_ = j["active"].get<bool>();
        else context_.error(path + ".active", "expected a boolean");
    }
    if (j.value("dontDestroyOnLoad", false)) {
        // Survivors are later looked up among the roots and moved on their own, which has no
        // meaning for an object owned by a parent.
        if (parent) context_.error(path + ".dontDestroyOnLoad", "only root objects can survive scene changes");
        else survivors_.push_back(object);
    }
    if (j.contains("transform")) readTransform(j["transform"], object->transform(), path + ".transform");
    if (j.contains("components")) {
        const Json& components = j["components"];
        if (!components.is_array()) context_.error(path + ".components", "expected an array");
        // Checking is_array in the loop condition skips the loop when the error above was
        // reported.
        for (size_t i = 0; components.is_array() && i < components.size(); ++i) {
            std::string cpath = path + ".components[" + std::to_string(i) + "]";
            const Json& cj = components[i];
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                context_.error(cpath, "expected {\"type\": ...}");
                continue;
            }
            std::string typeName = cj["type"].get<std::string>();
            const TypeInfo* info = TypeRegistry::global().find(typeName);
            // A registered type that cannot be constructed, such as an abstract base, is reported
            // like an unknown one.
            if (!info || !info->create) {
                context_.error(cpath + ".type", "unknown component type \"" + typeName + "\"");
                continue;
            }
            std::shared_ptr<Component> component;
            // makeDetachedObject has already given the object its Transform, so a second one is
            // refused.
            if (typeName == "Transform") {
                context_.error(cpath, "the transform is given by the object's \"transform\" member");
                continue;
            }
            component = info->create();
            // The type info must be set before the fields are read, since readComponentFields
            // finds them through it. Storing the component in components_ also keeps it alive
            // until the postponed references are written into it.
            component->object_ = object.get();
            component->typeInfo_ = info;
            object->components_.push_back(component);
            if (cj.contains("enabled")) {
                if (cj["enabled"].is_boolean()) component->enabled_ = cj["enabled"].get<bool>();
                else context_.error(cpath + ".enabled", "expected a boolean");
            }
            if (cj.contains("id")) {
                if (cj["id"].is_string()) context_.defineId(cj["id"].get<std::string>(), component, cpath + ".id");
                else context_.error(cpath + ".id", "expected a string");
            }
            if (cj.contains("fields")) readComponentFields(*component, cj["fields"], cpath + ".fields");
        }
    }
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) context_.error(path + ".children", "expected an array");
        for (size_t i = 0; children.is_array() && i < children.size(); ++i)
            buildObject(children[i], path + ".children[" + std::to_string(i) + "]", object.get());
    }
    return object;
}

std::shared_ptr<SceneObject> SceneBuilder::buildTemplateCopy(const Json& j, const std::string& path) {
    if (!j["template"].is_string()) {
        context_.error(path + ".template", "expected a template path");
        return nullptr;
    }
    auto original = context_.loadTemplate(j["template"].get<std::string>(), path + ".template");
    if (!original) return nullptr;
    CloneContext clone;
    // Everything below changes the copy, never the loaded template, which may be used for other
    // instances.
    auto copy = cloneTree(engine_, *original, clone);
    // Values given beside "template" are applied on top of the cloned ones, and absent members
    // keep what the template had.
    if (j.contains("name") && j["name"].is_string()) copy->name_ = j["name"].get<std::string>();
    if (j.contains("active") && j["active"].is_boolean()) copy->activeSelf_ = j["active"].get<bool>();
    if (j.contains("id") && j["id"].is_string()) context_.defineId(j["id"].get<std::string>(), copy, path + ".id");
    if (j.contains("transform")) readTransform(j["transform"], copy->transform(), path + ".transform");
    if (j.contains("overrides")) {
        const Json& overrides = j["overrides"];
        if (!overrides.is_object()) {
            context_.error(path + ".overrides", "expected an object");
            return copy;
        }
        // Keys are component type names looked up on the copy's root object: {"Blink":
        // {"interval": 2}} changes only interval and leaves Blink's other fields as cloned.
        for (auto& [typeName, fields] : overrides.items()) {
            Ref<Component> target = copy->getComponent(typeName);
            if (!target) {
                context_.error(path + ".overrides." + typeName, "the template has no component " + typeName);
                continue;
            }
            readComponentFields(*target, fields, path + ".overrides." + typeName);
        }
    }
    return copy;
}

}  // namespace engine
