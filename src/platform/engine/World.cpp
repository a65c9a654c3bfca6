#include "platform/engine/World.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

namespace {
constexpr int kUpdateList = 0;
constexpr int kLateList = 1;
constexpr float kMaxFrameTime = 1.0f / 3.0f;
constexpr int kMaxFixedSteps = 5;

template <class F> void DepthFirst(GameObject& o, F&& f) {
    f(o);
    auto children = o.transform().children();
    for (Transform* c : children)
        DepthFirst(c->gameObject(), f);
}
// The same order for walks that change nothing (no copies of the child lists).
template <class F> void DepthFirstReading(GameObject& o, F&& f) {
    f(o);
    for (Transform* c : o.transform().children())
        DepthFirstReading(c->gameObject(), f);
}
} // namespace

World::World(std::string assetsDir) : assetsDir_(std::move(assetsDir)), data_(*this), scheduler_(time_) {
    std::ifstream in(assetsDir_ + "/scenes.json");
    if (in) {
        try {
            nlohmann::json j = nlohmann::json::parse(in);
            for (auto& s : j.at("scenes"))
                buildScenes_.push_back(s.get<std::string>());
        } catch (const std::exception& e) {
            Log::Error(assetsDir_ + "/scenes.json: " + e.what());
        }
    }
}

World::~World() {
    // Tear down without moments: the run is over.
    systems_.clear();
    objects_.clear();
}

// One frame. Every step of the game loop happens here, in this order. While the application is
// paused (in the background, or covered by a full-screen advert) the game's frames stop: no
// starts, physics, per-frame moments, delayed calls, timed sequences, tweens or animation, and game
// time stands still; only the objects kept running while paused (the services' overlays), the
// services and the drawing go on. A pause that begins during the frame stops the rest of it.
void World::Frame(double realDelta) {
    double wall = std::max(0.0, realDelta);
    time_.realtimeSinceStartup += wall;
    float unscaled = std::clamp(static_cast<float>(wall), 0.0f, kMaxFrameTime);
    // The first frame after a pause takes a normal step, not the time spent away.
    if (returned_) unscaled = std::min(unscaled, lastFrameTime_);
    returned_ = false;
    time_.unscaledDeltaTime = unscaled;
    time_.frameCount++;

    // Callbacks that outside services posted from their own threads.
    mainThread_.Drain();
    // 1. Input: latch the pointer for this frame.
    input_.LatchFrameInternal();
    auto running = [this] { return !pauseDelivered_; };
    time_.deltaTime = running() ? unscaled * time_.timeScale : 0;
    time_.time += time_.deltaTime;
    if (running()) lastFrameTime_ = unscaled;
    // 2. Start every component due to start.
    RunStartsInternal();
    // 3. Physics: the fixed steps that are due, each followed by its contact notifications.
    if (running()) {
        fixedAccumulator_ += time_.deltaTime;
        int steps = 0;
        while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < kMaxFixedSteps && running()) {
            ForEachSystem([&](EngineSystem& s) { s.FixedStep(time_.fixedDeltaTime); });
            ForEachSystem([](EngineSystem& s) { s.AfterFixedStep(); });
            fixedAccumulator_ -= time_.fixedDeltaTime;
            ++steps;
        }
        if (steps == kMaxFixedSteps && fixedAccumulator_ >= time_.fixedDeltaTime) fixedAccumulator_ = 0;
    }
    // 4. Every-frame calls.
    RunList(update_, updatePending_, &Component::Update);
    // 5. Delayed calls and timed sequences whose wait is over.
    if (running()) scheduler_.RunDue();
    // 6. Tweens advance; the services do their frame's work; the interface gets its pointer
    //    events: a tap acts before anything moves on from what the last frame showed.
    if (running()) ForEachSystem([&](EngineSystem& s) { s.Tweens(time_.deltaTime); });
    ForEachSystem([](EngineSystem& s) { s.Services(); });
    ForEachSystem([](EngineSystem& s) { s.Interface(); });
    // 7. Animation step.
    if (running()) ForEachSystem([&](EngineSystem& s) { s.Animate(time_.deltaTime); });
    // 8. After-animation calls.
    RunList(late_, latePending_, &Component::LateUpdate);
    // 9. Render the 3D view, then the interface.
    Draw();
    // 10. Timed sequences waiting for the end of the frame.
    if (running()) scheduler_.RunEndOfFrame();
    // 11. Deferred destroys, then a requested scene replacement.
    ProcessDestroys();
    ProcessSceneChange();
}

