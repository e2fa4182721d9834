#pragma once
// Shared, file-backed resources (materials, meshes, clips, sprites) referenced by path from
// scene files. Each asset type registers a loader; loaded assets are cached per engine.

#include "engine/core/ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class Engine;

class Asset : public Object {
public:
    // Content path it was loaded from; empty for assets made at run time.
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    std::string assetPath_;
};

class AssetLibrary {
public:
    using Loader = std::function<std::shared_ptr<Asset>(Engine&, const std::string& path, std::string& error)>;

    // Loaders are process-wide: one per asset type.
    template <class T>
    static void registerLoader(std::function<std::shared_ptr<T>(Engine&, const std::string&, std::string&)> loader) {
        loaders()[std::type_index(typeid(T))] = [loader](Engine& e, const std::string& p, std::string& err) {
            return std::static_pointer_cast<Asset>(loader(e, p, err));
        };
    }

    explicit AssetLibrary(Engine& engine) : engine_(engine) {}

    // Cached; an unset handle and a filled `error` when it cannot be loaded.
    template <class T>
    Ref<T> load(const std::string& path, std::string* error = nullptr) {
        auto asset = loadAny(std::type_index(typeid(T)), path, error);
        return Ref<T>(std::dynamic_pointer_cast<T>(asset));
    }
    std::shared_ptr<Asset> loadAny(std::type_index type, const std::string& path, std::string* error);
    void clear() { cache_.clear(); }
    // Drops the assets only the cache holds (and then what only they held); how many.
    int releaseUnused();
    size_t size() const { return cache_.size(); }

private:
    static std::map<std::type_index, Loader>& loaders();
    Engine& engine_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace engine
