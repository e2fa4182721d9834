/*
 * Stores a material's shader and named properties, and builds materials from built-in names or
 * JSON files. Shader, queue and property setters bump a version number so that a cache can notice
 * the change. Lookups of missing properties return a fallback instead of failing. loadMaterial
 * starts from a Standard material and applies the file's members one at a time, so a bad member
 * costs a warning while the rest still apply; an unreadable file, a root that is not an object or
 * an unknown built-in name gives null.
 */
#include "engine/render/material.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/json_file.h"

namespace engine {

Material::Material(std::string shader) : shader_(&standardShader()) { setShader(std::move(shader)); }

// Nothing of the source's Asset part is carried over, and version_ restarts at 1, so equal
// versions on two materials don't mean equal contents.
Material::Material(const Material& other)
    : Asset(),
      name_(other.name_),
      shaderName_(other.shaderName_),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      ints_(other.ints_),
      floats_(other.floats_),
      colors_(other.colors_),
      textures_(other.textures_),
      vectors_(other.vectors_) {}

void Material::setShader(std::string name) {
    const ShaderInfo* info = findShader(name);
    // shader_ never becomes null, so renderQueue() can read its default queue. The lookup has to
    // come before name is moved from.
    shader_ = info ? info : &standardShader();
    shaderName_ = std::move(name);
    touch();
}

int Material::getInt(const std::string& name) const {
    if (auto it = ints_.find(name); it != ints_.end()) return it->second;
    if (auto it = floats_.find(name); it != floats_.end()) return int(it->second);
    return 0;
}

// Looks in the opposite order to getInt, so a name stored as both types gives each getter its own
// value.
float Material::getFloat(const std::string& name, float fallback) const {
    if (auto it = floats_.find(name); it != floats_.end()) return it->second;
    if (auto it = ints_.find(name); it != ints_.end()) return float(it->second);
    return fallback;
}

Color Material::getColor(const std::string& name, const Color& fallback) const {
    auto it = colors_.find(name);
    return it != colors_.end() ? it->second : fallback;
}

Ref<Texture> Material::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it != textures_.end() ? it->second : Ref<Texture>();
}

Vector4 Material::getVector(const std::string& name, const Vector4& fallback) const {
    auto it = vectors_.find(name);
    return it != vectors_.end() ? it->second : fallback;
}

bool Material::hasProperty(const std::string& name) const {
    return ints_.count(name) || floats_.count(name) || colors_.count(name) || textures_.count(name) || vectors_.count(name);
}

// Each call builds a new material, so setting a property on one result doesn't change another.
std::shared_ptr<Material> Material::builtin(const std::string& name) {
    if (name == "builtin:default") {
        auto m = std::make_shared<Material>("Standard");
        m->setName("Default");
        return m;
    }
    if (name == "builtin:particle") {
        auto m = std::make_shared<Material>("Particles/Alpha Blended");
        m->setName("Default-Particle");
        m->setMainTexture(Ref<Texture>(Texture::builtin("builtin:particle")));
        return m;
    }
    if (name == "builtin:sky") {
        auto m = std::make_shared<Material>("Skybox/Gradient");
        m->setName("Default-Sky");
        m->setColor("_Color1", {0.42f, 0.66f, 0.95f});
        m->setColor("_Color2", {0.86f, 0.92f, 0.98f});
        return m;
    }
    return nullptr;
}

std::shared_ptr<Material> loadMaterial(Engine& engine, const std::string& path, std::string& error) {
    if (path.rfind("builtin:", 0) == 0) {
        auto m = Material::builtin(path);
        if (!m) error = "unknown built-in material \"" + path + "\"";
        return m;
    }
    Json j;
    if (!readJsonObjectFile((engine.contentRoot() / path).string(), path, j, error)) return nullptr;
    auto warn = [&](const std::string& where, const std::string& what) {
        log::warning(path + ": $." + where + ": " + what);
    };
    auto m = std::make_shared<Material>("Standard");
    auto slash = path.find_last_of('/');
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // The name ends at the first dot: "materials/wood.lit.json" becomes "wood.lit.json" and then
    // "wood".
    m->setName(stem.substr(0, stem.find('.')));
    if (j.contains("shader")) {
        if (!j["shader"].is_string()) warn("shader", "expected a shader name");
        else {
            m->setShader(j["shader"].get<std::string>());
            if (!findShader(m->shaderName())) warn("shader", "unknown shader \"" + m->shaderName() + "\", drawn as Standard");
        }
    }
    if (j.contains("renderQueue")) {
        if (j["renderQueue"].is_number_integer()) m->setRenderQueue(j["renderQueue"].get<int>());
        else warn("renderQueue", "expected an integer");
    }
    // Runs a callback on each member of one section. A missing section is silent and one of the
    // wrong type warns once; the callback's third argument, such as colors._Color, is the path
    // that warn prints after "$.".
    auto section = [&](const char* key, auto&& each) {
        if (!j.contains(key)) return;
        if (!j[key].is_object()) return warn(key, "expected an object");
        for (auto& [name, value] : j[key].items()) each(name, value, std::string(key) + "." + name);
    };
    section("ints", [&](const std::string& name, const Json& v, const std::string& where) {
        // A number written 1.0 is refused here, while the floats section accepts 1.
        if (v.is_number_integer()) m->setInt(name, v.get<int>());
        else warn(where, "expected an integer");
    });
    section("floats", [&](const std::string& name, const Json& v, const std::string& where) {
        if (v.is_number()) m->setFloat(name, v.get<float>());
        else warn(where, "expected a number");
    });
    section("colors", [&](const std::string& name, const Json& v, const std::string& where) {
        Color c;
        JsonReadErrors errors;
        JsonCodec<Color>::read(v, c, errors, "");
        if (errors.ok()) m->setColor(name, c);
        else warn(where, "expected a colour (\"#RRGGBB\" or [r, g, b, a])");
    });
    section("vectors", [&](const std::string& name, const Json& v, const std::string& where) {
        Vector4 value;
        JsonReadErrors errors;
        JsonCodec<Vector4>::read(v, value, errors, "");
        if (errors.ok()) m->setVector(name, value);
        else warn(where, "expected four numbers");
    });
    section("textures", [&](const std::string& name, const Json& v, const std::string& where) {
        if (!v.is_string()) return warn(where, "expected a texture path");
        std::string why;
        auto t = engine.assets().load<Texture>(v.get<std::string>(), &why);
        // A texture that fails to load leaves the property unset, and the material still loads.
        if (!t) return warn(where, why);
        m->setTexture(name, t);
    });
    return m;
}

}  // namespace engine