void World::Draw() {
    ForEachSystem([](EngineSystem& s) { s.Render(); });
    ForEachSystem([](EngineSystem& s) { s.RenderOverlay(); });
}

void World::AdvanceWallClock(double seconds) {
    time_.realtimeSinceStartup += std::max(0.0, seconds);
}

template <class F> void World::ForEachSystem(F&& f) {
    // By index: a phase may make the first instance of another system.
    for (size_t i = 0; i < systems_.size(); ++i)
        f(*systems_[i]);
}

void World::RunStartsInternal() {
    std::vector<Component*> due;
    if (pauseDelivered_) {
        // Only what runs while paused starts now; the rest waits for the return.
        for (Component* c : startQueue_)
            if (c->IsAlive() && RunsWhilePaused(*c)) due.push_back(c);
        if (due.empty()) return;
        std::erase_if(startQueue_,
                      [&](Component* c) { return std::find(due.begin(), due.end(), c) != due.end(); });
    } else {
        due.swap(startQueue_);
    }
    std::sort(due.begin(), due.end(),
              [](Component* a, Component* b) { return a->orderInternal() < b->orderInternal(); });
    for (Component* c : due) {
        c->SetStartQueuedInternal(false);
        if (!c->IsAlive() || c->startedInternal()) continue;
        if (!c->enableDeliveredInternal()) continue; // starts when it is next enabled
        c->SetStartedInternal();
        c->Start();
    }
}

void World::RunList(std::vector<Component*>& list, std::vector<Component*>& pending,
                    void (Component::*moment)()) {
    int which = &list == &update_ ? kUpdateList : kLateList;
    if (!pending.empty()) {
        auto byOrder = [](Component* a, Component* b) { return a->orderInternal() < b->orderInternal(); };
        std::sort(pending.begin(), pending.end(), byOrder);
        size_t mid = list.size();
        list.insert(list.end(), pending.begin(), pending.end());
        pending.clear();
        std::inplace_merge(list.begin(), list.begin() + static_cast<long>(mid), list.end(), byOrder);
    }
    bool dirty = false;
    // Index loop: moments may enable components, which go to `pending` and run next frame.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c->listedInternal(which)) {
            dirty = true;
            continue;
        }
        if (c->IsAlive() && c->startedInternal() && (!pauseDelivered_ || RunsWhilePaused(*c))) (c->*moment)();
    }
    if (dirty) {
        std::erase_if(list, [which](Component* c) {
            if (c->listedInternal(which)) return false;
            c->SetStoredInternal(which, false);
            return true;
        });
    }
}

void World::AddToLists(Component& c) {
    uint8_t m = c.type().moments;
    auto add = [&](int which, std::vector<Component*>& pending) {
        c.SetListedInternal(which, true);
        if (!c.storedInternal(which)) {
            c.SetStoredInternal(which, true);
            pending.push_back(&c);
        }
    };
    if (m & Component::kWantsUpdate) add(kUpdateList, updatePending_);
    if (m & Component::kWantsLateUpdate) add(kLateList, latePending_);
}

void World::RemoveFromLists(Component& c) {
    c.SetListedInternal(kUpdateList, false);
    c.SetListedInternal(kLateList, false);
}

