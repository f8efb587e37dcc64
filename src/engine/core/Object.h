#pragma once
#include <memory>

namespace engine {

// Shared by an object and every Ref to it; cleared when the object is removed.
struct ObjectLife {
    bool alive = true;
};

// Base of scene objects and components: anything a Ref can point at.
class Object {
public:
    Object() : _life(std::make_shared<ObjectLife>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _life->alive = false; }

    bool alive() const { return _life->alive; }
    const std::shared_ptr<ObjectLife>& life() const { return _life; }

protected:
    void MarkRemoved() { _life->alive = false; }

private:
    std::shared_ptr<ObjectLife> _life;
};

}  // namespace engine
