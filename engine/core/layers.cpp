/*
 * Keeps 32 layer names in one table shared by the whole process, where a layer's number is its
 * slot and an empty string marks a slot with no name. Lookups in both directions and mask building
 * read that table, and it starts with the built-in names filled in.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32>& table() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

void Layers::define(int index, std::string name) {
    if (index >= 0 && index < 32) table()[size_t(index)] = std::move(name);
}

int Layers::nameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match slot 3.
    if (name.empty()) return -1;
    for (size_t i = 0; i < 32; ++i)
        if (table()[i] == name) return int(i);
    return -1;
}

std::string Layers::layerToName(int layer) { return layer >= 0 && layer < 32 ? table()[size_t(layer)] : std::string(); }

uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto name : names) {
        int layer = nameToLayer(name);
        // Unknown names add no bit; "Default" and "UI" give 1 | 32 = 33.
        if (layer >= 0) m |= 1u << layer;
    }
    return m;
}

void Layers::resetToBuiltIns() {
    auto& t = table();
    for (auto& n : t) n.clear();
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
}

}  // namespace engine
