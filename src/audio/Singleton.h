#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace br {

// Base of components of which only the first one made may live: a later one destroys its
// whole object when it is created. The slot empties when its occupant is destroyed or the
// application quits. Derived types put their set-up in Initiate, not in Awake.
template <class T> class Singleton : public Component {
protected:
    static inline Ref<T> m_Instance;

public:
    // The living instance, or empty; read-only for everyone but the class itself.
    static inline const Ref<T>& Instance = m_Instance;

    void Awake() override {
        if (m_Instance) {
            world().Destroy(&gameObject());
            return;
        }
        m_Instance = static_cast<T*>(this);
        quitSubscription_ = world().quitting.Add([] { m_Instance.Reset(); });
        Initiate();
    }
    void OnDestroy() override {
        if (quitSubscription_) world().quitting.Remove(quitSubscription_);
    }

protected:
    // Runs once, right after this instance took the slot.
    virtual void Initiate() {}

private:
    int quitSubscription_ = 0;
};

} // namespace br
