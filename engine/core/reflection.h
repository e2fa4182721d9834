/*
 * Lets components be handled by name and as plain Component references. TypeRegistry::add creates
 * a TypeInfo and returns a TypeBuilder, which turns member pointers into closures stored in
 * FieldInfo and OperationInfo. Those closures call the FieldCodec specialization chosen at compile
 * time for the field's type, so containers and records recurse into the codecs of their parts.
 * Reading reports errors to a LoadContext and queues references by id there until runFixups, while
 * copying passes a CloneContext that must already map the copied objects. Base types have to be
 * registered before the types that name them.
 */
#pragma once
// The type registry: component types by name with their public fields (and code defaults) and
// their bindable operations. It drives scene loading, Instantiate's copying and remapping,
// event wiring and state dumps.
//
//   void registerBlink(engine::TypeRegistry& registry) {
//       registry.add<Blink>("Blink")
//           .field("interval", &Blink::interval)
//           .field("target", &Blink::target)
//           .operation("Toggle", &Blink::Toggle);
//   }

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/record.h"
#include "engine/core/scene_object.h"
#include "engine/core/value.h"

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Engine;
class LoadContext;

// Maps objects of a copied tree to their copies.
class CloneContext {
public:
    // Mapping the same original again replaces its earlier copy. The map has to be filled before
    // fields are copied, because remap treats an unmapped object as lying outside the tree.
    void map(const Object* original, std::shared_ptr<Object> copy) { map_[original] = std::move(copy); }
    // The copy when `original` lies in the copied tree, otherwise `original` itself.
    std::shared_ptr<Object> remap(const std::shared_ptr<Object>& original) const {
        if (!original) return nullptr;
        // With A and B in the copied tree and C outside it, a reference to B becomes B's copy and
        // a reference to C stays on C.
        auto it = map_.find(original.get());
        return it != map_.end() ? it->second : original;
    }
    // Unlike remap, gives null for an object outside the copied tree, so a caller can tell the two
    // cases apart.
    std::shared_ptr<Object> find(const Object* original) const {
        auto it = map_.find(original);
        return it != map_.end() ? it->second : nullptr;
    }

private:
    // Keys are plain addresses that do not own the originals, so these must stay alive while the
    // context is used. The copies are kept alive by the map.
    std::map<const Object*, std::shared_ptr<Object>> map_;
};

// Scene-file reading state: local ids, deferred reference fix-ups and the first error.
class LoadContext {
public:
    LoadContext(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    Engine& engine() const { return engine_; }
    const std::string& file() const { return file_; }
    void error(const std::string& path, const std::string& what) { errors_.report(path, what); }
    JsonReadErrors& errors() { return errors_; }
    const JsonReadErrors& errors() const { return errors_; }
    bool ok() const { return errors_.ok(); }

    void defineId(const std::string& id, std::shared_ptr<Object> object, const std::string& path);
    std::shared_ptr<Object> findId(const std::string& id) const;
    // Postpones work until the ids of the file are known, so a reference may name an object that
    // appears later. Field codecs queue closures holding the address of a field and of this
    // context, so neither may move or be destroyed before runFixups.
    void defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
    void runFixups();

    // A template root by content path, loaded on first use; null (and an error) when missing.
    std::shared_ptr<SceneObject> loadTemplate(const std::string& path, const std::string& jsonPath);
    std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path, const std::string& jsonPath);

private:
    Engine& engine_;
    std::string file_;
    JsonReadErrors errors_;
    // Shared ownership: an object that was given an id stays alive at least as long as its entry
    // here.
    std::map<std::string, std::shared_ptr<Object>> ids_;
    std::vector<std::function<void()>> fixups_;
};

