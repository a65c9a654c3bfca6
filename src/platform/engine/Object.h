#pragma once
#include <memory>

namespace br {

// The shared life record behind every Ref: it points at its object until that object is
// destroyed, then reads empty for every handle that still holds it.
class Object;
struct LifeAnchor {
    Object* target = nullptr;
};

// Base of everything a Ref can point at (objects and components). Copying never copies identity.
class Object {
public:
    Object() : anchor_(std::make_shared<LifeAnchor>(LifeAnchor{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { anchor_->target = nullptr; }

    // False from the moment Destroy is called, even though memory is kept until the frame ends.
    bool IsAlive() const { return anchor_->target != nullptr; }
    const std::shared_ptr<LifeAnchor>& AnchorInternal() const { return anchor_; }
    // Engine only: every Ref to this object reads empty from now on.
    void KillAnchorInternal() { anchor_->target = nullptr; }
    // Engine only: takes over an empty anchor that Refs already hold (references made before this
    // object existed, see GameObject::buildOnActivation); they point at this object from now on.
    // Only for a fresh object that no Ref holds yet.
    void AdoptAnchorInternal(std::shared_ptr<LifeAnchor> anchor) {
        anchor->target = this;
        anchor_ = std::move(anchor);
    }

private:
    std::shared_ptr<LifeAnchor> anchor_;
};

} // namespace br
