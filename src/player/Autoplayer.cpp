#include "player/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <iostream>
#include <memory>

#include "core/PrefManager.h"
#include "opponents/CageManager.h"
#include "opponents/CivilianType.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/MoveBullet.h"
#include "opponents/RefugeeController.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/WidgetQueries.h"
#include "player/MoveToObject.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"
#include "ui/UIManager.h"

namespace br {

namespace {
// A good player's pace: a new throw once the last one has left the hand, and not in a frenzy.
constexpr double kThrowGap = 0.12;
constexpr double kClickGap = 0.6;
// Seconds a freshly loaded level is looked at before the first tap.
constexpr double kLookBeforeTapping = 0.5;
// A barrel is worth a knife when it takes this many enemies of the stop.
constexpr int kBarrelWorth = 2;
// Enemies this close to a barrel are caught by its blast (the blast centres on the knife, which
// stops 1.3 short of the barrel, and reaches 7).
constexpr float kBarrelReach = 5.5f;
// How the way on out of a panel is recognised, best first: after a level, the plain way on (no
// advert); on a bonus level, the free bonus weapon.
const std::vector<const char*> kMoveOnNames = {"NoThanks", "Retry", "Next", "Continue", "Close"};
const std::vector<const char*> kBonusNames = {"Get", "Claim", "NoThanks"};
const std::vector<const char*> kDeclineNames = {"NoThanks", "Close"};
// Seconds after taking the bonus weapon before declining it: the roulette runs 2 s and closes the
// panel 2.5 s later; a panel still open by then wants an advert that is not there.
constexpr double kBonusPatience = 6;

bool ActiveIn(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

glm::vec3 ColliderCentre(const GameObject& o) {
    if (const Collider* c = o.GetComponent<Collider>()) return o.transform().TransformPoint(c->center());
    return o.transform().position();
}

void CollectButtons(GameObject& o, std::vector<Button*>& out) {
    if (!o.activeInHierarchy()) return;
    if (Button* b = o.GetComponent<Button>()) out.push_back(b);
    for (Transform* c : o.transform().children()) CollectButtons(c->gameObject(), out);
}
} // namespace

Autoplayer::Autoplayer(World& world, double seconds, int levels) : world_(world), seconds_(seconds), levels_(levels) {}

double Autoplayer::Now() const { return world_.time().time; }

std::string Autoplayer::Line(const LevelResult& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "level %d %s %.1f s %d knives", r.level, r.won ? "won" : "lost", r.time, r.knives);
    return buf;
}

nlohmann::json Autoplayer::Report() const {
    nlohmann::json levels = nlohmann::json::array();
    int won = 0;
    for (const LevelResult& r : results_) {
        won += r.won ? 1 : 0;
        levels.push_back({{"level", r.level},
                          {"result", r.won ? "won" : "lost"},
                          {"time", std::round(r.time * 10) / 10},
                          {"knives", r.knives}});
    }
    return {{"won", won}, {"lost", static_cast<int>(results_.size()) - won}, {"levels", levels}};
}

void Autoplayer::Tap(glm::vec2 screen) {
    world_.input().Press(screen);
    tapPoint_ = screen;
    releasePending_ = true;
}

bool Autoplayer::Step() {
    if (releasePending_) {
        world_.input().Release(tapPoint_);
        releasePending_ = false;
        return true;
    }
    if (finished_) return false;
    if (startTime_ < 0) startTime_ = Now();
    if (Now() - startTime_ >= seconds_) {
        finished_ = true;
        return false;
    }
    UIManager* ui = UIManager::Instance.Get();
    PlayerController* pc = world_.FindObjectOfType<PlayerController>();
    if (!ui || !pc) return true; // not in the play scene (yet)

    bool won = ActiveIn(ui->winPanel), lost = ActiveIn(ui->losePanel);
    if (inLevel_ && (won || lost)) {
        EndLevel(won);
        if (levels_ > 0 && static_cast<int>(results_.size()) >= levels_) {
            finished_ = true;
            return false;
        }
    }
    if (won || lost) {
        if (Now() >= nextClick_ && ClickIn(won ? ui->winPanel.Get() : ui->losePanel.Get(), kMoveOnNames)) nextClick_ = Now() + kClickGap;
        return true;
    }
    if (!inLevel_) {
        if (Now() >= nextClick_ && StartLevel(*pc)) nextClick_ = Now() + kClickGap;
        return true;
    }
    if (Now() >= nextThrow_ && Throw(*pc)) ++current_.knives;
    return true;
}

void Autoplayer::EndLevel(bool won) {
    inLevel_ = false;
    current_.won = won;
    current_.time = Now() - levelStart_;
    results_.push_back(current_);
    Log::Info("autoplayer: " + Line(current_));
    if (onLevelEnd) onLevelEnd(current_);
}

bool Autoplayer::ClickIn(GameObject* panel, const std::vector<const char*>& names) {
    if (!panel) return false;
    std::vector<Button*> buttons;
    CollectButtons(*panel, buttons);
    Button* pick = nullptr;
    for (const char* name : names) {
        for (Button* b : buttons)
            if (b->gameObject().name().find(name) != std::string::npos && ProbeWidget(world_, b->gameObject()).interactable) {
                pick = b;
                break;
            }
        if (pick) break;
    }
    for (Button* b : buttons)
        if (!pick && ProbeWidget(world_, b->gameObject()).interactable) pick = b;
    if (!pick) return false;
    Tap(ProbeWidget(world_, pick->gameObject()).centre);
    return true;
}

bool Autoplayer::StartLevel(PlayerController& pc) {
    UIManager* ui = UIManager::Instance.Get();
    GameObject* tap = ui->tapToPlayBtn.Get();
    if (&pc != scenePlayer_.Get()) {
        // A fresh load of the play scene: look before tapping, as a player would.
        scenePlayer_ = &pc;
        sceneSeenAt_ = Now();
        promptTappedAt_ = -1;
        bonusTappedAt_ = -1;
    }
    if (promptTappedAt_ >= 0 && tap && !tap->activeInHierarchy()) {
        // The prompt took the tap: the level is on.
        inLevel_ = true;
        current_ = LevelResult{};
        current_.level = PrefManager::GetLevel();
        levelStart_ = promptTappedAt_;
        nextThrow_ = Now();
        return false;
    }
    if (!tap || !tap->activeInHierarchy() || Now() - sceneSeenAt_ < kLookBeforeTapping) return false;
    WidgetProbe probe = ProbeWidget(world_, *tap);
    if (!probe.interactable) {
        // Something covers the prompt: the bonus weapon roulette. Take the weapon once; decline it
        // if the panel is still up long after.
        if (bonusTappedAt_ < 0) {
            if (!ClickIn(ui->Bonus_Weapon_Panel.Get(), kBonusNames)) return false;
            bonusTappedAt_ = Now();
            return true;
        }
        return Now() - bonusTappedAt_ > kBonusPatience && ClickIn(ui->Bonus_Weapon_Panel.Get(), kDeclineNames);
    }
    Tap(probe.centre);
    promptTappedAt_ = Now();
    return true;
}

bool Autoplayer::Throw(PlayerController& pc) {
    // One throw at a time: a second tap before the release would only retarget the first knife.
    if (Animator* a = pc.gameObject().GetComponent<Animator>(); a && a->GetBool("Throw")) return false;
    buttons_.clear();
    const std::vector<GameObject*>& roots = world_.sceneRoots();
    for (Button* b : world_.FindObjectsOfType<Button>()) {
        // The loaded scene's buttons, the first of each object.
        if (b->gameObject().GetComponent<Button>() != b) continue;
        if (std::find(roots.begin(), roots.end(), &b->transform().root()->gameObject()) == roots.end()) continue;
        if (WidgetProbe p = ProbeWidget(world_, b->gameObject()); p.visible && p.interactable)
            buttons_.emplace_back(p.screenRect.min, p.screenRect.min + p.screenRect.size);
    }

    std::vector<EnemyController*> enemies = EnemiesOfTheStop(pc);
    Aim aim;
    if (!AimAtBullet(aim) && !AimAtBarrel(enemies, aim) && !AimAtEnemy(enemies, aim) && !(enemies.empty() && AimAtLock(aim)))
        return false;
    Tap(aim.screen);
    nextThrow_ = Now() + kThrowGap;
    return true;
}

std::vector<EnemyController*> Autoplayer::EnemiesOfTheStop(const PlayerController& pc) const {
    std::vector<EnemyController*> out;
    for (EnemyCountChecker* g : world_.FindObjectsOfType<EnemyCountChecker>()) {
        if (g->SetNum != pc.StoppedTrigger) continue;
        for (const Ref<GameObject>& o : g->Enemies)
            if (EnemyController* e = o ? o->GetComponent<EnemyController>() : nullptr; e && e->totalHealth > 0 && o->activeInHierarchy())
                out.push_back(e);
    }
    return out;
}

bool Autoplayer::Probe(const glm::vec3& point, glm::vec2& screen, GameObject*& hit) const {
    Camera* cam = Camera::main(world_);
    if (!cam) return false;
    glm::vec3 s = cam->WorldToScreenPoint(point);
    float w = static_cast<float>(world_.screenWidth()), h = static_cast<float>(world_.screenHeight());
    if (s.z <= 0 || s.x < 2 || s.y < 2 || s.x > w - 2 || s.y > h - 2) return false;
    screen = {s.x, s.y};
    for (const auto& [lo, hi] : buttons_)
        if (screen.x >= lo.x && screen.y >= lo.y && screen.x <= hi.x && screen.y <= hi.y) return false;
    Ray ray = cam->ScreenPointToRay(screen);
    RaycastHit h1;
    if (!Physics::Raycast(world_, ray.origin, ray.direction, h1, Physics::kInfinity, RayCaster::kTapLayers)) return false;
    hit = h1.object;
    return true;
}

bool Autoplayer::IsCivilian(const GameObject& o) {
    return o.CompareTag("Refugee") || o.GetComponentInParent<RefugeeController>() || o.GetComponent<CivilianType>();
}

bool Autoplayer::KnifeFlyingAt(const GameObject& target) const {
    for (MoveToObject* k : world_.FindObjectsOfType<MoveToObject>())
        if (k->Throw && k->target.Get() == &target) return true;
    return false;
}

float Autoplayer::DamageOnTheWay(const EnemyController& e) const {
    float damage = 0;
    for (MoveToObject* k : world_.FindObjectsOfType<MoveToObject>()) {
        GameObject* t = k->Throw ? k->target.Get() : nullptr;
        if (!t || t->GetComponentInParent<EnemyController>() != &e) continue;
        damage += t->CompareTag("Head") ? e.healthReduceOnHeadHit : e.healthReduceOnBodyHit;
    }
    for (MoveBullet* b : world_.FindObjectsOfType<MoveBullet>())
        if (b->BulletReversed && b->revTarget && b->revTarget->GetComponentInParent<EnemyController>() == &e) damage += e.totalHealth;
    return damage;
}

bool Autoplayer::AimAtBullet(Aim& best) {
    Camera* cam = Camera::main(world_);
    if (!cam) return false;
    float nearest = 1e9f;
    for (MoveBullet* b : world_.FindObjectsOfType<MoveBullet>()) {
        if (!b->move || b->BulletReversed || KnifeFlyingAt(b->gameObject())) continue;
        glm::vec2 screen;
        GameObject* hit = nullptr;
        if (!Probe(ColliderCentre(b->gameObject()), screen, hit) || hit != &b->gameObject()) continue;
        float d = glm::distance(b->transform().position(), cam->transform().position());
        if (d < nearest) {
            nearest = d;
            best = {screen, &b->gameObject(), 1};
        }
    }
    return best.target != nullptr;
}

bool Autoplayer::AimAtBarrel(const std::vector<EnemyController*>& enemies, Aim& best) {
    if (static_cast<int>(enemies.size()) < kBarrelWorth) return false;
    std::vector<GameObject*> barrels;
    for (Collider* c : world_.FindObjectsOfType<Collider>())
        if (GameObject& o = c->gameObject(); o.CompareTag("Explosive") && o.GetComponent<Collider>() == c && c->enabled())
            barrels.push_back(&o);
    for (GameObject* barrel : barrels) {
        int caught = 0;
        for (EnemyController* e : enemies)
            if (glm::distance(e->transform().position(), barrel->transform().position()) < kBarrelReach) ++caught;
        glm::vec2 screen;
        GameObject* hit = nullptr;
        if (caught >= kBarrelWorth && !KnifeFlyingAt(*barrel) && Probe(ColliderCentre(*barrel), screen, hit) && hit == barrel) {
            best = {screen, barrel, caught};
            return true;
        }
    }
    return false;
}

bool Autoplayer::AimAtEnemy(const std::vector<EnemyController*>& enemies, Aim& best) {
    PlayerController* pc = world_.FindObjectOfType<PlayerController>();
    glm::vec3 player = pc ? pc->transform().position() : glm::vec3(0);
    // The closest threat first: walkers closing in before shooters who stay put.
    std::vector<EnemyController*> order = enemies;
    std::stable_sort(order.begin(), order.end(), [&](EnemyController* a, EnemyController* b) {
        if (a->IdleEnemy != b->IdleEnemy) return !a->IdleEnemy;
        return glm::distance(a->transform().position(), player) < glm::distance(b->transform().position(), player);
    });
    for (EnemyController* e : order) {
        if (DamageOnTheWay(*e) >= e->totalHealth) continue;
        // Head (ragdoll body 9), chest (10), hips (0), then the limbs.
        std::vector<GameObject*> parts;
        for (size_t i : {size_t(9), size_t(10), size_t(0)})
            if (i < e->ragdolls.size() && e->ragdolls[i]) parts.push_back(&e->ragdolls[i]->gameObject());
        for (const Ref<Rigidbody>& r : e->ragdolls)
            if (r && std::find(parts.begin(), parts.end(), &r->gameObject()) == parts.end()) parts.push_back(&r->gameObject());
        for (GameObject* part : parts) {
            glm::vec2 screen;
            GameObject* hit = nullptr;
            if (!Probe(ColliderCentre(*part), screen, hit) || IsCivilian(*hit)) continue;
            EnemyController* owner = hit->GetComponentInParent<EnemyController>();
            bool cover = hit->CompareTag("Shield") || hit->CompareTag("Box");
            bool living = owner && owner->totalHealth > 0 && std::find(enemies.begin(), enemies.end(), owner) != enemies.end();
            if (!cover && !living) continue;
            best = {screen, hit, 1};
            return true;
        }
    }
    return false;
}

bool Autoplayer::AimAtLock(Aim& best) {
    CageManager* cage = CageManager::instance.Get();
    BoxCollider* lock = cage ? cage->Lockcol.Get() : nullptr;
    if (!lock || !lock->enabled() || !lock->gameObject().activeInHierarchy() || KnifeFlyingAt(lock->gameObject())) return false;
    if (cage->lockhandle && cage->lockhandle->isPlaying()) return false;
    glm::vec2 screen;
    GameObject* hit = nullptr;
    if (!Probe(ColliderCentre(lock->gameObject()), screen, hit) || hit != &lock->gameObject()) return false;
    best = {screen, hit, 1};
    return true;
}

std::function<bool()> Autoplayer::MakeBot(World& world, double seconds, int levels) {
    auto bot = std::make_shared<Autoplayer>(world, seconds, levels);
    bot->onLevelEnd = [](const LevelResult& r) { std::cout << Line(r) << std::endl; };
    return [bot] { return bot->Step(); };
}

nlohmann::json Autoplayer::RunStep(World& world, const std::function<void()>& frame, const nlohmann::json& value,
                                   std::string& error) {
    if (!value.is_object() || !value.contains("seconds") || !value["seconds"].is_number()) {
        error = "expected {\"seconds\": N} with an optional \"levels\": N";
        return nullptr;
    }
    if (value.contains("levels") && !value["levels"].is_number_integer()) {
        error = "\"levels\" must be a whole number";
        return nullptr;
    }
    Autoplayer bot(world, value["seconds"].get<double>(), value.value("levels", 0));
    while (bot.Step()) frame();
    return bot.Report();
}

} // namespace br
