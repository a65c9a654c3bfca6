/*
 * Connects a component to its object and world: accessors go through the owner, while timed
 * sequences and delayed calls go to the world's scheduler, keyed by this component. BindInternal
 * must come first, since most methods follow owner_ without a check.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return *owner_->world();
}
const Time& Component::time() const {
    return owner_->world()->time();
}

void Component::BindInternal(GameObject* owner, const TypeInfo* type, uint32_t index) {
    owner_ = owner;
    type_ = type;
    index_ = index;
}

uint64_t Component::orderInternal() const {
    // Sorts by object first, then by position within it: object order 3 with index 2 gives 3 *
    // 2^20 + 2. The index must stay below 2^20 or it would spill into the object's bits.
    return (owner_->orderInternal() << 20) | index_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The flag is already changed when the world hears of it; an unbound component just stores it.
    if (owner_ && owner_->world() && IsAlive()) owner_->world()->OnComponentEnabledChangedInternal(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && IsAlive();
}

CoroutineHandle Component::StartCoroutine(Co routine) {
    // On refusal the caller gets an empty handle, and the unstarted routine is destroyed with its
    // parameter.
    if (!IsAlive() || !owner_->activeInHierarchy() || !owner_->liveInternal()) {
        Log::Warning("timed sequence not started: " + owner_->name() + " is not active");
        return {};
    }
    return CoroutineHandle(world().scheduler().Start(this, std::move(routine)));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    if (handle) world().scheduler().Stop(handle.id());
}

void Component::StopAllCoroutines() {
    world().scheduler().StopOwnedBy(this);
}

void Component::Invoke(const std::string& method, float delay) {
    const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
    if (!m) {
        Log::Error("Trying to Invoke method: " + (type_ ? type_->name : std::string("?")) + "." + method +
                   " couldn't be called.");
        return;
    }
    if (!IsAlive() || !owner_->activeInHierarchy()) return;
    world().scheduler().Invoke(this, m, delay);
}

} // namespace br
