#pragma once
// A reference to a template that is read from its content file on first use, not when the
// scene holding the reference loads: for big trees only some runs need (a level's environment).
// The library keeps what it read while a reference (or a copy) holds it.
// In a scene file it is written like any template reference, {"template": "content/path"}.

#include "engine/core/reflection.h"

#include <memory>
#include <string>

namespace engine {

namespace detail {
// The template root at `path` through the engine's library, with the use that keeps it there;
// null (logged) when it cannot be read.
std::shared_ptr<SceneObject> loadTemplateOnUse(Engine& engine, const std::string& path,
                                               std::shared_ptr<const void>& use);
// The error that the template file at `path` cannot exist; empty when it may be read.
std::string checkTemplatePath(Engine& engine, const std::string& path);
}  // namespace detail

// T may be incomplete where the reference is declared; it must be complete where it is used.
template <class T>
class TemplateRef {
public:
    TemplateRef() = default;
    // An object built or loaded already (code and tests).
    TemplateRef(Ref<T> loaded) : loaded_(std::move(loaded)) {}
    TemplateRef(Engine& engine, std::string path) : engine_(&engine), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool isSet() const { return loaded_.isSet() || !path_.empty(); }
    bool isLoaded() const { return loaded_.isSet(); }
    // Set, not read yet and not failed before: the next get() reads the file.
    bool isPending() const { return !loaded_.isSet() && engine_ && !path_.empty() && !failed_; }

    // Reads the template the first time; unset when it cannot be read or has no T.
    const Ref<T>& get() const {
        static_assert(SceneReferenceType<T>);
        if (!loaded_.isSet() && engine_ && !path_.empty() && !failed_) {
            loaded_ = Ref<T>(detail::adaptReference<T>(detail::loadTemplateOnUse(*engine_, path_, use_)));
            if (!loaded_.isSet()) {
                failed_ = true;
                use_.reset();
            }
        }
        return loaded_;
    }
    explicit operator bool() const { return bool(get()); }
    T* operator->() const { return get().operator->(); }
    T& operator*() const { return *get(); }

    // Lets go of a template read from its path (the library may free it once nothing else keeps
    // it); the next get() reads it again. A reference to an object built in code is kept.
    void release() {
        if (!engine_ || path_.empty()) return;
        loaded_.reset();
        use_.reset();
        failed_ = false;
    }

    void reset() {
        loaded_.reset();
        use_.reset();
        engine_ = nullptr;
        path_.clear();
        failed_ = false;
    }

private:
    Engine* engine_ = nullptr;
    std::string path_;
    mutable Ref<T> loaded_;
    // Keeps a template read on use in the library.
    mutable std::shared_ptr<const void> use_;
    mutable bool failed_ = false;
};

template <class T>
struct FieldCodec<TemplateRef<T>> {
    static void read(const Json& j, TemplateRef<T>& v, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return v.reset();
        if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
            return ctx.error(path, "expected {\"template\": path} or null");
        const std::string templatePath = j["template"].get<std::string>();
        if (std::string why = detail::checkTemplatePath(ctx.engine(), templatePath); !why.empty())
            return ctx.error(path, why);
        v = TemplateRef<T>(ctx.engine(), templatePath);
    }
    static void copy(TemplateRef<T>& dst, const TemplateRef<T>& src, const CloneContext&) { dst = src; }
    // A loaded template as any reference; one not read yet by its content path.
    static Json write(const TemplateRef<T>& v) {
        if (v.isLoaded()) return Json(describeReference(v.get().get()));
        return v.isSet() ? Json(v.path()) : Json(nullptr);
    }
    static void release(TemplateRef<T>& v) { v.reset(); }
};

}  // namespace engine
