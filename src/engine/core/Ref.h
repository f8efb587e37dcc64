#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"

namespace engine {

// A reference to another scene object that may outlive it: reads null once the object has been removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            _object = object;
            _life = object->life();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (_seenAt == ObjectLife::removals) return _object;  // alive when last read, nothing removed since
        if (!_life || !_life->alive) return nullptr;
        _seenAt = ObjectLife::removals;
        return _object;
    }
    // Asks for the object (its first `bytes`) and its life to be brought into the cache, reading neither.
    void Prefetch(size_t bytes = 64) const {
        engine::Prefetch(_object, bytes);
        engine::Prefetch(_life.get());
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* _object = nullptr;
    std::shared_ptr<ObjectLife> _life;
    mutable uint64_t _seenAt = ~uint64_t{0};  // ObjectLife::removals when last read alive; never yet
};

}  // namespace engine
