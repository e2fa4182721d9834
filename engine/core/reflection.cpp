/*
 * Turns scene data in JSON into typed values, references and event connections, and supplies the
 * type lookups this relies on. Reading reports problems to a context with a JSON path and carries
 * on, so one bad entry does not end the load. References by id are handed back to the caller
 * unresolved, and the context keeps ids and fixups for linking objects. Event connections store
 * component and operation names, which are checked against the registry at load and looked up
 * again at each call, so types have to be registered before connections are read.
 */
#include "engine/core/reflection.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// ---- load context ---------------------------------------------------------------------------

void LoadContext::defineId(const std::string& id, std::shared_ptr<Object> object, const std::string& path) {
    // The first object keeps the id; a duplicate is reported and not stored.
    if (ids_.count(id)) return error(path, "id \"" + id + "\" is used twice");
    ids_[id] = std::move(object);
}

std::shared_ptr<Object> LoadContext::findId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void LoadContext::runFixups() {
    // Takes the list out before running it, so a fixup that adds another does not disturb this
    // loop. The new one waits for the next call.
    auto fixups = std::move(fixups_);
    fixups_.clear();
    for (auto& f : fixups) f();
}

std::shared_ptr<SceneObject> LoadContext::loadTemplate(const std::string& path, const std::string& jsonPath) {
    std::string why;
    auto root = engine_.templates().load(path, &why);
    // Reports the failure at the place in the JSON that named the template, and still returns
    // null, which the caller has to expect.
    if (!root) error(jsonPath, why);
    return root;
}

std::shared_ptr<Asset> LoadContext::loadAsset(std::type_index type, const std::string& path, const std::string& jsonPath) {
    std::string why;
    auto asset = engine_.assets().loadAny(type, path, &why);
    if (!asset) error(jsonPath, "asset \"" + path + "\": " + why);
    return asset;
}

// ---- math codecs ----------------------------------------------------------------------------

namespace {

// Requires the exact element count. On failure `out` may already be partly written, so callers
// pass a local array and assign their value only on true.
bool readFloats(const Json& j, float* out, size_t count, JsonReadErrors& e, const std::string& path) {
    if (!j.is_array() || j.size() != count) {
        e.report(path, "expected an array of " + std::to_string(count) + " numbers");
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            e.report(path + "[" + std::to_string(i) + "]", "expected a number");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

void JsonCodec<Vector2>::read(const Json& j, Vector2& v, JsonReadErrors& e, const std::string& path) {
    float f[2];
    if (readFloats(j, f, 2, e, path)) v = {f[0], f[1]};
}

void JsonCodec<Vector3>::read(const Json& j, Vector3& v, JsonReadErrors& e, const std::string& path) {
    float f[3];
    if (readFloats(j, f, 3, e, path)) v = {f[0], f[1], f[2]};
}

void JsonCodec<Vector4>::read(const Json& j, Vector4& v, JsonReadErrors& e, const std::string& path) {
    float f[4];
    if (readFloats(j, f, 4, e, path)) v = {f[0], f[1], f[2], f[3]};
}

void JsonCodec<Quaternion>::read(const Json& j, Quaternion& q, JsonReadErrors& e, const std::string& path) {
    float f[4];
    // Three numbers are Euler angles in degrees, four are x, y, z, w. So [0, 90, 0] and [0, 0.707,
    // 0, 0.707] mean nearly the same rotation.
    if (j.is_array() && j.size() == 3) {
        if (readFloats(j, f, 3, e, path)) q = Quaternion::euler(f[0], f[1], f[2]);
    } else if (readFloats(j, f, 4, e, path)) {
        // Normalising lets hand-rounded components still act as a pure rotation; four zeros become
        // identity.
        q = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    }
}

void JsonCodec<Color>::read(const Json& j, Color& c, JsonReadErrors& e, const std::string& path) {
    if (j.is_string()) {
        if (!Color::fromHex(j.get<std::string>().c_str(), c)) e.report(path, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    float f[4] = {0, 0, 0, 1};
    // Three numbers mean an opaque colour, with alpha set to 1. Any other length goes to the
    // four-number read, which reports a mismatch.
    if (j.is_array() && j.size() == 3) {
        if (readFloats(j, f, 3, e, path)) c = {f[0], f[1], f[2], 1};
    } else if (readFloats(j, f, 4, e, path)) {
        c = {f[0], f[1], f[2], f[3]};
    }
}

// ---- references -----------------------------------------------------------------------------

std::string describeReference(const Object* object) {
    if (!object) return {};
    // Yields the path for a scene object, "path:Type" for a component and the asset path for an
    // asset. A component without an object shows "?" as its path.
    if (auto o = dynamic_cast<const SceneObject*>(object)) return o->path();
    if (auto c = dynamic_cast<const Component*>(object))
        return (c->object() ? c->object()->path() : std::string("?")) + ":" + c->typeName();
    if (auto a = dynamic_cast<const Asset*>(object)) return a->assetPath();
    return "?";
}

namespace detail {

// A {"ref"} sets `deferred` and `id` and returns null, because the target may be defined later in
// the data; the caller must look it up afterwards. A {"template"} is loaded at once. Null is
// reported here, so callers have to handle it beforehand.
std::shared_ptr<Object> resolveReferenceJson(const Json& j, LoadContext& ctx, const std::string& path, bool& deferred,
                                             std::string& id) {
    deferred = false;
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        id = j["ref"].get<std::string>();
        deferred = true;
        return nullptr;
    }
    if (j.is_object() && j.contains("template") && j["template"].is_string())
        return ctx.loadTemplate(j["template"].get<std::string>(), path);
    ctx.error(path, "expected {\"ref\": id}, {\"template\": path} or null");
    return nullptr;
}

}  // namespace detail

// ---- values and persistent calls ------------------------------------------------------------

Value valueFromJson(const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_boolean()) return Value(j.get<bool>());
    // Must precede the is_number() test, which is true for integers too: 3 becomes an int and 3.0
    // a float.
    if (j.is_number_integer()) return Value(j.get<int>());
    if (j.is_number()) return Value(j.get<float>());
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_null()) return Value();
    ctx.error(path, "expected a boolean, number or string argument");
    return Value();
}

Json valueToJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using V = std::decay_t<decltype(x)>;
            // An empty value becomes null, and a reference becomes its descriptive text, which
            // valueFromJson would read back as a plain string.
            if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<V, Ref<Object>>) return describeReference(x.get());
            else if constexpr (std::is_same_v<V, float>) return floatForJson(x);
            else return x;
        },
        v.storage());
}

