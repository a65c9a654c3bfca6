#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace br {

class World;
struct TypeInfo;
struct DeferredReference;

// A scene object: name, tag, own active flag, transform and ordered components.
// Objects are made and owned by a World (or held as templates); never delete one directly,
// destroy it through World::Destroy.
class GameObject : public Object {
public:
    GameObject(World* world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    // The data id this object was given in its scene or template file ("" when none).
    const std::string& dataId() const { return dataId_; }
    void SetDataId(std::string id) { dataId_ = std::move(id); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World* world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    // Own flag and every ancestor's; only such objects get moments.
    bool activeInHierarchy() const;
    // Activating runs created/enabled moments down the subtree; deactivating disables the
    // components, ends their timed sequences and drops their pending delayed calls.
    void SetActive(bool active);

    // Content built on activation: a copy of this object that is inactive at the time of copying
    // (a level of the play scene, say) gets its own components at once, but its children only
    // when it is first activated. References written in data into such content read empty until
    // then and point at the copies made from then on.
    bool buildOnActivation() const { return buildOnActivation_; }
    void SetBuildOnActivation(bool on) { buildOnActivation_ = on; }
    // True while the children of this copy are still to be made.
    bool contentPending() const { return pending_ != nullptr; }

    // Adds a component at run time. On a live active object it is created and enabled at once
    // and starts in the next frame.
    template <class T, class... A> T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponentInternal(std::move(c), CppComponentTypeOf<T>());
        return raw;
    }
    // Adds a component made by the type registry (data loading); type must be a component type.
    Component* AddComponentOfType(const TypeInfo& type);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && ComponentAliveInternal(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && ComponentAliveInternal(c.get())) out.push_back(t);
        return out;
    }
    // This object, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // This object, then its descendants depth first; inactive ones only with includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (Transform* ch : transform_.children())
            if (T* c = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Registry lookup by type name (including base types); first match.
    Component* GetComponentByType(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& componentsInternal() const { return components_; }

    // Engine only ------------------------------------------------------------------------
    enum class Home : uint8_t { Detached, Template, Scene, Persistent };
    bool liveInternal() const { return home_ == Home::Scene || home_ == Home::Persistent; }
    Home homeInternal() const { return home_; }
    // The world lists the components of live objects by type: a change of home lists or unlists them.
    void SetHomeInternal(Home home);
    uint64_t orderInternal() const { return order_; }
    void SetOrderInternal(uint64_t order) { order_ = order; }
    bool pendingDestroyInternal() const { return pendingDestroy_; }
    void MarkPendingDestroyInternal() { pendingDestroy_ = true; }
    void AttachComponentInternal(std::unique_ptr<Component> c, const TypeInfo* type);
    void AttachComponentInternal(std::unique_ptr<Component> c, const CppComponentType& type);
    void OnParentChangedInternal(bool wasActiveInHierarchy);
    void RemoveComponentInternal(Component* c);
    static bool ComponentAliveInternal(const Component* c);
    // The children still to be made: copies of the children of `source` (a template object),
    // `objects` of them in all; `firstOrder` is the scene order kept for the first of them.
    // `anchors` are the empty anchors of references already made to objects and components in
    // `source`'s subtree (keyed by those), taken over by their copies.
    // Or `templateName` names a template not built yet, whose children are made instead; then
    // `deferred` are the references written in data into that content, bound when it is made, and
    // `copied` tells that this is a copy of the object first given that content.
    struct PendingContent {
        Ref<GameObject> source;
        size_t objects = 0;
        uint64_t firstOrder = 0;
        std::unordered_map<const Object*, std::shared_ptr<LifeAnchor>> anchors;
        std::string templateName;
        std::vector<std::shared_ptr<DeferredReference>> deferred;
        bool copied = false;
    };
    PendingContent* pendingContentInternal() const { return pending_.get(); }
    void SetPendingContentInternal(std::unique_ptr<PendingContent> p) { pending_ = std::move(p); }
    std::unique_ptr<PendingContent> TakePendingContentInternal() { return std::move(pending_); }

private:
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* c : GetComponents<T>())
            out.push_back(c);
        for (Transform* ch : transform_.children())
            ch->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string dataId_;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool buildOnActivation_ = false;
    Home home_ = Home::Detached;
    uint64_t order_ = 0;
    uint32_t nextComponentIndex_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<PendingContent> pending_;
};

} // namespace br
