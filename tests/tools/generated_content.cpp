/*
 * Gives tests access to the content folder named by the SHREDDER_CONTENT_DIR macro, with paths
 * relative to it.
 */
#include "generated_content.h"

#include "tools/content_gen/output/json_values.h"

#include <stdexcept>

namespace content_test {

std::filesystem::path contentDir() { return SHREDDER_CONTENT_DIR; }

nlohmann::json readJson(const std::string& relative) { return content::readJsonFile(contentDir() / relative); }

engine::MeshData readMesh(const std::string& relative) {
    engine::MeshData mesh;
    std::string error;
    // The loader reports failure by its return value; throwing here makes the test fail with the
    // file's name and the reason.
    if (!engine::loadMesh((contentDir() / relative).string(), mesh, &error)) throw std::runtime_error(relative + ": " + error);
    return mesh;
}

// at() throws when an element is missing, so a short array cannot pass unnoticed.
engine::Vector3 vec(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }

}  // namespace content_test