namespace detail {

void readPersistentCalls(const Json& j, EventBase& event, LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) return ctx.error(path, "expected an array of connections");
    auto& calls = event.persistentCalls();
    calls.clear();
    // One slot per JSON entry, made up front: rejected entries stay in place, partly filled or
    // empty, and `call` references stay valid because nothing is added during the loop.
    calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string p = path + "[" + std::to_string(i) + "]";
        const Json& c = j[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("component") || !c.contains("operation") ||
            !c["component"].is_string() || !c["operation"].is_string()) {
            ctx.error(p, "expected {\"target\", \"component\", \"operation\"}");
            continue;
        }
        PersistentCall& call = calls[i];
        // The names are stored before they are checked, so an entry with an unknown type or
        // operation keeps its text but gets no argument or target.
        call.componentType = c["component"].get<std::string>();
        call.operation = c["operation"].get<std::string>();
        const TypeInfo* type = TypeRegistry::global().find(call.componentType);
        if (!type) {
            ctx.error(p + ".component", "unknown component type \"" + call.componentType + "\"");
            continue;
        }
        if (!type->findOperation(call.operation)) {
            ctx.error(p + ".operation", call.componentType + " has no operation \"" + call.operation + "\"");
            continue;
        }
        // Without this member the argument stays unset, which later means that the event's own
        // argument is passed on.
        if (c.contains("argument")) call.argument = valueFromJson(c["argument"], ctx, p + ".argument");
        FieldCodec<Ref<SceneObject>>::read(c["target"], call.target, ctx, p + ".target");
    }
}

void copyPersistentCalls(EventBase& dst, const EventBase& src, const CloneContext& clone) {
    // Copies everything first, then redirects each target through the clone's mapping, so that
    // connections inside a copied hierarchy can point at the copies rather than the originals.
    dst.persistentCalls() = src.persistentCalls();
    for (auto& call : dst.persistentCalls())
        call.target = Ref<SceneObject>(std::dynamic_pointer_cast<SceneObject>(clone.remap(call.target.shared())));
}

Json writePersistentCalls(const EventBase& event) {
    Json a = Json::array();
    for (const auto& call : event.persistentCalls()) {
        Json c = Json::object();
        // Uses isSet() rather than the handle's truth test, so a destroyed target is still
        // described instead of written as null.
        c["target"] = call.target.isSet() ? Json(describeReference(call.target.get())) : Json(nullptr);
        c["component"] = call.componentType;
        c["operation"] = call.operation;
        // Written only when set, to keep "no argument" distinct from an explicit null.
        if (call.argument) c["argument"] = valueToJson(*call.argument);
        a.push_back(c);
    }
    return a;
}

void invokePersistentCall(const PersistentCall& call, const Value& eventArgument) {
    // Covers both an unset target and a destroyed one; the call is silently dropped.
    if (!call.target) return;
    // Looked up on every call, so a component added or replaced after loading is found.
    Ref<Component> component = call.target->getComponent(call.componentType);
    if (!component) {
        log::warning("Event target " + call.target->path() + " has no " + call.componentType);
        return;
    }
    const OperationInfo* op = component->typeInfo()->findOperation(call.operation);
    if (!op) return;
    try {
        // A stored argument wins over the event's: with 5 stored, an event raised with 2 passes 5.
        op->call(*component, call.argument ? *call.argument : eventArgument);
    } catch (const std::exception& e) {
        // Standard exceptions end here as a log entry, so a failing operation does not interrupt
        // the code that raised the event.
        log::error("Exception in " + call.componentType + "." + call.operation + ": " + e.what());
    }
}

}  // namespace detail

// ---- registry -------------------------------------------------------------------------------

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    // Searches the type itself before its bases, so a derived field hides a base field of the same
    // name. The pointer refers into the type's own list and is valid only while that list is
    // unchanged.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view operationName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.name == operationName) return &op;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    // Compares addresses, not names, and counts a type as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to base, so walking it backwards lists base fields
    // first. A name declared at two levels appears twice here, though findField returns only the
    // derived one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::global() {
    // Built on first use, so code running during static initialisation can register types safely
    // whatever the order of source files.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Needs to run before loading data that names "Transform", since lookups by name find only
// registered types.
void registerCoreTypes(TypeRegistry& registry) { registry.add<Transform>("Transform"); }

}  // namespace engine
