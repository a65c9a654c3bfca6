#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace br {

class Collider;
class GameObject;
class Transform;
class World;
struct Time;
struct TypeInfo;

// Base of every component. The moments, in the order the engine runs them:
//
//  Awake        "created": once, when the object is first active in the hierarchy (at once for a
//               component added to an active live object). When a scene loads, every object of
//               the scene is created and enabled before any of them starts.
//  OnEnable     each time the component becomes enabled on an active object (after Awake).
//  Start        "starts": once, in the first frame after creation, before its first Update;
//               a component that is disabled then starts when it is first enabled.
//  Update       every frame while enabled and active, after the physics steps.
//  LateUpdate   every frame after the animation step, while enabled and active.
//  OnTriggerEnter  "on trigger contact": after a physics step, once per start of an overlap
//               between a trigger and another collider, on both objects' components.
//  OnDisable    when the component is disabled, its object (or an ancestor) deactivated, or before
//               OnDestroy. Deactivation also ends the timed sequences of the object's components
//               and drops their pending delayed calls.
//  OnDestroy    at the end of the frame in which Destroy was called (only if Awake ran). From
//               the Destroy call on, every Ref to the component or object reads empty.
//  OnApplicationPause(paused)  when the application goes to the background or comes back.
//
// Within one moment components run in scene order (depth first, component order), then objects
// made later in order of making. A type that does not override Update, LateUpdate,
// OnTriggerEnter or OnApplicationPause is never called for it. Overrides must be public.
class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Runs after every field has been set from data (and after a template copy): rebuild
    // derived state here rather than in each setter.
    virtual void OnFieldsLoaded() {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    // Disabling stops only the per-frame moments; sequences and delayed calls go on.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    CoroutineHandle StartCoroutine(Co routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();
    // Calls a registered method of this component by name after `delay` seconds of game time,
    // in the first frame whose game time has come. Unknown names log an error.
    void Invoke(const std::string& method, float delay);

    // Engine only ------------------------------------------------------------------------
    enum : uint8_t { kWantsUpdate = 1, kWantsLateUpdate = 2, kWantsTrigger = 4, kWantsPause = 8 };
    void BindInternal(GameObject* owner, const TypeInfo* type, uint32_t index);
    uint64_t orderInternal() const;
    bool awokenInternal() const { return awoken_; }
    bool enableDeliveredInternal() const { return enableDelivered_; }
    bool startedInternal() const { return started_; }
    void SetAwokenInternal() { awoken_ = true; }
    void SetEnableDeliveredInternal(bool v) { enableDelivered_ = v; }
    void SetStartedInternal() { started_ = true; }
    bool startQueuedInternal() const { return startQueued_; }
    void SetStartQueuedInternal(bool v) { startQueued_ = v; }
    uint32_t indexInternal() const { return index_; }
    void SetIndexInternal(uint32_t i) { index_ = i; }
    // Per-frame lists: listed = should be called; stored = physically in the list.
    bool listedInternal(int list) const { return listed_[list]; }
    void SetListedInternal(int list, bool v) { listed_[list] = v; }
    bool storedInternal(int list) const { return stored_[list]; }
    void SetStoredInternal(int list, bool v) { stored_[list] = v; }
    // Where the world lists it among the components of live objects (see World::ListLiveInternal).
    static constexpr uint32_t kNotListed = ~uint32_t{0};
    uint32_t liveGroupInternal() const { return liveGroup_; }
    uint32_t liveSlotInternal() const { return liveSlot_; }
    void SetLiveSlotInternal(uint32_t group, uint32_t slot) {
        liveGroup_ = group;
        liveSlot_ = slot;
    }

private:
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t index_ = 0;
    uint32_t liveGroup_ = 0, liveSlot_ = kNotListed;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool listed_[2] = {false, false};
    bool stored_[2] = {false, false};
};

// Which moments a component type overrides, found from the types of its member pointers.
template <class T> constexpr uint8_t MomentsOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Component::kWantsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= Component::kWantsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
        m |= Component::kWantsTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        m |= Component::kWantsPause;
    return m;
}

// The component as a T (a class it derives from, an interface it implements, or its own type), or
// null: what dynamic_cast gives, remembered per exact type of component (a few pointer compares
// instead of a walk of the class tree each time). The answer for one exact type never changes,
// and where T sits inside it is fixed, so the remembered offset stays right.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        struct Known {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
            bool is = false;
        };
        thread_local std::array<Known, 16> known{};
        const std::type_info* type = &typeid(*c);
        Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
        if (k.type != type) {
            T* t = dynamic_cast<T*>(c);
            k = {type, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0,
                 t != nullptr};
            return t;
        }
        return k.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
    }
}

// What the engine knows of a component's C++ type without the type registry: enough to give a
// type that was never registered by name its bare registry entry.
struct CppComponentType {
    std::type_index type;
    uint8_t moments;
    bool (*isInstance)(const Component&);
};
template <class T> CppComponentType CppComponentTypeOf() {
    return {typeid(T), MomentsOf<T>(),
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
}

} // namespace br
