#pragma once
// Named layers (0..31) and layer masks. Built-in: "Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2, "Water" 4, "UI" 5; a project defines more in content/project.json.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static void define(int index, std::string name);
    // -1 when the name is unknown.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    static uint32_t mask(std::initializer_list<std::string_view> names);
    static void resetToBuiltIns();
};

}  // namespace engine
