/*
 * Drives coroutines and delayed calls against the clock in time_. Start runs a routine at once;
 * its waits land in SuspendInternal, which records the wait and a number from nextOrder_. RunDue
 * and RunEndOfFrame gather what is ready, sort it by that number and continue routines through
 * Resume, which tears them down when done or stopped. Delayed calls draw on the same counter, so
 * both kinds interleave in the order they began waiting.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void Co::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the handler gets at the exception's type; swallowing it here lets the
        // coroutine go on to its final suspend.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        Log::Error("timed sequence failed");
    }
}

void detail::WaitAwaiter::await_suspend(Co::Handle h) const noexcept {
    CoroutineState* s = h.promise().state;
    s->scheduler->SuspendInternal(*s, kind, seconds, h);
}

Scheduler::~Scheduler() {
    for (auto& [id, r] : running_)
        if (r->root) r->root.destroy();
}

uint64_t Scheduler::Start(Component* owner, Co routine) {
    Co::Handle root = routine.ReleaseInternal();
    if (!root) return 0;
    uint64_t id = nextId_++;
    auto r = std::make_unique<Running>();
    r->state.id = id;
    r->state.scheduler = this;
    r->root = root;
    r->owner = owner;
    r->ownerRef = owner;
    // The awaiters find the scheduler through this pointer, so it must be set before the first
    // resume. It stays valid when running_ rehashes because Running lives on the heap.
    root.promise().state = &r->state;
    r->state.leaf = root;
    running_.emplace(id, std::move(r));
    Resume(id);
    return IsRunning(id) ? id : 0;
}

void Scheduler::SuspendInternal(CoroutineState& s, WaitKind kind, double seconds,
                                std::coroutine_handle<> leaf) {
    s.wait = kind;
    s.leaf = leaf;
    s.order = nextOrder_++;
    s.suspendFrame = time_.frameCount;
    if (kind == WaitKind::GameTime) s.wakeAt = time_.time + seconds;
    if (kind == WaitKind::RealTime) s.wakeAt = time_.realtimeSinceStartup + seconds;
}

void Scheduler::Resume(uint64_t id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    Running& r = *it->second;
    r.state.wait = WaitKind::None;
    // A routine may Start another, nesting a second Resume inside this one, so the outer id is put
    // back afterwards.
    uint64_t outer = executing_;
    executing_ = id;
    r.state.leaf.resume();
    executing_ = outer;
    if (r.state.stopped || r.root.done()) Finish(id);
}

void Scheduler::Finish(uint64_t id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    std::unique_ptr<Running> r = std::move(it->second);
    // The entry leaves the map before the frame is destroyed, so destructors run by destroy()
    // already see the id as not running.
    running_.erase(it);
    r->root.destroy();
}

void Scheduler::Stop(uint64_t id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    it->second->state.stopped = true;
    // A sequence that stops itself is torn down once it suspends.
    if (id != executing_) Finish(id);
}

void Scheduler::StopOwnedBy(const Component* owner) {
    // Stop can erase from running_, so the ids are collected before any is stopped.
    std::vector<uint64_t> ids;
    for (auto& [id, r] : running_)
        if (r->owner == owner) ids.push_back(id);
    for (uint64_t id : ids)
        Stop(id);
}

void Scheduler::Invoke(Component* owner, const MethodInfo* method, double delay) {
    invokes_.push_back({Ref<Component>(owner), owner, method, time_.time + delay, nextOrder_++});
}

void Scheduler::DropInvokesOf(const Component* owner) {
    std::erase_if(invokes_, [owner](const PendingInvoke& p) { return p.ownerRaw == owner; });
}

bool Scheduler::Due(const CoroutineState& s) const {
    switch (s.wait) {
    case WaitKind::GameTime:
        return time_.time >= s.wakeAt;
    case WaitKind::RealTime:
        return time_.realtimeSinceStartup >= s.wakeAt;
    case WaitKind::NextFrame:
        // Strictly greater: a wait begun in frame 7 is first due in frame 8.
        return time_.frameCount > s.suspendFrame;
    default:
        return false;
    }
}

void Scheduler::RunDue() {
    // One list of due items, in the order they began waiting.
    struct Item {
        uint64_t order;
        uint64_t coroutine; // 0 for a delayed call
        size_t invokeIndex;
    };
    std::vector<Item> due;
    for (auto& [id, r] : running_)
        if (!r->state.stopped && Due(r->state) && r->state.order < nextOrder_)
            due.push_back({r->state.order, id, 0});
    std::vector<PendingInvoke> calls;
    for (size_t i = 0; i < invokes_.size();) {
        if (time_.time >= invokes_[i].due) {
            // calls.size() is read before the push below, so it is the index this call is about to
            // get.
            due.push_back({invokes_[i].order, 0, calls.size()});
            calls.push_back(invokes_[i]);
            invokes_.erase(invokes_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    // With nextOrder_ at 8, waits begun inside the loop get 8 or more and are skipped, even
    // zero-second ones that Due would accept.
    uint64_t horizon = nextOrder_;
    for (const Item& item : due) {
        if (item.coroutine) {
            auto it = running_.find(item.coroutine);
            // It may have been stopped, or have re-suspended, by an earlier item of this frame.
            if (it == running_.end() || it->second->state.order >= horizon || !Due(it->second->state))
                continue;
            Resume(item.coroutine);
        } else {
            PendingInvoke& call = calls[item.invokeIndex];
            if (Component* c = call.owner.Get()) call.method->invoke(*c, {});
        }
    }
}

void Scheduler::RunEndOfFrame() {
    std::vector<std::pair<uint64_t, uint64_t>> due;
    for (auto& [id, r] : running_)
        if (!r->state.stopped && r->state.wait == WaitKind::EndOfFrame) due.emplace_back(r->state.order, id);
    std::sort(due.begin(), due.end());
    for (auto& [order, id] : due) {
        auto it = running_.find(id);
        // A routine that has begun a new end-of-frame wait since the list was made carries a new
        // order, so the stale entry does not resume it.
        if (it != running_.end() && it->second->state.wait == WaitKind::EndOfFrame &&
            it->second->state.order == order)
            Resume(id);
    }
}

} // namespace br
