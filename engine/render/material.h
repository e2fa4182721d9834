#pragma once
// How a surface is drawn: a built-in shader (shader_catalog.h), named int, float, colour and
// texture properties, and a render queue. Shared as assets; Material(other) makes a copy.
//
// Material files (JSON, any path under content/):
//   {"shader": "Standard", "renderQueue": 2000,
//    "colors": {"_Color": "#F2C14E"}, "floats": {"_Glossiness": 0.4},
//    "ints": {"_ShredderColor": 0}, "textures": {"_MainTex": "textures/wood.png"},
//    "vectors": {"_MainTex_ST": [8, 8, 0, 0]}}   (main texture tiling x, y and offset x, y)
// Every member is optional. Built-in materials: "builtin:default" (white Standard),
// "builtin:particle" (soft additive-free particles), "builtin:sky" (a blue gradient sky).

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/shader_catalog.h"
#include "engine/render/texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class Material : public Asset {
public:
    explicit Material(std::string shader = "Standard");
    // A copy with the same shader, properties and queue; it is a run-time material (no path).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::string& shaderName() const { return shaderName_; }
    // Unknown names keep the name and draw as "Standard".
    void setShader(std::string name);
    const ShaderInfo& shader() const { return *shader_; }

    // The queue in effect: the one set, or the shader's default.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->defaultQueue; }
    // -1 returns to the shader's default.
    void setRenderQueue(int queue) { renderQueue_ = queue; touch(); }

    // The main colour ("_Color", white by default).
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    Ref<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(const Ref<Texture>& t) { setTexture("_MainTex", t); }

    void setInt(const std::string& name, int value) { ints_[name] = value; touch(); }
    void setFloat(const std::string& name, float value) { floats_[name] = value; touch(); }
    void setColor(const std::string& name, const Color& value) { colors_[name] = value; touch(); }
    void setTexture(const std::string& name, const Ref<Texture>& value) { textures_[name] = value; touch(); }
    void setVector(const std::string& name, const Vector4& value) { vectors_[name] = value; touch(); }
    // Missing properties read as 0, 0, white and unset; ints and floats read each other.
    int getInt(const std::string& name) const;
    float getFloat(const std::string& name, float fallback = 0) const;
    Color getColor(const std::string& name, const Color& fallback = Color::white()) const;
    Ref<Texture> getTexture(const std::string& name) const;
    Vector4 getVector(const std::string& name, const Vector4& fallback = {}) const;
    bool hasProperty(const std::string& name) const;

    const std::map<std::string, int>& ints() const { return ints_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, Ref<Texture>>& textures() const { return textures_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }

    // Tiling (x, y) and offset (z, w) of the main texture: the vector "_MainTex_ST".
    Vector4 mainTextureScaleOffset() const { return getVector("_MainTex_ST", {1, 1, 0, 0}); }

    // Changes with every property, shader or queue change (renderer caches).
    uint32_t version() const { return version_; }

    // "builtin:..." materials; null for unknown names.
    static std::shared_ptr<Material> builtin(const std::string& name);

private:
    void touch() { ++version_; }

    std::string name_;
    std::string shaderName_;
    const ShaderInfo* shader_;
    int renderQueue_ = -1;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Ref<Texture>> textures_;
    std::map<std::string, Vector4> vectors_;
    uint32_t version_ = 1;
};

class Engine;
// Reads a material file (format above); textures load through the engine's asset library.
// Bad members are logged with the file and JSON path and skipped.
std::shared_ptr<Material> loadMaterial(Engine& engine, const std::string& path, std::string& error);

}  // namespace engine
