/*
 * Queues pointer events under a lock and folds them, in arrival order, into one state per frame.
 */
#include "platform/engine/Input.h"

namespace br {

void Input::Push(EventKind kind, glm::vec2 position) {
    std::lock_guard lock(mutex_);
    queued_.push_back({kind, position});
}

void Input::LatchFrameInternal() {
    std::vector<Event> events;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short; later pushes wait for the next latch.
        events.swap(queued_);
    }
    // Only the edges reset; down and position carry over, so a held pointer stays down without new
    // events.
    pointer_.pressedThisFrame = false;
    pointer_.releasedThisFrame = false;
    for (const Event& e : events) {
        pointer_.position = e.position;
        if (e.kind == EventKind::Press) {
            pointer_.down = true;
            pointer_.pressedThisFrame = true;
        } else if (e.kind == EventKind::Release) {
            // A press and release in one frame still reports both edges.
            if (pointer_.down || pointer_.pressedThisFrame) pointer_.releasedThisFrame = true;
            pointer_.down = false;
        }
    }
}

} // namespace br
