#pragma once
// The enabled cameras, renderers and lights of one engine, kept by the components themselves
// (added in onEnable, removed in onDisable), so a frame never walks the whole scene tree.

#include <algorithm>
#include <vector>

namespace engine {

class Engine;
class Camera;
class Renderer;
class Light;

class RenderRegistry {
public:
    static RenderRegistry& of(Engine& engine);

    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;

    template <class T>
    static void add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace engine