// JSON forms of the math types: arrays of numbers; colours also "#RRGGBB(AA)"; rotations also
// three Euler angles in degrees.
template <>
struct JsonCodec<Vector2> {
    static Json write(const Vector2& v) { return Json::array({floatForJson(v.x), floatForJson(v.y)}); }
    static void read(const Json& j, Vector2& v, JsonReadErrors& e, const std::string& path);
};
template <>
struct JsonCodec<Vector3> {
    static Json write(const Vector3& v) {
        return Json::array({floatForJson(v.x), floatForJson(v.y), floatForJson(v.z)});
    }
    static void read(const Json& j, Vector3& v, JsonReadErrors& e, const std::string& path);
};
template <>
struct JsonCodec<Vector4> {
    static Json write(const Vector4& v) {
        return Json::array({floatForJson(v.x), floatForJson(v.y), floatForJson(v.z), floatForJson(v.w)});
    }
    static void read(const Json& j, Vector4& v, JsonReadErrors& e, const std::string& path);
};
template <>
struct JsonCodec<Quaternion> {
    // The order is x, y, z, w, with the scalar part last. Dumps use this four-number form, never
    // the Euler one.
    static Json write(const Quaternion& q) {
        return Json::array({floatForJson(q.x), floatForJson(q.y), floatForJson(q.z), floatForJson(q.w)});
    }
    static void read(const Json& j, Quaternion& q, JsonReadErrors& e, const std::string& path);
};
template <>
struct JsonCodec<Color> {
    static Json write(const Color& c) {
        return Json::array({floatForJson(c.r), floatForJson(c.g), floatForJson(c.b), floatForJson(c.a)});
    }
    static void read(const Json& j, Color& c, JsonReadErrors& e, const std::string& path);
};

std::string describeReference(const Object* object);
Value valueFromJson(const Json& j, LoadContext& ctx, const std::string& path);
Json valueToJson(const Value& v);

// How a field type is read from a scene file, copied by Instantiate and written to a dump.
template <class T, class Enable = void>
struct FieldCodec {
    // The fallback for field types without a specialization below, such as numbers and strings.
    // Their values go through JsonCodec, are copied by assignment without remapping, and need
    // nothing released.
    static void read(const Json& j, T& v, LoadContext& ctx, const std::string& path) {
        JsonCodec<T>::read(j, v, ctx.errors(), path);
    }
    static void copy(T& dst, const T& src, const CloneContext&) { dst = src; }
    static Json write(const T& v) { return JsonCodec<T>::write(v); }
    static void release(T&) {}
};

// Together with AssetType this selects the codec for a Ref<T> field. std::is_base_of needs a
// complete class, so T's definition must be included where such a field is registered, not just a
// forward declaration.
template <class T>
concept SceneReferenceType = std::is_base_of_v<SceneObject, T> || std::is_base_of_v<Component, T>;
template <class T>
concept AssetType = std::is_base_of_v<Asset, T>;

namespace detail {
// Adapts a referenced object (an object or a component) to the field's type.
template <class T>
std::shared_ptr<T> adaptReference(const std::shared_ptr<Object>& target) {
    if (!target) return nullptr;
    // An exact or derived match wins. Otherwise an object can stand for one of its components, and
    // a component for its object: a Ref<Transform> field whose id names an object gets that
    // object's Transform. A component of another type gives null, since its sibling components are
    // not searched.
    if (auto direct = std::dynamic_pointer_cast<T>(target)) return direct;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto object = std::dynamic_pointer_cast<SceneObject>(target)) return object->getComponent<T>().shared();
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
        if (auto component = std::dynamic_pointer_cast<Component>(target))
            if (component->object()) return component->object()->self().shared();
    }
    return nullptr;
}
std::shared_ptr<Object> resolveReferenceJson(const Json& j, LoadContext& ctx, const std::string& path,
                                             bool& deferred, std::string& id);
}  // namespace detail

// Scene references: {"ref": "local id"}, {"template": "content/path"} or null.
template <SceneReferenceType T>
struct FieldCodec<Ref<T>> {
    static void read(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        bool deferred = false;
        std::string id;
        auto target = detail::resolveReferenceJson(j, ctx, path, deferred, id);
        if (deferred) {
            // The closure outlives this call, so it captures the field's address and the context
            // pointer, but copies the id and path strings. The field is written only once the id
            // is found and its object fits T; otherwise it keeps its earlier value and the error
            // is recorded under the original path.
            Ref<T>* slot = &v;
            LoadContext* context = &ctx;
            ctx.defer([slot, context, id, path] {
                auto found = context->findId(id);
                if (!found) return context->error(path, "unknown reference \"" + id + "\"");
                auto adapted = detail::adaptReference<T>(found);
                if (!adapted) return context->error(path, "reference \"" + id + "\" has the wrong type");
                *slot = Ref<T>(adapted);
            });
            return;
        }
        // Nothing was resolved and nothing deferred, so the field keeps the value it had.
        if (!target) return;
        auto adapted = detail::adaptReference<T>(target);
        if (!adapted) return ctx.error(path, "referenced template has the wrong type");
        v = Ref<T>(adapted);
    }
    static void copy(Ref<T>& dst, const Ref<T>& src, const CloneContext& clone) {
        // A reference inside the copied tree moves to the copy and one to the outside is shared
        // with the source. An unset handle stays unset, because remap passes null through.
        dst = Ref<T>(std::dynamic_pointer_cast<T>(clone.remap(src.shared())));
    }
    // Tests isSet rather than the handle itself, so a destroyed but still held target is passed to
    // describeReference instead of being written as null.
    static Json write(const Ref<T>& v) { return v.isSet() ? Json(describeReference(v.get())) : Json(nullptr); }
    static void release(Ref<T>& v) { v.reset(); }
};

