/*
 * Builds JSON fragments for engine templates and writes the mesh files they point to. The builders
 * return plain values that nest: components and children go into objects, and the finished tree
 * goes to disk through writeJson. Mesh and JSON writers create parent folders first and throw
 * std::runtime_error when a file can't be opened or a mesh can't be saved. No state is kept
 * between calls.
 */
#include "tools/templates/template_writer.h"

#include <fstream>
#include <stdexcept>

namespace templates {

Json component(const std::string& type, Json fields) {
    Json c = Json::object();
    c["type"] = type;
    // Empty fields are left out, so a component without settings holds just its type.
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

Json object(const std::string& name, Json components, Json children) {
    Json o = Json::object();
    o["name"] = name;
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

Json transform(const Json& position, const Json& rotation, const Json& scale) {
    Json t = Json::object();
    // A null argument omits its key, which differs from writing a zero value.
    if (!position.is_null()) t["position"] = position;
    if (!rotation.is_null()) t["rotation"] = rotation;
    if (!scale.is_null()) t["scale"] = scale;
    return t;
}

Json refTo(const std::string& id) { return Json{{"ref", id}}; }
Json templateRef(const std::string& path) { return Json{{"template", path}}; }

Json gradient(const std::vector<std::string>& colors) {
    Json keys = Json::array();
    for (size_t i = 0; i < colors.size(); ++i) {
        // Times run from 0 to 1 inclusive: three colours get 0, 0.5 and 1. A lone colour takes 0,
        // avoiding a division by zero.
        float t = colors.size() > 1 ? float(i) / float(colors.size() - 1) : 0.0f;
        keys.push_back(Json{{"color", colors[i]}, {"time", t}});
    }
    return Json{{"colorKeys", keys}, {"alphaKeys", Json::array({Json{{"alpha", 1}, {"time", 0}}})}};
}

void writeHullMesh(const Json& points, const std::filesystem::path& file) {
    engine::MeshData mesh;
    for (const auto& p : points) {
        mesh.positions.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        // Normals and UVs are constant filler, one per position; no indices are written.
        mesh.normals.push_back({0, 1, 0});
        mesh.uvs.push_back({0, 0});
    }
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!engine::saveMesh(mesh, file.string(), &error)) throw std::runtime_error(error);
}

void writeGradientQuad(const std::filesystem::path& file, const engine::Color& bottom, const engine::Color& top) {
    engine::MeshData mesh;
    for (float y : {-0.5f, 0.5f})
        for (float x : {-0.5f, 0.5f}) {
            mesh.positions.push_back({x, y, 0});
            mesh.normals.push_back({0, 0, -1});
            mesh.uvs.push_back({x + 0.5f, y + 0.5f});
            mesh.colors.push_back(y > 0 ? top : bottom);
        }
    // Vertices 0 and 1 are the bottom edge, 2 and 3 the top. The last six indices repeat both
    // triangles with reversed winding, giving the second side.
    mesh.submeshes = {{0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2}};
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!engine::saveMesh(mesh, file.string(), &error)) throw std::runtime_error(error);
}

Json hullColliders(const Json& hulls, const std::string& stem, const std::filesystem::path& contentDir) {
    Json out = Json::array();
    for (size_t i = 0; i < hulls.size(); ++i) {
        const std::string path = stem + "_" + std::to_string(i) + ".mesh";
        // The file lands under contentDir, while the collider stores the path relative to it.
        writeHullMesh(hulls[i]["points"], contentDir / path);
        out.push_back(component("MeshCollider", {{"mesh", path}, {"convex", true}}));
    }
    return out;
}

void writeJson(const Json& value, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out << value.dump(1) << "\n";
}

Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // With exceptions off, bad input yields a discarded value, so the error can name the file.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(file.string() + ": not valid JSON");
    return j;
}

}  // namespace templates