void World::EnableComponent(Component& c) {
    c.SetEnableDeliveredInternal(true);
    AddToLists(c);
    if (!c.startedInternal() && !c.startQueuedInternal()) {
        c.SetStartQueuedInternal(true);
        startQueue_.push_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.SetEnableDeliveredInternal(false);
    RemoveFromLists(c);
    c.OnDisable();
}

void World::Activate(GameObject& o) {
    if (o.contentPending() && o.liveInternal()) {
        data_.MakePendingContent(o);
        HierarchyChangedInternal();
    }
    auto& comps = o.componentsInternal();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!o.activeInHierarchy() || o.pendingDestroyInternal()) return; // a moment turned it off
        Component* c = comps[i].get();
        if (!c->IsAlive()) continue;
        if (!c->awokenInternal()) {
            c->SetAwokenInternal();
            c->Awake();
        }
        if (c->IsAlive() && c->enabled() && !c->enableDeliveredInternal() && o.activeInHierarchy())
            EnableComponent(*c);
    }
    auto children = o.transform().children();
    for (Transform* t : children) {
        GameObject& k = t->gameObject();
        if (k.activeSelf() && k.IsAlive() && t->parent() == &o.transform() && k.activeInHierarchy())
            Activate(k);
    }
}

void World::Deactivate(GameObject& o) {
    for (auto& cp : o.componentsInternal()) {
        Component* c = cp.get();
        if (c->enableDeliveredInternal()) DisableComponent(*c);
        scheduler_.StopOwnedBy(c);
        scheduler_.DropInvokesOf(c);
    }
    auto children = o.transform().children();
    for (Transform* t : children)
        if (t->gameObject().activeSelf()) Deactivate(t->gameObject());
}

void World::OnComponentAttachedInternal(Component& c) {
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;
    c.SetAwokenInternal();
    c.Awake();
    if (c.IsAlive() && c.enabled() && !c.enableDeliveredInternal() && o.activeInHierarchy())
        EnableComponent(c);
}

void World::OnActiveChangedInternal(GameObject& o, bool wasActive) {
    bool now = o.activeInHierarchy();
    if (wasActive && !now)
        Deactivate(o);
    else if (!wasActive && now)
        Activate(o);
}

void World::OnParentChangedInternal(GameObject& o, bool wasActive) {
    if (o.homeInternal() == GameObject::Home::Detached || o.homeInternal() == GameObject::Home::Template)
        return;
    // Roots lists and home follow the new parent.
    Transform* p = o.transform().parent();
    RemoveRoot(&o);
    GameObject::Home home = p ? p->gameObject().homeInternal() : o.homeInternal();
    if (home != GameObject::Home::Scene && home != GameObject::Home::Persistent)
        home = GameObject::Home::Scene;
    DepthFirst(o, [home](GameObject& g) { g.SetHomeInternal(home); });
    if (!p) AddRoot(&o);
    if (!o.pendingDestroyInternal()) OnActiveChangedInternal(o, wasActive);
}

void World::OnComponentEnabledChangedInternal(Component& c) {
    GameObject& o = c.gameObject();
    if (!o.liveInternal() || !o.activeInHierarchy() || !c.awokenInternal()) return;
    if (c.enabled() && !c.enableDeliveredInternal())
        EnableComponent(c);
    else if (!c.enabled() && c.enableDeliveredInternal())
        DisableComponent(c);
}

void World::DeliverTriggerInternal(GameObject& o, Collider& other) {
    if (!o.IsAlive() || !o.activeInHierarchy()) return;
    auto& comps = o.componentsInternal();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsAlive() && c->awokenInternal() && (c->type().moments & Component::kWantsTrigger))
            c->OnTriggerEnter(other);
    }
}

GameObject* World::NewObjectInternal(const std::string& name) {
    auto o = std::make_unique<GameObject>(this, name);
    GameObject* raw = o.get();
    objects_.emplace(raw, std::move(o));
    return raw;
}

bool World::LiveAndActive(const Component& c) {
    const GameObject& o = c.gameObject();
    return c.IsAlive() && o.IsAlive() && o.activeInHierarchy();
}

