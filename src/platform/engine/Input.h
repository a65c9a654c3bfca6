#pragma once
#include <glm/vec2.hpp>
#include <mutex>
#include <vector>

namespace br {

// The pointer (first touch, else the left mouse button) as seen in the current frame.
// Positions are window pixels from the top left.
struct PointerState {
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 position{0, 0};
};

// Gathers pointer events from a backend or from injected input and latches them once a frame,
// so every reader in a frame sees the same state.
class Input {
public:
    enum class EventKind { Press, Release, Move };
    struct Event {
        EventKind kind;
        glm::vec2 position;
    };

    // Queue an event for the next frame; safe from any thread.
    void Push(EventKind kind, glm::vec2 position);
    void Press(glm::vec2 position) { Push(EventKind::Press, position); }
    void Release(glm::vec2 position) { Push(EventKind::Release, position); }
    void Move(glm::vec2 position) { Push(EventKind::Move, position); }

    // Engine only: applies queued events at the start of a frame.
    void LatchFrameInternal();

    const PointerState& Pointer() const { return pointer_; }

private:
    std::mutex mutex_;
    std::vector<Event> queued_;
    PointerState pointer_;
};

} // namespace br
