#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"

namespace br {

class Component;
class GameObject;
struct MethodInfo;
struct Time;

// Runs the timed sequences and delayed calls of one world, in frame steps 5 and 10.
// Due items run in the order in which they began waiting; anything that begins waiting while
// due items run waits at least until the next frame.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence at once up to its first wait; returns 0 when it already finished.
    uint64_t Start(Component* owner, Co routine);
    void Stop(uint64_t id);
    bool IsRunning(uint64_t id) const { return running_.count(id) != 0; }
    void StopOwnedBy(const Component* owner);
    void Invoke(Component* owner, const MethodInfo* method, double delay);
    void DropInvokesOf(const Component* owner);
    int pendingInvokes() const { return static_cast<int>(invokes_.size()); }
    int runningSequences() const { return static_cast<int>(running_.size()); }

    // Frame step 5: game-time, real-time and next-frame waits, and delayed calls.
    void RunDue();
    // Frame step 10: end-of-frame waits.
    void RunEndOfFrame();

    // Called by the wait awaiters.
    void SuspendInternal(CoroutineState& state, WaitKind kind, double seconds, std::coroutine_handle<> leaf);

private:
    struct Running {
        CoroutineState state;
        Co::Handle root;
        const Component* owner;
        Ref<Component> ownerRef;
    };
    struct PendingInvoke {
        Ref<Component> owner;
        const Component* ownerRaw;
        const MethodInfo* method;
        double due;
        uint64_t order;
    };
    void Resume(uint64_t id);
    void Finish(uint64_t id);
    bool Due(const CoroutineState& s) const;

    const Time& time_;
    uint64_t nextId_ = 1;
    uint64_t nextOrder_ = 1;
    uint64_t executing_ = 0;
    std::unordered_map<uint64_t, std::unique_ptr<Running>> running_;
    std::vector<PendingInvoke> invokes_;
};

} // namespace br