void World::DiscardDetachedInternal(GameObject* root) {
    if (!root || !objects_.count(root)) return;
    HierarchyChangedInternal();
    std::vector<GameObject*> all;
    DepthFirst(*root, [&](GameObject& g) { all.push_back(&g); });
    root->transform().DetachInternal();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        objects_.erase(*it);
}

void World::AssignOrder(GameObject& o) {
    DepthFirst(o, [this](GameObject& g) {
        g.SetOrderInternal(++nextOrder_);
        // Content made later keeps the place in the scene order it would have had if made now.
        if (GameObject::PendingContent* p = g.pendingContentInternal()) {
            p->firstOrder = nextOrder_ + 1;
            nextOrder_ += p->objects;
        }
    });
}

void World::AddRoot(GameObject* o) {
    HierarchyChangedInternal();
    auto& roots = o->homeInternal() == GameObject::Home::Persistent ? persistentRoots_ : sceneRoots_;
    if (std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
}

void World::RemoveRoot(GameObject* o) {
    HierarchyChangedInternal();
    std::erase(sceneRoots_, o);
    std::erase(persistentRoots_, o);
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    GameObject* o = NewObjectInternal(name);
    o->SetHomeInternal(parent ? parent->gameObject().homeInternal() : GameObject::Home::Scene);
    if (!o->liveInternal()) o->SetHomeInternal(GameObject::Home::Scene);
    o->SetOrderInternal(++nextOrder_);
    if (parent)
        o->transform().SetParent(parent, false);
    else
        AddRoot(o);
    return o;
}

GameObject* World::Instantiate(GameObject* original, Transform* parent) {
    GameObject* copy = CopyDetached(original, parent);
    if (copy && copy->activeInHierarchy()) Activate(*copy);
    return copy;
}

GameObject* World::Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    GameObject* copy = CopyDetached(original, parent);
    if (!copy) return nullptr;
    // Placed before creation so that created moments see the final placement.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    if (copy->activeInHierarchy()) Activate(*copy);
    return copy;
}

GameObject* World::CopyDetached(GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the object to copy is missing");
        return nullptr;
    }
    GameObject* copy = data_.CopyTree(*original);
    if (parent) copy->transform().SetParent(parent, false); // detached: no moments yet
    GameObject::Home home = parent ? parent->gameObject().homeInternal() : GameObject::Home::Scene;
    if (home != GameObject::Home::Persistent) home = GameObject::Home::Scene;
    DepthFirst(*copy, [home](GameObject& g) { g.SetHomeInternal(home); });
    AssignOrder(*copy);
    if (!parent) AddRoot(copy);
    return copy;
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0) {
        timedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    ActivityChangedInternal();
    DepthFirst(*object, [this](GameObject& g) {
        for (auto& c : g.componentsInternal()) {
            scheduler_.StopOwnedBy(c.get());
            scheduler_.DropInvokesOf(c.get());
            c->KillAnchorInternal();
        }
        g.MarkPendingDestroyInternal();
        g.KillAnchorInternal();
    });
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    scheduler_.StopOwnedBy(component);
    scheduler_.DropInvokesOf(component);
    ActivityChangedInternal();
    component->KillAnchorInternal();
    componentDestroyQueue_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* root = &object->transform().root()->gameObject();
    if (!root->liveInternal()) return;
    RemoveRoot(root);
    DepthFirst(*root, [](GameObject& g) { g.SetHomeInternal(GameObject::Home::Persistent); });
    AddRoot(root);
}

