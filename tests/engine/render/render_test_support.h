/*
 * Runs the engine without a display, so that a test can place meshes, step a frame and read what
 * the renderer passed to its backend. configure() chooses the options, and SetUp() picks up the
 * content folder and the backend, so a subclass with its own SetUp() has to call this one first.
 * Objects from addMesh() reach the backend only once frame() has run. backend_ is borrowed from
 * the engine's render system and must not be used after it is gone.
 */
#pragma once
// Fixture for the render tests: the runtime fixture with the null window alone (the null
// render backend, a 720 x 1280 screen).

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace rendertest {

class RenderTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        options.display = engine::Display::Headless;
        options.services = engine::RuntimeServices::none();
    }
    void SetUp() override {
        RuntimeTest::SetUp();
        root_ = options().contentFolder;
        // The cast is not checked at run time. It holds because configure() asks for the headless
        // display, which comes with the null backend.
        backend_ = &static_cast<engine::NullRenderBackend&>(engine::RenderSystem::of(eng())->backend());
    }

    void frame() { frames(1); }

    void writeFile(const std::string& relative, const std::string& text) { writeContent(relative, text); }

    // An object with a built-in mesh and a material.
    engine::Ref<engine::MeshRenderer> addMesh(const std::string& name, const std::string& mesh,
                                              const engine::Ref<engine::Material>& material,
                                              const engine::Vector3& position = {}) {
        auto object = eng().createObject(name);
        object->transform().setPosition(position);
        object->addComponent<engine::MeshFilter>()->mesh = eng().assets().load<engine::Mesh>(mesh);
        auto renderer = object->addComponent<engine::MeshRenderer>();
        renderer->setSharedMaterial(material);
        return renderer;
    }

    std::filesystem::path root_;
    engine::NullRenderBackend* backend_ = nullptr;
};

// Compares each axis by itself, so a failure names the one that is off.
inline void expectNear(const engine::Vector3& a, const engine::Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace rendertest
