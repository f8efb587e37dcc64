/*
 * Builds a scene object around its Transform, pushes changes of active state down the tree, and
 * walks that tree for searches. Components are held in creation order with the Transform first,
 * and their class ids in a second list that must grow in step with it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name_) : name(std::move(name_)), _scene(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_typeId = component_type::IdOf<Transform>();
    // The Transform is added without Attach, so nothing here registers it with the scene; it
    // counts as awoken from the start.
    transform->_awoken = true;
    _transform = transform.get();
    _typeIds.push_back(transform->_typeId);
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    for (auto& c : _components) c->MarkRemoved();
    MarkRemoved();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _transform->MarkStructureChanged();
    PropagateActivation();
}

void GameObject::PropagateActivation() {
    const Transform* parent = _transform->parent();
    // Reads the parent's cached flag, so a parent must be updated before its children: under an
    // inactive parent, an object with _activeSelf true still gets false.
    _activeInHierarchy = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    if (_activeInHierarchy && (_awaitingAwake > 0 || _scene->_strayAwaiting)) _scene->Woke(*this);
    for (auto& c : _components) c->UpdateActivation();
    for (Transform* child : _transform->children()) child->gameObject().PropagateActivation();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _typeIds.push_back(raw->_typeId);
    _components.push_back(std::move(component));
    _transform->MarkStructureChanged();
    // Registration comes last, when the component already has its owner and its entry in both
    // lists.
    _scene->Register(raw);
}

void GameObject::VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    // An explicit stack keeps deep trees off the call stack; children are pushed in reverse to keep order.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        // Skipping an inactive object skips its whole subtree, since its children are never
        // pushed.
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (!visit(*g)) return;
        const auto& children = g->_transform->children();
        // With children A and B, B is pushed first, so A is popped and visited first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

bool GameObject::KeepsRunning() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (t->gameObject().keepsRunning) return true;
    return false;
}

void GameObject::VisitParents(const std::function<bool(const GameObject&)>& visit) const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (!visit(t->gameObject())) return;
}

}  // namespace engine
