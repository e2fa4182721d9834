/*
 * Looks assets up by type and path: a cache hit returns at once, a miss goes to the type's loader,
 * and only a successful load enters the cache, so a failed path is tried again on the next
 * request.
 */
#include "engine/core/asset.h"

namespace engine {

std::map<std::type_index, AssetLibrary::Loader>& AssetLibrary::loaders() {
    static std::map<std::type_index, Loader> table;
    return table;
}

std::shared_ptr<Asset> AssetLibrary::loadAny(std::type_index type, const std::string& path, std::string* error) {
    auto key = std::make_pair(type, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders().find(type);
    if (loader == loaders().end()) {
        if (error) *error = "no loader for this asset type";
        return nullptr;
    }
    if (path.find("..") != std::string::npos) {
        if (error) *error = "asset path may not leave the content folder: " + path;
        return nullptr;
    }
    std::string why;
    auto asset = loader->second(engine_, path, why);
    if (!asset) {
        if (error) *error = why.empty() ? "cannot load " + path : why;
        return nullptr;
    }
    if (asset->assetPath().empty()) asset->setAssetPath(path);
    cache_[key] = asset;
    return asset;
}

int AssetLibrary::releaseUnused() {
    int released = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means the cache is the sole owner. Erasing one asset can free the last
            // outside handle to another already passed over, so passes repeat until one erases
            // nothing.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++released;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

}  // namespace engine