// Assets: "content/path" or {"asset": "content/path"}.
template <AssetType T>
struct FieldCodec<Ref<T>> {
    static void read(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return v.reset();
        std::string assetPath;
        if (j.is_string()) assetPath = j.get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) assetPath = j["asset"].get<std::string>();
        else return ctx.error(path, "expected an asset path");
        auto asset = ctx.loadAsset(std::type_index(typeid(T)), assetPath, path);
        // When no asset comes back, the field keeps its code default.
        if (asset) v = Ref<T>(std::dynamic_pointer_cast<T>(asset));
    }
    // Source and copy share one asset. The clone context plays no part here, unlike for scene
    // references.
    static void copy(Ref<T>& dst, const Ref<T>& src, const CloneContext&) { dst = src; }
    static Json write(const Ref<T>& v) {
        if (!v.isSet()) return nullptr;
        // An asset without a content path has nothing a file could name, so the dump shows a fixed
        // marker in its place.
        return v->assetPath().empty() ? Json("<runtime>") : Json(v->assetPath());
    }
    static void release(Ref<T>&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) return ctx.error(path, "expected an array");
        // Size first: deferred reference fix-ups keep pointers to the elements.
        v.clear();
        // Clearing first makes the file's array replace the default one instead of merging with
        // it: a default of three elements and a file array of one leave one freshly constructed
        // element.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::read(j[i], v[i], ctx, path + "[" + std::to_string(i) + "]");
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const CloneContext& clone) {
        // Elements are rebuilt from defaults and then copied one by one, so references inside them
        // are remapped too. dst and src must be different vectors, since clearing dst would empty
        // the source.
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::copy(dst[i], src[i], clone);
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::write(item));
        return a;
    }
    static void release(std::vector<T>& v) {
        // Releases what the elements hold but leaves the vector's size alone.
        for (auto& item : v) FieldCodec<T>::release(item);
    }
};

// Records inside components: members through their own field codecs (so references remap).
template <PlainRecord T>
struct FieldCodec<T> {
    static void read(const Json& j, T& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_object()) return ctx.error(path, "expected an object");
        // T::fields() returns a tuple of name and member pointer pairs; the fold expression visits
        // them in declared order. Keys of the JSON object that match no listed member are passed
        // over without an error.
        std::apply(
            [&](const auto&... f) {
                ((readMember(j, f.name, v.*(f.member), ctx, path)), ...);
            },
            T::fields());
    }
    static void copy(T& dst, const T& src, const CloneContext& clone) {
        // Only members listed in T::fields() are copied; others keep the value they had in dst.
        std::apply([&](const auto&... f) { ((copyMember(dst.*(f.member), src.*(f.member), clone)), ...); },
                   T::fields());
    }
    static Json write(const T& v) {
        Json o = Json::object();
        std::apply([&](const auto&... f) { ((o[std::string(f.name)] = writeMember(v.*(f.member))), ...); },
                   T::fields());
        return o;
    }
    static void release(T& v) {
        std::apply([&](const auto&... f) { ((releaseMember(v.*(f.member))), ...); }, T::fields());
    }

private:
    template <class M>
    static void releaseMember(M& m) { FieldCodec<M>::release(m); }
    template <class M>
    static void readMember(const Json& j, std::string_view name, M& m, LoadContext& ctx, const std::string& path) {
        // An absent key leaves the member at its default. The member name is appended to the path,
        // so an error in member "min" of field "range" is reported at a path ending in
        // ".fields.range.min".
        auto it = j.find(std::string(name));
        if (it != j.end()) FieldCodec<M>::read(*it, m, ctx, path + "." + std::string(name));
    }
    template <class M>
    static void copyMember(M& dst, const M& src, const CloneContext& clone) { FieldCodec<M>::copy(dst, src, clone); }
    template <class M>
    static Json writeMember(const M& m) { return FieldCodec<M>::write(m); }
};

