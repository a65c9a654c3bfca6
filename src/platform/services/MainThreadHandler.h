#pragma once
#include <type_traits>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace br {

// Wraps work for a service callback: whatever thread the service calls it on, `f(self, args...)`
// runs on the main thread at the start of the next frame, and only if `self` still exists then.
// Arguments are copied, so nothing the service owns is touched after it returns.
template <class T, class F> auto OnMainThread(T* self, F f) {
    World* world = &self->world();
    Ref<T> ref(self);
    return [world, ref, f](auto&&... args) {
        world->mainThread().Post([ref, f, ... a = std::decay_t<decltype(args)>(args)]() mutable {
            if (T* t = ref.Get()) f(*t, a...);
        });
    };
}

} // namespace br
