/*
 * Numbers property names in one process-wide table, so that materials can key their floats by id,
 * and handles lookup and cloning.
 */
#include "engine/render/Material.h"

#include <vector>

#include "engine/core/Error.h"

namespace engine {
namespace {

struct PropertyNames {
    std::map<std::string, int> ids;
    std::vector<std::string> names;
};

PropertyNames& Names() {
    static PropertyNames p;
    return p;
}

}  // namespace

int Material::PropertyToID(const std::string& name) {
    auto& p = Names();
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    // Ids count up from 0 and double as indices into names: after two names, the next gets 2.
    // Names are never removed, so ids stay valid.
    const int id = static_cast<int>(p.names.size());
    p.names.push_back(name);
    p.ids.emplace(name, id);
    return id;
}

// The reference may dangle once a new name is registered, since the vector can reallocate.
const std::string& Material::PropertyName(int id) {
    auto& p = Names();
    if (id < 0 || static_cast<size_t>(id) >= p.names.size())
        throw Error("no material property with id " + std::to_string(id));
    return p.names[static_cast<size_t>(id)];
}

float Material::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

// The float values are copied, but the texture pointer still leads to the same texture.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace engine
