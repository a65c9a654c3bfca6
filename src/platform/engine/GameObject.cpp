/*
 * Keeps an object's active flag, home and components in step with the world that tracks them.
 * Attaching a component or changing home lists components with the world only while the home is
 * Scene or Persistent. A null world is allowed: the object then updates its own state and notifies
 * nobody.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Unlisting happens here because the components still exist; they are destroyed as members
    // once this body ends.
    if (world_) {
        world_->HierarchyChangedInternal();
        for (auto& c : components_)
            world_->UnlistLiveInternal(*c);
    }
    // Children are owned by the world, not by the parent; only unlink here.
    transform_.DetachInternal();
    for (Transform* c : transform_.children_) {
        c->parent_ = nullptr;
        c->Changed();
    }
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag changes, since the world is handed the old effective state.
    // Under an inactive parent it is false both before and after.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    if (world_) world_->ActivityChangedInternal();
    if (world_ && liveInternal() && !pendingDestroy_) world_->OnActiveChangedInternal(*this, was);
}

Component* GameObject::AddComponentOfType(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    AttachComponentInternal(std::move(c), &type);
    return raw;
}

// Dead components can still sit in the list until removed, so they are skipped.
Component* GameObject::GetComponentByType(const TypeInfo& type) const {
    for (auto& c : components_)
        if (ComponentAliveInternal(c.get()) && type.isInstance(*c)) return c.get();
    return nullptr;
}

void GameObject::AttachComponentInternal(std::unique_ptr<Component> c, const CppComponentType& type) {
    AttachComponentInternal(std::move(c), &TypeRegistry::Get().Of(type));
}

void GameObject::AttachComponentInternal(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    raw->BindInternal(this, type, nextComponentIndex_++);
    // Stored before the world is told, so a lookup made during those calls can find it.
    components_.push_back(std::move(c));
    if (world_) {
        world_->HierarchyChangedInternal();
        if (liveInternal()) world_->ListLiveInternal(*raw);
    }
    if (world_ && liveInternal() && !pendingDestroy_) world_->OnComponentAttachedInternal(*raw);
}

void GameObject::OnParentChangedInternal(bool wasActive) {
    if (world_) world_->OnParentChangedInternal(*this, wasActive);
}

void GameObject::SetHomeInternal(Home home) {
    // Scene to Persistent is live on both sides, so nothing is relisted; Template to Scene lists
    // every component.
    bool was = liveInternal();
    home_ = home;
    if (!world_ || was == liveInternal()) return;
    for (auto& c : components_)
        if (was)
            world_->UnlistLiveInternal(*c);
        else
            world_->ListLiveInternal(*c);
}

void GameObject::RemoveComponentInternal(Component* c) {
    if (world_) {
        world_->HierarchyChangedInternal();
        // Erasing below frees the component, so it is unlisted first; the caller's pointer dangles
        // afterwards.
        world_->UnlistLiveInternal(*c);
    }
    std::erase_if(components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

bool GameObject::ComponentAliveInternal(const Component* c) {
    return c->IsAlive();
}

} // namespace br
