#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"

namespace br {

// A handle to an object or component that reads empty once its target is destroyed.
// Process-wide manager slots are Refs too (`static inline Ref<T> Instance;`), so a destroyed
// occupant counts as empty everywhere.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(other.AnchorInternal()) {}

    // The target, or nullptr when empty or destroyed.
    T* Get() const {
        if (!anchor_ || !anchor_->target) return nullptr;
        return static_cast<T*>(anchor_->target);
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset(T* target = nullptr) {
        if (target)
            anchor_ = static_cast<const Object*>(target)->AnchorInternal();
        else
            anchor_.reset();
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    // Calls a method on the target when there is one, else does nothing: the one way to call
    // through a manager slot ("a call on an absent manager is skipped").
    template <class M, class... A> void Call(M method, A&&... args) const {
        if (T* t = Get()) (t->*method)(std::forward<A>(args)...);
    }
    // Runs f(target&) when there is a target; returns whether it ran.
    template <class F> bool With(F&& f) const {
        if (T* t = Get()) {
            f(*t);
            return true;
        }
        return false;
    }

    const std::shared_ptr<LifeAnchor>& AnchorInternal() const { return anchor_; }
    // Engine only: holds that anchor; it must be, or become, the anchor of a T.
    void SetAnchorInternal(std::shared_ptr<LifeAnchor> anchor) { anchor_ = std::move(anchor); }

private:
    std::shared_ptr<LifeAnchor> anchor_;
};

// Slot rules for managers publishing themselves when created.
// The first instance keeps the slot; later ones leave it alone. Returns whether `self` holds it.
template <class T> bool ClaimFirst(Ref<T>& slot, T* self) {
    if (!slot) slot = self;
    return slot.Get() == self;
}
// The newest instance replaces whatever held the slot.
template <class T> void ClaimNewest(Ref<T>& slot, T* self) {
    slot = self;
}

} // namespace br