void World::DestroyNow(GameObject* o) {
    // Moments first, for the whole subtree, while the hierarchy is intact.
    bool live = o->liveInternal();
    if (live) {
        DepthFirst(*o, [this](GameObject& g) {
            for (auto& c : g.componentsInternal()) {
                if (c->enableDeliveredInternal()) DisableComponent(*c);
                if (c->awokenInternal()) c->OnDestroy();
            }
        });
    }
    RemoveRoot(o);
    o->transform().DetachInternal();
    std::vector<GameObject*> doomed;
    DepthFirst(*o, [&](GameObject& g) { doomed.push_back(&g); });
    for (GameObject* g : doomed)
        for (auto& c : g->componentsInternal()) {
            RemoveFromLists(*c);
            c->SetStartQueuedInternal(false);
        }
    auto purge = [&](std::vector<Component*>& list) {
        std::erase_if(list, [](Component* c) {
            return !c->gameObject().IsAlive() && c->gameObject().pendingDestroyInternal();
        });
    };
    purge(update_);
    purge(updatePending_);
    purge(late_);
    purge(latePending_);
    purge(startQueue_);
    HierarchyChangedInternal();
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        objects_.erase(*it);
}

void World::ProcessDestroys() {
    for (size_t i = 0; i < timedDestroys_.size();) {
        if (!timedDestroys_[i].object) {
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
        } else if (time_.time >= timedDestroys_[i].due) {
            GameObject* o = timedDestroys_[i].object.Get();
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
            Destroy(o);
        } else {
            ++i;
        }
    }
    // Destroy moments may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            GameObject& owner = c->gameObject();
            if (owner.pendingDestroyInternal()) continue; // goes with its object
            if (c->enableDeliveredInternal()) DisableComponent(*c);
            if (c->awokenInternal()) c->OnDestroy();
            RemoveFromLists(*c);
            auto drop = [c](std::vector<Component*>& list) { std::erase(list, c); };
            drop(update_);
            drop(updatePending_);
            drop(late_);
            drop(latePending_);
            drop(startQueue_);
            owner.RemoveComponentInternal(c);
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs)
            if (objects_.count(o)) DestroyNow(o);
    }
}

void World::Quit() {
    if (quit_) return;
    quit_ = true;
    quitting.Invoke();
}

void World::SetApplicationPaused(bool paused) {
    background_ = paused;
    DeliverPause();
}

void World::SetCoveredByFullScreen(bool covered) {
    covers_ = std::max(0, covers_ + (covered ? 1 : -1));
    DeliverPause();
}

// Components hear of a pause once, whatever started it (the background, a full-screen advert or
// both), and of the return once both are over. A moment that changes the state again (a resume
// that shows an advert) is answered after every component has had the first one.
void World::DeliverPause() {
    if (deliveringPause_) return;
    deliveringPause_ = true;
    while (pauseDelivered_ != (background_ || covers_ > 0)) {
        bool paused = !pauseDelivered_;
        pauseDelivered_ = paused;
        if (!paused) returned_ = true;
        std::vector<Ref<Component>> targets;
        ForEachLiveObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.componentsInternal())
                if (c->IsAlive() && c->awokenInternal() && (c->type().moments & Component::kWantsPause))
                    targets.emplace_back(c.get());
        });
        applicationPause.Invoke(paused);
        for (auto& t : targets)
            if (Component* c = t.Get()) c->OnApplicationPause(paused);
    }
    deliveringPause_ = false;
}

void World::KeepRunningWhilePaused(GameObject* root) {
    if (!root) return;
    std::erase_if(keepRunning_, [](const Ref<GameObject>& r) { return !r; });
    keepRunning_.emplace_back(root);
}

bool World::RunsWhilePaused(const Component& c) const {
    if (keepRunning_.empty()) return false;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const Ref<GameObject>& r : keepRunning_)
            if (r.Get() == &t->gameObject()) return true;
    return false;
}

void World::ListLiveInternal(Component& c) {
    if (c.liveSlotInternal() != Component::kNotListed) return;
    auto [it, added] = liveGroupOf_.try_emplace(&typeid(c), static_cast<uint32_t>(liveByType_.size()));
    if (added) liveByType_.emplace_back();
    std::vector<Component*>& members = liveByType_[it->second];
    c.SetLiveSlotInternal(it->second, static_cast<uint32_t>(members.size()));
    members.push_back(&c);
    HierarchyChangedInternal();
}

