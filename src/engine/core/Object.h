#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Shared by an object and every Ref to it; cleared when the object is removed.
struct ObjectLife {
    bool alive = true;
    // Counts every removal of any object: a Ref that saw its object alive at the same count needs not
    // look again (most reads of a Ref come between two removals).
    static inline uint64_t removals = 0;
};

// Base of scene objects and components: anything a Ref can point at.
class Object {
public:
    Object() : _life(std::make_shared<ObjectLife>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { Kill(); }

    bool alive() const { return _life->alive; }
    const std::shared_ptr<ObjectLife>& life() const { return _life; }

protected:
    void MarkRemoved() { Kill(); }

private:
    void Kill() {
        if (!_life->alive) return;
        _life->alive = false;
        ++ObjectLife::removals;
    }

    std::shared_ptr<ObjectLife> _life;
};

}  // namespace engine
