#pragma once

namespace br {

class World;

// A per-world subsystem driven by the frame (physics, tweens, animation, rendering).
// Made on first use with World::GetSystem<T>(); phases run in the order systems were made.
class EngineSystem {
public:
    explicit EngineSystem(World& world) : world_(world) {}
    virtual ~EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

    // Step 3: one fixed physics step of `dt` game seconds, then its contact notifications.
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterFixedStep() {}
    // Step 6: tweens advance.
    virtual void Tweens(float /*dt*/) {}
    // Beside step 6, paused or not: the outside services' own work of the frame.
    virtual void Services() {}
    // After step 6, before the animation step, paused or not: the interface hands out this frame's
    // pointer events (after the every-frame calls, before anything is animated or drawn).
    virtual void Interface() {}
    // Step 7: animation controllers evaluate.
    virtual void Animate(float /*dt*/) {}
    // Step 9: the 3D view, then the interface on top.
    virtual void Render() {}
    virtual void RenderOverlay() {}
    // Before the scene is replaced (objects of the old scene are about to go).
    virtual void BeforeSceneReplace() {}

    World& world() const { return world_; }

private:
    World& world_;
};

} // namespace br
