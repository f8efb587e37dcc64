#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// How a material is shaded.
enum class ShaderKind {
    Lit,          // directional light and shadows
    Unlit,        // flat colour
    Selection,    // highlighted figure: lit with a rim of the colour
    Dissolve,     // lit, with fragments cut away as "_Dissolve" rises from 0 to 1
    Transparent,  // unlit, alpha blended
};

// A colour, a texture and named float properties for one shader. Shared through std::shared_ptr;
// a renderer's material() makes a private copy when it is first asked for one.
class Material {
public:
    Material() = default;
    explicit Material(std::string n, ShaderKind kind = ShaderKind::Lit, vec4 c = vec4(1.0f))
        : name(std::move(n)), shader(kind), color(c) {}

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;

    // A process-wide number for a property name, the same for every material.
    static int PropertyToID(const std::string& name);
    static const std::string& PropertyName(int id);

    void SetFloat(const std::string& property, float value) { SetFloat(PropertyToID(property), value); }
    void SetFloat(int id, float value) { _floats[id] = value; }
    // 0 for a property that was never set.
    float GetFloat(const std::string& property) const { return GetFloat(PropertyToID(property)); }
    float GetFloat(int id) const;
    bool HasFloat(const std::string& property) const { return HasFloat(PropertyToID(property)); }
    bool HasFloat(int id) const { return _floats.count(id) > 0; }
    // By property id, in id order.
    const std::map<int, float>& floats() const { return _floats; }

    // A copy for one user, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    std::map<int, float> _floats;
};

}  // namespace engine
