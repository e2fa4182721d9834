/*
 * Connects the render module to the engine's asset loading and type reflection.
 * registerRenderTypes() first installs the loaders for meshes, materials and textures on
 * AssetLibrary, then describes the render components to the registry it is given. Each description
 * pairs a text name with a member pointer, and some add operations that can be called by name. The
 * loaders do not go into that registry, so a call with another registry installs them again.
 */
#include "engine/render/register_render_types.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"

namespace engine {

namespace {
void registerLoaders() {
    // The lambdas capture nothing and take the engine as an argument, so a loader is not tied to
    // the engine that existed at registration. Meshes need only the content root to resolve their
    // path.
    AssetLibrary::registerLoader<Mesh>([](Engine& engine, const std::string& path, std::string& error) {
        return loadMeshAsset(engine.contentRoot().string(), path, error);
    });
    // Gets the whole engine, not just the content root, because a material file names textures
    // that load through the engine's asset library.
    AssetLibrary::registerLoader<Material>([](Engine& engine, const std::string& path, std::string& error) {
        return loadMaterial(engine, path, error);
    });
    AssetLibrary::registerLoader<Texture>([](Engine& engine, const std::string& path, std::string& error) {
        return loadTexture(engine.contentRoot().string(), path, error);
    });
}
}  // namespace

void registerRenderTypes(TypeRegistry& registry) {
    registerLoaders();
    // The string is the registered name and stands apart from the C++ member: renaming the member
    // leaves it unchanged, while editing the string changes the name that data and tools must use.
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("rect", &Camera::rect);
    registry.add<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
    // Here the two names differ: the list is registered as "materials" but stored in
    // sharedMaterials. The types below that name Renderer as their base do not repeat these three
    // fields.
    registry.add<Renderer>("Renderer")
        .field("materials", &Renderer::sharedMaterials)
        .field("castShadows", &Renderer::castShadows)
        .field("receiveShadows", &Renderer::receiveShadows);
    // Adds no fields of its own; the mesh comes from the MeshFilter on the same object.
    registry.add<MeshRenderer, Renderer>("MeshRenderer");
    registry.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
    // The settings are declared in RenderSettingsValues, so a pointer to one has that class in its
    // type even when reached through SceneRenderSettings. This converts it to the component's
    // class, for example from float RenderSettingsValues::* to float SceneRenderSettings::*. The
    // declval expression only serves to find the member's type and is not evaluated;
    // remove_reference strips the reference it yields.
    auto look = [](auto RenderSettingsValues::*member) {
        return static_cast<std::remove_reference_t<decltype(std::declval<RenderSettingsValues>().*member)>
                                SceneRenderSettings::*>(member);
    };
    registry.add<SceneRenderSettings>("SceneRenderSettings")
        .field("fog", look(&RenderSettingsValues::fog))
        .field("fogColor", look(&RenderSettingsValues::fogColor))
        .field("fogMode", look(&RenderSettingsValues::fogMode))
        .field("fogDensity", look(&RenderSettingsValues::fogDensity))
        .field("fogStartDistance", look(&RenderSettingsValues::fogStartDistance))
        .field("fogEndDistance", look(&RenderSettingsValues::fogEndDistance))
        .field("skybox", look(&RenderSettingsValues::skybox))
        .field("customReflection", look(&RenderSettingsValues::customReflection))
        .field("reflectionIntensity", look(&RenderSettingsValues::reflectionIntensity))
        .field("ambientMode", look(&RenderSettingsValues::ambientMode))
        .field("ambientSkyColor", look(&RenderSettingsValues::ambientSkyColor))
        .field("ambientEquatorColor", look(&RenderSettingsValues::ambientEquatorColor))
        .field("ambientGroundColor", look(&RenderSettingsValues::ambientGroundColor))
        .field("ambientLight", look(&RenderSettingsValues::ambientLight))
        .field("ambientIntensity", look(&RenderSettingsValues::ambientIntensity))
        .field("sun", look(&RenderSettingsValues::sun))
        .field("shadowDistance", look(&RenderSettingsValues::shadowDistance));
    // Only settings are registered, not running state such as live particles or the cycle time.
    // Range and burst fields are structs that list their own members through fields(), and the
    // enums use the names given in EnumNames. Play and Clear take no arguments; stop() has a bool
    // parameter, and its default value does not carry over through a member pointer.
    registry.add<ParticleSystem, Renderer>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startDelay", &ParticleSystem::startDelay)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("startColor", &ParticleSystem::startColor)
        .field("startColors", &ParticleSystem::startColors)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("drag", &ParticleSystem::drag)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("stopAction", &ParticleSystem::stopAction)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .operation("Play", &ParticleSystem::play)
        .operation("Clear", &ParticleSystem::clear);
    // Unlike in ParticleSystem, where time() is a read-only function and stays unregistered, time
    // is a settable member here.
    registry.add<TrailRenderer, Renderer>("TrailRenderer")
        .field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("colorGradient", &TrailRenderer::colorGradient)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("autodestruct", &TrailRenderer::autodestruct)
        .operation("Clear", &TrailRenderer::clear);
}

}  // namespace engine
