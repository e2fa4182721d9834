#pragma once
// The engine: loaded scenes, the frame loop, object creation and destruction, services.
//
// A frame: input -> fixed steps (fixedUpdate for all, then systems' fixedStep) as the 0.02 s
// accumulator allows -> pending starts -> update -> timed sequences and delayed calls ->
// lateUpdate -> layout -> render -> end of frame (deferred destructions, systems' endOfFrame,
// then a requested scene switch, then templates and assets let go of when it was asked for).

#include "engine/core/asset.h"
#include "engine/core/engine_system.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence_scheduler.h"
#include "engine/core/template_library.h"
#include "engine/core/time.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Content folder: scenes at "scenes/<name>.json", templates and assets by relative path.
    void setContentRoot(const std::filesystem::path& root);
    const std::filesystem::path& contentRoot() const { return contentRoot_; }

    // Objects. New root objects go to the active scene.
    Ref<SceneObject> createObject(std::string name, Transform* parent = nullptr);
    // Copies a whole tree; references inside it are remapped to the copies. With a parent and
    // no placement the copy keeps the original's local placement under that parent.
    Ref<SceneObject> instantiate(const Ref<SceneObject>& original, Transform* parent = nullptr);
    Ref<SceneObject> instantiate(const Ref<SceneObject>& original, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent = nullptr);
    template <class T>
    Ref<T> instantiate(const Ref<T>& component, const Vector3& position, const Quaternion& rotation,
                       Transform* parent = nullptr) {
        return refCast<T>(instantiateComponent(Ref<Component>(component), &position, &rotation, parent));
    }
    template <class T>
    Ref<T> instantiate(const Ref<T>& component, Transform* parent) {
        return refCast<T>(instantiateComponent(Ref<Component>(component), nullptr, nullptr, parent));
    }

    // Destruction at the end of this frame (or after `delay` seconds of game time).
    void destroy(const Ref<SceneObject>& object, float delay = 0);
    void destroy(const Ref<Component>& component, float delay = 0);
    void destroyImmediate(const Ref<SceneObject>& object);
    void destroyImmediate(const Ref<Component>& component);

    // Scenes.
    // Replaces every loaded scene at the end of the frame (objects marked to survive stay).
    void loadScene(const std::string& name);
    // Replaces every loaded scene now; false (logged, nothing changed) when the file fails.
    bool loadSceneNow(const std::string& name);
    // Builds a scene from JSON text as if it were the file `fileLabel`.
    bool loadSceneFromText(const std::string& name, const std::string& text, const std::string& fileLabel);
    std::vector<Scene*> loadedScenes() const;
    Scene* activeScene() const;
    bool isSceneSwitchPending() const { return pendingScene_.has_value(); }
    // "A/B/C" from a root of any loaded scene, or a single name searched among active objects.
    Ref<SceneObject> find(std::string_view path) const;
    // Active objects with the tag.
    std::vector<Ref<SceneObject>> findWithTag(std::string_view tag) const;
    template <class T>
    Ref<T> findObjectOfType(bool includeInactive = false) const {
        for (Scene* scene : loadedScenes())
            for (const auto& root : scene->roots())
                if (auto c = root->getComponentInChildren<T>(includeInactive)) return c;
        return {};
    }

    TemplateLibrary& templates() { return templates_; }
    AssetLibrary& assets() { return assets_; }

    // Frame loop.
    void frame(float deltaTime);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Destroys every object (onDisable/onDestroy run) and stops the systems. Idempotent.
    void shutdown();

    void addSystem(std::shared_ptr<EngineSystem> system);
    template <class T>
    void setService(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(service);
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    SequenceScheduler& sequences() { return sequences_; }

    // Called by SceneObject/Component; not for game code.
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void attachRoot(const std::shared_ptr<SceneObject>& object, Scene* scene);
    void detach(SceneObject& object);
    Scene& dontDestroyOnLoadScene() { return *dontDestroyScene_; }
    void keepAlive(std::shared_ptr<Object> object) { graveyard_.push_back(std::move(object)); }
    Ref<Component> instantiateComponent(const Ref<Component>& component, const Vector3* position,
                                        const Quaternion* rotation, Transform* parent);

private:
    enum class Phase { Fixed = 0, Update = 1, Late = 2 };
    struct ComponentList {
        std::vector<Component*> items;
        bool dirty = false;
    };

    Scene* sceneForNewRoots();
    std::shared_ptr<SceneObject> copyForInstantiate(const SceneObject& original);
    void attachChild(const std::shared_ptr<SceneObject>& object, SceneObject& parent);
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void releaseReferences(Component& component);
    void runPendingStarts();
    void runPhase(Phase phase);
    void compactList(Phase phase);
    void addToLists(Component& component);
    void removeFromLists(Component& component);
    void runEndOfFrame();
    void unloadAllScenes(bool includeSurvivors);
    bool replaceScenes(const std::string& name, std::unique_ptr<Scene> built, std::vector<std::shared_ptr<SceneObject>> roots);

    std::filesystem::path contentRoot_;
    Time time_;
    Random random_;
    SequenceScheduler sequences_;
    TemplateLibrary templates_;
    AssetLibrary assets_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroyScene_;
    std::unique_ptr<Scene> untitledScene_;
    ComponentList lists_[3];
    std::vector<std::shared_ptr<Component>> pendingStarts_;
    std::vector<std::shared_ptr<Object>> pendingDestroy_;
    std::vector<std::pair<double, std::shared_ptr<Object>>> timedDestroy_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    std::optional<std::string> pendingScene_;
    std::vector<std::shared_ptr<EngineSystem>> systems_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

// Free helpers that find the engine through the object.
void destroy(const Ref<SceneObject>& object, float delay = 0);
void destroy(const Ref<Component>& component, float delay = 0);
void destroyImmediate(const Ref<SceneObject>& object);
void destroyImmediate(const Ref<Component>& component);

}  // namespace engine