namespace detail {
// These take EventBase, so one implementation serves events of every argument list and the
// template below only forwards to it.
void readPersistentCalls(const Json& j, EventBase& event, LoadContext& ctx, const std::string& path);
void copyPersistentCalls(EventBase& dst, const EventBase& src, const CloneContext& clone);
Json writePersistentCalls(const EventBase& event);
}  // namespace detail

// Events: an array of {"target": {"ref": id}, "component": type, "operation": name, "argument": v}.
template <class... Args>
struct FieldCodec<Event<Args...>> {
    static void read(const Json& j, Event<Args...>& v, LoadContext& ctx, const std::string& path) {
        detail::readPersistentCalls(j, v, ctx, path);
    }
    static void copy(Event<Args...>& dst, const Event<Args...>& src, const CloneContext& clone) {
        detail::copyPersistentCalls(dst, src, clone);
    }
    static Json write(const Event<Args...>& v) { return detail::writePersistentCalls(v); }
    static void release(Event<Args...>& v) {
        // Both the calls set up from data and the listeners added by code are dropped, since
        // either can keep other objects' memory alive.
        v.persistentCalls().clear();
        v.removeAllListeners();
    }
};

// Metadata a type declares on a field for the editing tools (a range, a step); the engine
// stores it with the field and never reads it.
struct FieldAttribute {
    // The virtual destructor also makes the type polymorphic, which the dynamic_cast in
    // findAttribute requires.
    virtual ~FieldAttribute() = default;
};

// One field with its type erased. The closures cast the Component to the registering type without
// checking it, so they may be called only on components of that type or of one derived from it.
struct FieldInfo {
    std::string name;
    std::vector<std::shared_ptr<const FieldAttribute>> attributes;
    std::function<void(Component&, const Json&, LoadContext&, const std::string&)> read;
    std::function<void(Component& dst, const Component& src, const CloneContext&)> copy;
    std::function<Json(const Component&)> write;
    // Drops the references the field holds (run once its component is destroyed, so cycles
    // between destroyed components do not keep their memory).
    std::function<void(Component&)> release;
};

// The first attribute of type A on a field; null when there is none.
template <class A>
const A* findAttribute(const FieldInfo& field) {
    // Matches by dynamic_cast, so an attribute derived from A is found as well. The field owns the
    // result, and the pointer is valid only while the field is.
    for (const auto& a : field.attributes)
        if (auto* found = dynamic_cast<const A*>(a.get())) return found;
    return nullptr;
}

struct OperationInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    // The type of void is a placeholder until add sets the real one, as std::type_index has no
    // default constructor.
    std::type_index type = std::type_index(typeid(void));
    // Null for types registered directly on Component, which ends the chain of bases.
    const TypeInfo* base = nullptr;
    // Left empty for abstract types and those without a default constructor, so test it before
    // calling. Such types can still serve as a base for others.
    std::function<std::shared_ptr<Component>()> create;
    // Appending a field may reallocate this vector, so pointers to its elements should be taken
    // only after the type's registration is complete.
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* findField(std::string_view fieldName) const;
    const OperationInfo* findOperation(std::string_view operationName) const;
    bool isA(const TypeInfo& other) const;
    // Fields of the base types first, then this type's own.
    std::vector<const FieldInfo*> allFields() const;
};