void World::UnlistLiveInternal(Component& c) {
    if (c.liveSlotInternal() == Component::kNotListed) return;
    std::vector<Component*>& members = liveByType_[c.liveGroupInternal()];
    Component* last = members.back();
    members[c.liveSlotInternal()] = last;
    last->SetLiveSlotInternal(c.liveGroupInternal(), c.liveSlotInternal());
    members.pop_back();
    c.SetLiveSlotInternal(0, Component::kNotListed);
    HierarchyChangedInternal();
}

namespace {
// Up to this many candidates a listing is made from their places; above it one walk of the scene
// is cheaper.
constexpr size_t kPlacedListingLimit = 4096;
// A place in a list longer than this is found by a table made once per listing.
constexpr size_t kFewChildren = 16;
constexpr uint32_t kNowhere = ~uint32_t{0};
} // namespace

void World::MakeListing(TypeListing& l) const {
    l.matches.resize(liveByType_.size(), -1);
    size_t count = 0;
    for (size_t g = 0; g < liveByType_.size(); ++g) {
        const std::vector<Component*>& members = liveByType_[g];
        if (members.empty()) continue;
        if (l.matches[g] < 0) l.matches[g] = l.isA(members.front()) ? 1 : 0;
        if (l.matches[g]) count += members.size();
    }
    if (count > kPlacedListingLimit)
        ListFromWalk(l);
    else
        ListByPlaces(l, count);
}

void World::ListFromWalk(TypeListing& l) const {
    const ComponentWalk& walk = CurrentWalk();
    l.components.clear();
    std::vector<const ComponentWalk::Group*> matched;
    for (const ComponentWalk::Group& g : walk.groups)
        if (!g.empty() && l.isA(g.front().second)) matched.push_back(&g);
    if (matched.size() == 1) {
        for (const auto& entry : *matched.front())
            l.components.push_back(entry.second);
    } else if (!matched.empty()) {
        ComponentWalk::Group merged;
        for (const ComponentWalk::Group* g : matched)
            merged.insert(merged.end(), g->begin(), g->end());
        std::sort(merged.begin(), merged.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : merged)
            l.components.push_back(entry.second);
    }
}

// Each candidate's place in the walk of ForEachLiveObject: the index of its root among the
// scene's then the persistent roots, the index of each object below among its parent's children
// (plus one), then 0 and the component's index on its object. The walk meets components in the
// order of these places: an object's own before its children's, siblings in order.
void World::ListByPlaces(TypeListing& l, size_t count) const {
    l.components.clear();
    std::vector<uint32_t> keys;
    struct Entry {
        Component* component;
        uint32_t begin, end;
    };
    std::vector<Entry> entries;
    entries.reserve(count);
    std::vector<uint32_t> path;
    // Where an entry sits in a list: a search in a short one, a table made once in a long one.
    std::unordered_map<const void*, std::unordered_map<const void*, uint32_t>> tables;
    auto place = [&](const void* list, const auto& items, const auto* entry) -> uint32_t {
        if (items.size() <= kFewChildren) {
            auto it = std::find(items.begin(), items.end(), entry);
            return it == items.end() ? kNowhere : static_cast<uint32_t>(it - items.begin());
        }
        auto [table, made] = tables.try_emplace(list);
        if (made)
            for (size_t i = 0; i < items.size(); ++i)
                table->second.try_emplace(items[i], static_cast<uint32_t>(i));
        auto it = table->second.find(entry);
        return it == table->second.end() ? kNowhere : it->second;
    };
    for (size_t g = 0; g < liveByType_.size(); ++g) {
        if (l.matches[g] != 1) continue;
        for (Component* c : liveByType_[g]) {
            GameObject& o = c->gameObject();
            if (!o.IsAlive()) continue; // the walk takes no components of a destroyed object
            path.clear();
            const Transform* t = &o.transform();
            for (const Transform* up = t->parent(); up; t = up, up = up->parent())
                path.push_back(place(up, up->children(), t) + 1);
            GameObject* root = &t->gameObject();
            if (!root->IsAlive()) continue;
            uint32_t rootIndex = place(&sceneRoots_, sceneRoots_, root);
            if (rootIndex == kNowhere) {
                rootIndex = place(&persistentRoots_, persistentRoots_, root);
                if (rootIndex == kNowhere)
                    continue; // not in the scene (being destroyed, or not put in place yet)
                rootIndex += static_cast<uint32_t>(sceneRoots_.size());
            }
            const auto& comps = o.componentsInternal();
            uint32_t index = 0;
            while (comps[index].get() != c)
                ++index;
            Entry e{c, static_cast<uint32_t>(keys.size()), 0};
            keys.push_back(rootIndex);
            keys.insert(keys.end(), path.rbegin(), path.rend());
            keys.push_back(0);
            keys.push_back(index);
            e.end = static_cast<uint32_t>(keys.size());
            entries.push_back(e);
        }
    }
    std::sort(entries.begin(), entries.end(), [&keys](const Entry& a, const Entry& b) {
        return std::lexicographical_compare(keys.begin() + a.begin, keys.begin() + a.end,
                                            keys.begin() + b.begin, keys.begin() + b.end);
    });
    for (const Entry& e : entries)
        l.components.push_back(e.component);
}

