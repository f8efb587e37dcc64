#pragma once
#include <initializer_list>
#include <string>

namespace engine {

// Named layers 0..31 (GameObject::layer) and masks of them. The engine names "Default" (0) and "UI" (5);
// the game names its own layers at start-up with Define.
struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int AllLayers = ~0;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // Names a layer; throws Error for a layer out of range, an empty name, or a name another layer has.
    static void Define(int layer, const std::string& name);
    // The layer of that name, or -1.
    static int NameToLayer(const std::string& name);
    // The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    // Back to the engine's own names only (for tests).
    static void Reset();
};

}  // namespace engine
