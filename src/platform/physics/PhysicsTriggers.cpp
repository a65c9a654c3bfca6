// Trigger contacts: gathered from the contact manifolds after each step, delivered after it.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/World.h"
#include "platform/physics/BulletSceneInternal.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRecordsInternal.h"

namespace br {

// Reduces touching contact points to sorted, unique pairs of collider serials and queues the pairs
// that the previous gathering did not have. It runs at the end of FixedStep, once the solver has
// filled the manifolds; AfterFixedStep then empties the queue. A pair that stops touching just
// drops out, so touching again counts as a new start.
void PhysicsWorld::GatherTriggers() {
    std::vector<std::pair<uint64_t, uint64_t>>& now = overlapsNow_;
    now.clear();
    btCollisionDispatcher& d = scene_->dispatcher();
    auto colliderOf = [](const btCollisionObject* o, int index) -> ColliderRecord* {
        if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyObject) return nullptr;
        auto* b = static_cast<BodyRecord*>(o->getUserPointer());
        // For a body, the contact's index is the compound child index, which is also the position
        // in `solids`.
        return index >= 0 && index < static_cast<int>(b->solids.size())
                   ? b->solids[static_cast<size_t>(index)]
                   : nullptr;
    };
    auto isTrigger = [](const btCollisionObject* o) {
        return o->getUserIndex() == kColliderObject &&
               static_cast<ColliderRecord*>(o->getUserPointer())->trigger;
    };
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0 || (!isTrigger(m->getBody0()) && !isTrigger(m->getBody1()))) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points that are near but still apart; their distance is positive.
            if (pt.getDistance() > 0) continue;
            ColliderRecord* a = colliderOf(m->getBody0(), pt.m_index0);
            ColliderRecord* b = colliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b) continue;
            // Smaller serial first, so 7 touching 3 and 3 touching 7 both give (3, 7).
            now.emplace_back(std::min(a->serial, b->serial), std::max(a->serial, b->serial));
        }
    }
    // The same contacts in the same order as the step before: the overlaps are those kept, and
    // none started.
    if (overlapsKnown_ && now == overlapsSeen_) return;
    // Copied before sorting, because the early return compares lists in raw manifold order.
    overlapsSeen_ = now;
    overlapsKnown_ = true;
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<std::pair<uint64_t, uint64_t>> started;
    // Both lists must be sorted: with now {(1,4), (2,3)} and overlaps_ {(1,4)}, only (2,3) has
    // started.
    std::set_difference(now.begin(), now.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(started));
    overlaps_.swap(now); // the old list's room is used again by the next step
    if (started.empty()) return;
    auto bySerial = [this](uint64_t s) -> Collider* {
        // Binary search works because colliders are appended with rising serials and erasing keeps
        // their order.
        auto it = std::lower_bound(
            colliders_.begin(), colliders_.end(), s,
            [](const std::unique_ptr<ColliderRecord>& r, uint64_t v) { return r->serial < v; });
        return it != colliders_.end() && (*it)->serial == s ? (*it)->collider : nullptr;
    };
    for (auto& [x, y] : started)
        pendingContacts_.push_back({bySerial(x), bySerial(y)});
}

void PhysicsWorld::AfterFixedStep() {
    // Deliveries may enable, disable or destroy anything; the list is taken first.
    auto contacts = std::move(pendingContacts_);
    pendingContacts_.clear();
    for (auto& c : contacts) {
        Collider* a = c.a.Get();
        Collider* b = c.b.Get();
        if (!a || !b) continue;
        world().DeliverTriggerInternal(a->gameObject(), *b);
        // The first delivery may have destroyed either collider, so the handles are tested again
        // before `a` and `b` are used.
        if (c.a && c.b) world().DeliverTriggerInternal(b->gameObject(), *a);
    }
}

} // namespace br