namespace detail {
// Converts a bound argument to the parameter type of an operation. References and const are
// stripped first, so an operation taking const std::string& receives a temporary that lives until
// its call ends.
template <class P>
std::decay_t<P> fromValue(const Value& v) {
    using D = std::decay_t<P>;
    // bool is tested before the integral case because it is an integral type too, and would
    // otherwise be read through asInt.
    if constexpr (std::is_same_v<D, bool>) return v.asBool();
    else if constexpr (std::is_enum_v<D>) return static_cast<D>(v.asInt());
    else if constexpr (std::is_integral_v<D>) return static_cast<D>(v.asInt());
    else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(v.asFloat());
    else if constexpr (std::is_same_v<D, std::string>) return v.asString();
    else if constexpr (requires { typename D::element_type; }) {
        using E = std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<D>())>>;
        // Pointer-like parameters are recognised by a nested element_type, as in std::shared_ptr.
        // The object is adapted in the same way as a scene reference, so an operation expecting a
        // component may be given its object.
        return D(adaptReference<E>(v.asObject().shared()));
    } else {
        // The condition depends on D, so it fails only when this branch is instantiated, not
        // whenever the header is compiled.
        static_assert(sizeof(D) == 0, "unsupported operation parameter type");
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = name;
        // The lambdas keep only the member pointer; M picks the codec at compile time. The
        // static_cast relies on the caller passing a component that really is a T.
        f.read = [member](Component& c, const Json& j, LoadContext& ctx, const std::string& path) {
            FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx, path);
        };
        f.copy = [member](Component& dst, const Component& src, const CloneContext& clone) {
            FieldCodec<M>::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, clone);
        };
        f.write = [member](const Component& c) { return FieldCodec<M>::write(static_cast<const T&>(c).*member); };
        f.release = [member](Component& c) { FieldCodec<M>::release(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Attaches metadata to the field registered last.
    TypeBuilder& attribute(std::shared_ptr<const FieldAttribute> a) {
        // Chaining order matters: the attribute goes to the field call just before it, and is
        // dropped if no field has been added yet.
        if (!info_.fields.empty()) info_.fields.back().attributes.push_back(std::move(a));
        return *this;
    }
    // Owner is deduced separately from T because a pointer to an inherited method has the base
    // class as its type. Any return value is discarded.
    template <class R, class Owner>
    TypeBuilder& operation(std::string name, R (Owner::*fn)()) {
        info_.operations.push_back({std::move(name), false, [fn](Component& c, const Value&) {
                                        (static_cast<T&>(c).*fn)();
                                    }});
        return *this;
    }
    template <class R, class Owner, class P>
    TypeBuilder& operation(std::string name, R (Owner::*fn)(P)) {
        // The stored flag tells callers that the operation uses its Value; P is converted when the
        // call is made, not when it is bound.
        info_.operations.push_back({std::move(name), true, [fn](Component& c, const Value& v) {
                                        (static_cast<T&>(c).*fn)(detail::fromValue<P>(v));
                                    }});
        return *this;
    }
    // Any callable taking (T&, const Value&).
    TypeBuilder& operation(std::string name, bool takesArgument, std::function<void(T&, const Value&)> fn) {
        info_.operations.push_back({std::move(name), takesArgument, [fn](Component& c, const Value& v) {
                                        fn(static_cast<T&>(c), v);
                                    }});
        return *this;
    }

private:
    // Refers to a TypeInfo held by the registry, so a builder is meant for use during registration
    // and must not outlive that entry.
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& global();

    // Registers T under `name`; Base (already registered unless it is Component) lends its
    // fields and operations. Registering the same type twice returns the first registration.
    template <class T, class Base = Component>
    TypeBuilder<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        static_assert(std::is_base_of_v<Base, T>, "Base must be a base of T");
        auto type = std::type_index(typeid(T));
        if (auto existing = byType_.find(type); existing != byType_.end()) {
            // A repeated registration gets a throwaway TypeInfo, so the chained field and
            // operation calls land there and do not duplicate entries in the first one. The next
            // repeat replaces it, which ends the life of the TypeInfo behind the earlier builder.
            scratch_ = std::make_unique<TypeInfo>();
            return TypeBuilder<T>(*scratch_);
        }
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = type;
        if constexpr (!std::is_same_v<Base, Component>) {
            info->base = find(std::type_index(typeid(Base)));
            assert(info->base && "register the base type before the derived one");
        }
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = [] {
                // make_shared matters: handles made from a raw pointer use shared_from_this, which
                // needs a shared owner. The contact flag is worked out here because T is known
                // only at this point; the caller still has to set the component's object and type
                // info.
                auto component = std::make_shared<T>();
                component->handlesContacts_ = typeHandlesContacts<T>();
                return std::static_pointer_cast<Component>(component);
            };
        // Taken before info is moved into types_. The TypeInfo lives on the heap, so this
        // reference and the pointers in both maps stay valid as the vector grows.
        TypeInfo& ref = *info;
        byName_[name] = info.get();
        byType_[type] = info.get();
        types_.push_back(std::move(info));
        return TypeBuilder<T>(ref);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // std::less<> allows lookup by string_view without building a std::string.
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::unique_ptr<TypeInfo> scratch_;
};

// Registers the core's own component types (Transform).
void registerCoreTypes(TypeRegistry& registry);

}  // namespace engine
