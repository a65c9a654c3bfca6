#include "player/PersonSight.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "opponents/CivilianType.h"
#include "opponents/EnemyController.h"
#include "opponents/RefugeeController.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/RayCaster.h"

namespace br {

namespace {
// A body whose head stands less than this above its lowest part lies on the ground.
constexpr float kStandingHead = 0.5f;
// Drawn this much redder than green: the red flash of a beaten enemy.
constexpr float kFlashRed = 0.3f;
// Pixels kept clear at the screen's edges (a finger does not tap there).
constexpr float kEdge = 4;
// Metres a thing must come nearer between looks to count as closing in.
constexpr float kClosing = 0.02f;

glm::vec3 ColliderCentre(const GameObject& o) {
    if (const Collider* c = o.GetComponent<Collider>()) return o.transform().TransformPoint(c->center());
    return o.transform().position();
}

bool Flashing(GameObject& root) {
    auto* body = root.GetComponentInChildren<SkinnedMeshRenderer>();
    if (!body || !body->enabled()) return false;
    const Color& c = body->sharedMaterial()->color;
    return c.r - c.g > kFlashRed;
}
} // namespace

bool PersonSight::IsCivilian(const GameObject& o) {
    return o.CompareTag("Refugee") || o.GetComponentInParent<RefugeeController>() ||
           o.GetComponent<CivilianType>();
}

bool PersonSight::OnScreen(const glm::vec3& point, glm::vec2& screen) const {
    Camera* cam = Camera::main(world_);
    if (!cam) return false;
    glm::vec3 s = cam->WorldToScreenPoint(point);
    float w = static_cast<float>(world_.screenWidth()), h = static_cast<float>(world_.screenHeight());
    if (s.z <= 0 || s.x < kEdge || s.y < kEdge || s.x > w - kEdge || s.y > h - kEdge) return false;
    screen = {s.x, s.y};
    return true;
}

GameObject* PersonSight::UnderFinger(glm::vec2 screen) const {
    Camera* cam = Camera::main(world_);
    if (!cam) return nullptr;
    Ray ray = cam->ScreenPointToRay(screen);
    RaycastHit hit;
    // The finger reaches what a tap reaches.
    if (!Physics::Raycast(world_, ray.origin, ray.direction, hit, Physics::kInfinity, RayCaster::kTapLayers))
        return nullptr;
    return hit.object;
}

bool PersonSight::Shows(GameObject& o, SeenThing& seen) const {
    glm::vec3 at = ColliderCentre(o);
    glm::vec2 screen;
    if (!OnScreen(at, screen) || UnderFinger(screen) != &o) return false;
    Camera* cam = Camera::main(world_);
    seen = {Ref<GameObject>(&o), screen, at, glm::distance(at, cam->transform().position())};
    return true;
}

void PersonSight::Look() {
    bodies.clear();
    bullets.clear();
    barrels.clear();
    locks.clear();
    Camera* cam = Camera::main(world_);
    if (!cam) return;
    glm::vec3 eye = cam->transform().position();

    auto remembered = [&](const GameObject* o) -> const Memory* {
        for (const Memory& m : memory_)
            if (m.object.Get() == o) return &m;
        return nullptr;
    };
    auto bodyOf = [&](GameObject& root, bool civilian) -> SeenBody& {
        for (SeenBody& b : bodies)
            if (b.root.Get() == &root) return b;
        bodies.push_back({});
        bodies.back().root = &root;
        bodies.back().civilian = civilian;
        return bodies.back();
    };

    world_.ForEachLiveObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const Collider* c = o.GetComponent<Collider>();
        if (!c || !c->enabled()) return;
        bool head = o.CompareTag("Head"), part = o.CompareTag("Enemy"), civilian = o.CompareTag("Refugee");
        SeenThing seen;
        if (head || part) {
            // Which character the part belongs to is all that is taken from the enemy.
            EnemyController* enemy = o.GetComponentInParent<EnemyController>();
            if (!enemy) return;
            GameObject& root = enemy->gameObject();
            glm::vec3 at = ColliderCentre(o);
            glm::vec2 screen;
            if (!OnScreen(at, screen)) return;
            GameObject* first = UnderFinger(screen);
            if (!first) return;
            float d = glm::distance(at, eye);
            if (first == &o) {
                (head ? bodyOf(root, false).heads : bodyOf(root, false).parts).push_back({&o, screen, at, d});
            } else if (first->CompareTag("Shield") || first->CompareTag("Box")) {
                // Cover in front of the body: a tap there breaks it.
                bodyOf(root, false).parts.push_back({first, screen, at, d});
            }
        } else if (civilian) {
            if (!Shows(o, seen)) return;
            RefugeeController* r = o.GetComponentInParent<RefugeeController>();
            bodyOf(r ? r->gameObject() : o, true).parts.push_back(seen);
        } else if (o.CompareTag("Bullet")) {
            if (Shows(o, seen)) bullets.push_back(seen);
        } else if (o.CompareTag("Explosive")) {
            if (Shows(o, seen)) barrels.push_back(seen);
        } else if (o.CompareTag("lock")) {
            if (Shows(o, seen)) locks.push_back(seen);
        }
    });

    std::vector<Memory> next;
    for (SeenBody& b : bodies) {
        std::vector<const SeenThing*> all;
        for (const SeenThing& s : b.heads)
            all.push_back(&s);
        for (const SeenThing& s : b.parts)
            all.push_back(&s);
        if (all.empty()) continue;
        glm::vec3 sum(0);
        float lowest = 1e9f, highest = -1e9f;
        for (const SeenThing* s : all) {
            sum += s->world;
            lowest = std::min(lowest, s->world.y);
            highest = std::max(highest, s->world.y);
        }
        b.position = sum / static_cast<float>(all.size());
        b.distance = glm::distance(b.position, eye);
        float top = b.heads.empty() ? highest : b.heads.front().world.y;
        b.down = all.size() > 1 && top - lowest < kStandingHead;
        const Memory* m = remembered(b.root.Get());
        b.dead = !b.civilian && ((m && m->dead) || Flashing(*b.root));
        b.closing = m && m->distance > b.distance + kClosing;
        next.push_back({b.root, b.distance, b.dead});
    }
    // Bullets coming at the player: nearer than at the last look. One seen for the first time
    // waits for the next look, as a person needs a moment to see which way it goes.
    std::vector<SeenThing> coming;
    for (const SeenThing& s : bullets) {
        const Memory* m = remembered(s.object.Get());
        if (m && m->distance > s.distance + kClosing) coming.push_back(s);
        next.push_back({s.object, s.distance, false});
    }
    bullets = std::move(coming);
    // Beaten enemies out of sight stay remembered as beaten.
    for (const Memory& m : memory_)
        if (m.dead && m.object && std::none_of(next.begin(), next.end(), [&](const Memory& n) {
                return n.object.Get() == m.object.Get();
            }))
            next.push_back(m);
    memory_ = std::move(next);
}

} // namespace br
