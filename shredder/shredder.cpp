/*
 * Turns the machine's drums at one shared speed, the physical bodies in the fixed step and the
 * visual models in the frame update. The counter-clockwise lists get the same angle with its sign
 * reversed. awake() first hands one drum material to the renderers of all four lists.
 */
#include "shredder/shredder.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace ShredderGame {

namespace {

template <class T>
void assignMaterial(const std::vector<engine::Ref<T>>& list, const engine::Ref<engine::Material>& material) {
    for (const auto& element : list) {
        if (!element) continue;
        if (auto renderer = element->gameObject().template getComponent<engine::Renderer>())
            renderer->setSharedMaterial(material);
    }
}

void turnBodies(const std::vector<engine::Ref<engine::Rigidbody>>& drums, float degrees) {
    // The step is multiplied on the right, so it turns a drum about its own x axis even when the
    // drum is mounted at an angle.
    const engine::Quaternion step = engine::Quaternion::euler(degrees, 0, 0);
    for (const auto& drum : drums)
        if (drum) drum->moveRotation(drum->rotation() * step);
}

void turnModels(const std::vector<engine::Ref<engine::Transform>>& models, float degrees) {
    for (const auto& model : models)
        if (model) model->rotate({degrees, 0, 0}, engine::Space::Self);
}

}  // namespace

void Shredder::awake() {
    // A private copy, so the level colour set on it reaches only this machine's drums.
    if (drumMaterial.isSet()) drumMaterial = engine::Ref<engine::Material>(std::make_shared<engine::Material>(*drumMaterial));
    // These calls come after the copy, because a renderer keeps the material it is handed here.
    assignMaterial(clockwiseModels, drumMaterial);
    assignMaterial(counterClockwiseModels, drumMaterial);
    assignMaterial(clockwiseDrums, drumMaterial);
    assignMaterial(counterClockwiseDrums, drumMaterial);
}

void Shredder::fixedUpdate() {
    // At 1 revolution per minute speed() is 6 degrees a second, so a step of 0.02 s turns a drum
    // by 0.12 degrees.
    const float degrees = speed() * engine().time().deltaTime();
    turnBodies(clockwiseDrums, degrees);
    turnBodies(counterClockwiseDrums, -degrees);
}

void Shredder::update() {
    const float degrees = speed() * engine().time().deltaTime();
    turnModels(clockwiseModels, degrees);
    turnModels(counterClockwiseModels, -degrees);
}

}  // namespace ShredderGame
