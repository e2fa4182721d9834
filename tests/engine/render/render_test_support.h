/*
 * Gives each test its own engine and content folder and removes both afterwards. SetUp registers
 * the types and clears the log before it creates the folder and the engine, then sets the content
 * root and installs the render system, so a test body can load and draw at once. Tests write
 * content with writeFile, build objects with addMesh, advance with frame and read the results from
 * backend_.
 */
#pragma once
// Fixture for the render tests: an engine over a temporary content folder with every render
// type registered, a 720 x 1280 screen and the null render backend.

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

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace rendertest {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both registrations run again for every test in the process, on the same global registry,
        // so they have to accept repeats.
        engine::registerCoreTypes(engine::TypeRegistry::global());
        engine::registerRenderTypes(engine::TypeRegistry::global());
        // Tests count the logged problems or expect none, so entries left by an earlier test would
        // make them fail.
        engine::log::clearProblems();
        // The process id keeps test processes running side by side out of each other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("render-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        engine_ = std::make_unique<engine::Engine>();
        engine_->setContentRoot(root_);
        backend_ = std::make_shared<engine::NullRenderBackend>();
        engine::RenderSystem::install(*engine_, backend_);
    }
    void TearDown() override {
        // The engine goes before its content folder, so it is gone by the time the files are
        // deleted.
        engine_.reset();
        std::filesystem::remove_all(root_);
    }

    engine::Engine& eng() { return *engine_; }
    void frame() { engine_->frame(1.0f / 60); }

    void writeFile(const std::string& relative, const std::string& text) {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a test loads the file.
        std::ofstream(path) << text;
    }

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
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::NullRenderBackend> backend_;
};

// Compares each axis on its own, so two points may lie up to about 1.7 times the tolerance apart
// and still pass.
inline void expectNear(const engine::Vector3& a, const engine::Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace rendertest
