/*
 * Keeps one process-wide table of 32 layer names and turns names into layer numbers and bit masks.
 * Define writes to the table after checking through NameToLayer that the name is free, and Reset
 * puts the built-in names back.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Error.h"

namespace engine {
namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

Names BuiltIn() {
    Names names;
    names[0] = "Default";
    names[5] = "UI";
    return names;
}

Names& Table() {
    // Built on first use, so other static initialisers may call in here.
    static Names names = BuiltIn();
    return names;
}

}  // namespace

void LayerMask::Define(int layer, const std::string& name) {
    if (layer < 0 || layer >= kLayerCount) throw Error("Layer " + std::to_string(layer) + " is out of range 0..31");
    if (name.empty()) throw Error("Layer " + std::to_string(layer) + " needs a name");
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has passes; a new name replaces its old one.
    if (existing >= 0 && existing != layer)
        throw Error("Layer name '" + name + "' is already layer " + std::to_string(existing));
    Table()[static_cast<size_t>(layer)] = name;
}

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const Names& names = Table();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Table()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    // Unsigned, so that layer 31 can take the top bit; "Default" and "UI" give 1 | 32 = 33.
    unsigned mask = 0;
    for (const std::string& name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

void LayerMask::Reset() { Table() = BuiltIn(); }

}  // namespace engine