const World::ComponentWalk& World::CurrentWalk() const {
    if (walk_.version == hierarchyVersion_) return walk_;
    walk_.version = hierarchyVersion_;
    for (ComponentWalk::Group& g : walk_.groups)
        g.clear();
    // Exact types by the group they fill. Two type_info objects for one type (possible across
    // shared libraries) only make two groups: each is still matched by a cast. A small table
    // in front of the map answers most look-ups (objects mix a handful of types).
    struct Recent {
        const std::type_info* type = nullptr;
        size_t group = 0;
    };
    std::array<Recent, 64> recent{};
    uint32_t position = 0;
    auto visit = [&](GameObject& o) {
        if (!o.IsAlive()) return;
        for (auto& c : o.componentsInternal()) {
            const std::type_info* t = &typeid(*c);
            Recent& r = recent[(reinterpret_cast<uintptr_t>(t) >> 4) % recent.size()];
            if (r.type != t) {
                auto [it, added] = walk_.groupOf.try_emplace(t, walk_.groups.size());
                if (added) walk_.groups.emplace_back();
                r = {t, it->second};
            }
            walk_.groups[r.group].emplace_back(position++, c.get());
        }
    };
    // The walk of ForEachLiveObject.
    for (const std::vector<GameObject*>* roots : {&sceneRoots_, &persistentRoots_})
        for (GameObject* r : *roots)
            if (r->IsAlive()) DepthFirstReading(*r, visit);
    return walk_;
}

void World::ForEachLiveObject(const std::function<void(GameObject&)>& f) const {
    auto walk = [&](const std::vector<GameObject*>& roots) {
        auto snapshot = roots;
        for (GameObject* r : snapshot)
            if (r->IsAlive())
                DepthFirst(*r, [&](GameObject& g) {
                    if (g.IsAlive()) f(g);
                });
    };
    walk(sceneRoots_);
    walk(persistentRoots_);
}

// Scenes ------------------------------------------------------------------------------------

std::shared_ptr<AsyncSceneLoad> World::BuildScene(const std::string& name, int buildIndex) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->sceneName = name;
    op->buildIndex = buildIndex;
    std::vector<DataError> errors;
    // A scene is named, never a path: "../settings" must not reach a file outside the scenes.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == ".." ||
        name.find('\0') != std::string::npos) {
        Log::Error("Scene '" + name + "' is not a scene name (a name without folders)");
        op->failed = true;
        return op;
    }
    std::string shown;
    std::string path = SceneFile(name, &shown);
    if (path.empty()) { // reported as the game's own scene file that cannot be opened
        shown = "scenes/" + name + ".json";
        path = assetsDir_ + "/" + shown;
    }
    if (!data_.BuildSceneFile(path, shown, op->stagedRootsInternal, errors)) {
        for (auto& e : errors)
            Log::Error(e.ToString());
        Log::Error("Scene '" + name + "' couldn't be loaded");
        op->failed = true;
        return op;
    }
    op->progress = 0.9f;
    return op;
}

