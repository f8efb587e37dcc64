#pragma once
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// Finding components by type without a dynamic_cast per component: every concrete component class gets
// a small id when first added, and each asked-for type keeps, per id, whether that class is one and at
// which offset. The first component of a class pays one dynamic_cast; every later look-up is an index.
namespace component_type {

// Ids of concrete component classes, handed out in the order they are first added.
int NextId();
template <class T>
int IdOf() {
    static const int id = NextId();
    return id;
}

inline constexpr int32_t kUnknown = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kNot = kUnknown + 1;
// Per asked-for type: kUnknown, kNot, or the byte offset of that base in an object of the class.
template <class T>
inline std::vector<int32_t> offsets;

}  // namespace component_type

// `c` as a T (a component class or an interface a component implements), or null.
template <class T, class C>
T* ComponentCast(C* c);

}  // namespace engine