void World::AddSceneFolder(const std::string& folder) {
    if (std::find(sceneFolders_.begin(), sceneFolders_.end(), folder) == sceneFolders_.end())
        sceneFolders_.push_back(folder);
}

std::string World::SceneFile(const std::string& name, std::string* shown) const {
    std::error_code ec;
    std::string own = assetsDir_ + "/scenes/" + name + ".json";
    if (std::filesystem::is_regular_file(own, ec)) {
        if (shown) *shown = "scenes/" + name + ".json";
        return own;
    }
    for (const std::string& folder : sceneFolders_) {
        std::string path = folder + "/" + name + ".json";
        if (std::filesystem::is_regular_file(path, ec)) {
            if (shown) *shown = path;
            return path;
        }
    }
    return {};
}

static int IndexOf(const std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void World::LoadScene(const std::string& name) {
    auto op = BuildScene(name, IndexOf(buildScenes_, name));
    if (op->failed) return;
    if (pendingScene_) data_.DiscardRoots(pendingScene_->stagedRootsInternal);
    pendingScene_ = op;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: not in the build list");
        return;
    }
    LoadScene(buildScenes_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncSceneLoad> World::LoadSceneAsync(const std::string& name) {
    auto op = BuildScene(name, IndexOf(buildScenes_, name));
    if (!op->failed) heldScenes_.push_back(op);
    return op;
}

std::shared_ptr<AsyncSceneLoad> World::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: not in the build list");
        auto op = std::make_shared<AsyncSceneLoad>();
        op->failed = true;
        return op;
    }
    return LoadSceneAsync(buildScenes_[static_cast<size_t>(buildIndex)]);
}

bool World::LoadSceneImmediate(const std::string& name) {
    auto op = BuildScene(name, IndexOf(buildScenes_, name));
    if (op->failed) return false;
    pendingScene_ = op;
    ProcessSceneChange();
    return true;
}

void World::ProcessSceneChange() {
    if (!pendingScene_) {
        for (auto it = heldScenes_.begin(); it != heldScenes_.end(); ++it)
            if ((*it)->allowSceneActivation) {
                pendingScene_ = *it;
                heldScenes_.erase(it);
                break;
            }
    }
    if (!pendingScene_) return;
    auto op = std::move(pendingScene_);
    pendingScene_.reset();
    ReplaceSceneInternal(op->sceneName, op->buildIndex, std::move(op->stagedRootsInternal));
    op->isDone = true;
    op->progress = 1;
    op->completed.Invoke();
}

void World::ReplaceSceneInternal(const std::string& name, int buildIndex, std::vector<GameObject*> roots) {
    ForEachSystem([](EngineSystem& s) { s.BeforeSceneReplace(); });
    auto old = sceneRoots_;
    for (GameObject* r : old)
        Destroy(r);
    ProcessDestroys();
    sceneRoots_.clear();
    HierarchyChangedInternal();
    for (GameObject* r : roots) {
        DepthFirst(*r, [](GameObject& g) { g.SetHomeInternal(GameObject::Home::Scene); });
        AssignOrder(*r);
        sceneRoots_.push_back(r);
    }
    sceneName_ = name;
    sceneBuildIndex_ = buildIndex;
    // Every object of the scene is created and enabled before any of them starts.
    for (GameObject* r : roots)
        if (r->IsAlive() && r->activeSelf()) Activate(*r);
    sceneLoaded.Invoke(name);
}

GameObject* World::Template(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    std::vector<DataError> errors;
    GameObject* t = data_.BuildTemplate(name, errors);
    for (auto& e : errors)
        Log::Error(e.ToString());
    if (t) templates_[name] = t;
    return t;
}

} // namespace br
