/*
 * Plays a session of the game by tapping, with one Step before each frame. A Step first sends the
 * release owed for the last press, then checks the time limit and the win and lose panels, then
 * lets the panel walker act, and only after that starts a level or throws. For the expert, the
 * AimAt methods pick a target in the world, Probe turns it into a screen point and finds what lies
 * under it, and Tap presses there. The person style replaces only the throwing. MakeBot and
 * RunStep drive the same Step, one as a callback and one in a loop of its own.
 */
#include "player/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <iostream>
#include <memory>

#include "core/GameManager.h"
#include "core/PrefManager.h"
#include "opponents/CageManager.h"
#include "opponents/CivilianType.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/MoveBullet.h"
#include "opponents/RefugeeController.h"
#include "platform/anim/Animator.h"
#include "platform/app/AppHooks.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/WidgetQueries.h"
#include "player/MoveToObject.h"
#include "player/PanelWalker.h"
#include "player/PersonPlayer.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"
#include "ui/UIManager.h"

namespace br {

namespace {
// A good player's pace: a new throw once the last one has left the hand, and not in a frenzy.
constexpr double kThrowGap = 0.12;
// Game seconds between a tap on the start prompt and the next look at it, so that a prompt on its
// way out is not tapped twice.
constexpr double kClickGap = 0.6;
// Seconds a freshly loaded level is looked at before the first tap.
constexpr double kLookBeforeTapping = 0.5;
// A barrel is worth a knife when it takes this many enemies of the stop.
constexpr int kBarrelWorth = 2;
// Enemies this close to a barrel are caught by its blast (the blast centres on the knife, which
// stops 1.3 short of the barrel, and reaches 7).
constexpr float kBarrelReach = 5.5f;

bool ActiveIn(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Aims at the collider's centre, because an object's origin can lie outside its shape, where a ray
// would miss it. Without a collider the position has to do.
glm::vec3 ColliderCentre(const GameObject& o) {
    if (const Collider* c = o.GetComponent<Collider>()) return o.transform().TransformPoint(c->center());
    return o.transform().position();
}

void CollectButtons(GameObject& o, std::vector<Button*>& out) {
    if (!o.activeInHierarchy()) return;
    if (Button* b = o.GetComponent<Button>()) out.push_back(b);
    for (Transform* c : o.transform().children())
        CollectButtons(c->gameObject(), out);
}
} // namespace

Autoplayer::Autoplayer(World& world, double seconds, int levels)
    : Autoplayer(world, Options{seconds, levels, Style::Expert, true, 1}) {}

Autoplayer::Autoplayer(World& world, const Options& options)
    : world_(world), seconds_(options.seconds), levels_(options.levels) {
    // The panel walker and the person press through Tap too, so Step sends their releases as well.
    // The callbacks hold this pointer and are valid only while the autoplayer lives.
    auto tap = [this](glm::vec2 p) { Tap(p); };
    panels_ = std::make_unique<PanelWalker>(world, options.consents, tap);
    if (options.style == Style::Person)
        person_ = std::make_unique<PersonPlayer>(world, options.seed, tap,
                                                 [this](glm::vec2 p) { return OverButton(p); });
}

// Defined here because the unique_ptr members need the complete PanelWalker and PersonPlayer types
// to delete them, and the header only declares those.
Autoplayer::~Autoplayer() = default;

// An unknown name leaves style as it was.
bool Autoplayer::ParseStyle(const std::string& name, Style& style) {
    if (name.empty() || name == "expert")
        style = Style::Expert;
    else if (name == "person")
        style = Style::Person;
    else
        return false;
    return true;
}

double Autoplayer::Now() const {
    return world_.time().time;
}

std::string Autoplayer::Line(const LevelResult& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "level %d %s %.1f s %d knives", r.level, r.won ? "won" : "lost", r.time,
                  r.knives);
    return buf;
}

nlohmann::json Autoplayer::Report() const {
    nlohmann::json levels = nlohmann::json::array();
    int won = 0;
    for (const LevelResult& r : results_) {
        won += r.won ? 1 : 0;
        // The time is rounded to tenths: 41.23 becomes 412.3, then 412, and is reported as 41.2.
        nlohmann::json entry = {{"level", r.level},
                                {"result", r.won ? "won" : "lost"},
                                {"time", std::round(r.time * 10) / 10},
                                {"knives", r.knives}};
        // Only the person style fills throws, so the expert's entries have no such key.
        if (!r.throws.is_null()) entry["throws"] = r.throws;
        levels.push_back(entry);
    }
    return {{"won", won}, {"lost", static_cast<int>(results_.size()) - won}, {"levels", levels}};
}

// Sends the press alone and notes the point for the release in the next Step. There is room for
// one pending release, so a second Tap before that Step would overwrite the point of the first.
void Autoplayer::Tap(glm::vec2 screen) {
    world_.input().Press(screen);
    tapPoint_ = screen;
    releasePending_ = true;
}

// Looks only at this run's results. With 10 level contents last is 9, so a win at stored level 9
// or 12 counts and a win at 8 does not. Without a manager or any content it is false, and a run
// with no level count then ends by time.
bool Autoplayer::AllLevelsWon() const {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || gm->levelPrefebs.empty()) return false;
    int last = static_cast<int>(gm->levelPrefebs.size()) - 1;
    // Stored levels past the last content play the contents again: winning any of them ends it too.
    return std::any_of(results_.begin(), results_.end(),
                       [&](const LevelResult& r) { return r.won && r.level >= last; });
}

bool Autoplayer::Step() {
    // The release comes before the finished and time checks, so the run cannot end with the
    // pointer still held down. It takes the whole Step, which keeps a new press out of the same
    // frame.
    if (releasePending_) {
        world_.input().Release(tapPoint_);
        releasePending_ = false;
        return true;
    }
    if (finished_) return false;
    // A negative start means not started: the time limit counts from the first Step, not from
    // construction.
    if (startTime_ < 0) startTime_ = Now();
    if (Now() - startTime_ >= seconds_) {
        finished_ = true;
        return false;
    }
    UIManager* ui = UIManager::Instance.Get();
    PlayerController* pc = world_.FindObjectOfType<PlayerController>();
    bool won = ui && ActiveIn(ui->winPanel), lost = ui && ActiveIn(ui->losePanel);
    // The result is read before the panel walker gets its turn, since the walker may tap the panel
    // away. EndLevel clears inLevel_, so a panel that stays open for many frames is counted once.
    // If both panels were open, the level would count as won.
    if (inLevel_ && pc && (won || lost)) {
        EndLevel(won);
        // With a level count, lost levels use it up as well as won ones. Without one, only a win
        // at the last level ends the run early.
        bool done = levels_ > 0 ? static_cast<int>(results_.size()) >= levels_ : AllLevelsWon();
        if (done) {
            if (levels_ <= 0) Log::Info("autoplayer: every level won");
            finished_ = true;
            return false;
        }
    }
    // The consent form, adverts and panels come first, in and out of the play scene.
    if (panels_->Step()) return true;
    if (!ui || !pc) return true; // not in the play scene (yet)
    if (!inLevel_) {
        // The gap starts only when StartLevel has really tapped. While it returns false it is
        // asked again on the next frame.
        if (Now() >= nextClick_ && StartLevel(*pc)) nextClick_ = Now() + kClickGap;
        return true;
    }
    // The person keeps its own rhythm and gets called every time, so nextThrow_ paces the expert
    // alone.
    if (person_) {
        if (person_->Step(Now())) ++current_.knives;
    } else if (Now() >= nextThrow_ && Throw(*pc)) {
        ++current_.knives;
    }
    return true;
}

// Completes current_ and stores it before calling onLevelEnd, so a callback that reads results()
// already finds this level there.
void Autoplayer::EndLevel(bool won) {
    inLevel_ = false;
    current_.won = won;
    current_.time = Now() - levelStart_;
    if (person_) current_.throws = person_->throws();
    results_.push_back(current_);
    Log::Info("autoplayer: " + Line(current_));
    if (onLevelEnd) onLevelEnd(current_);
}

// Takes a level from scene load to play over several calls: note the new scene, wait, tap the
// prompt, then see that the prompt has gone. It returns true only for a call that tapped. A prompt
// still showing after the click gap is tapped again. The caller must have checked that the
// UIManager exists.
bool Autoplayer::StartLevel(PlayerController& pc) {
    UIManager* ui = UIManager::Instance.Get();
    GameObject* tap = ui->tapToPlayBtn.Get();
    if (&pc != scenePlayer_.Get()) {
        // A fresh load of the play scene: look before tapping, as a player would.
        scenePlayer_ = &pc;
        sceneSeenAt_ = Now();
        // A tap remembered from the previous scene would otherwise open the level here as soon as
        // the prompt was found inactive.
        promptTappedAt_ = -1;
    }
    if (promptTappedAt_ >= 0 && tap && !tap->activeInHierarchy()) {
        // The prompt took the tap: the level is on.
        inLevel_ = true;
        current_ = LevelResult{};
        current_.level = PrefManager::GetLevel();
        // The prompt's going is noticed up to a click gap late, so the clock is set back to the
        // tap: tapped at 10.0 and noticed at 10.6, the level began at 10.0.
        levelStart_ = promptTappedAt_;
        nextThrow_ = Now();
        if (person_) person_->StartLevel(Now());
        return false;
    }
    if (!tap || !tap->activeInHierarchy() || Now() - sceneSeenAt_ < kLookBeforeTapping) return false;
    WidgetProbe probe = ProbeWidget(world_, *tap);
    // A prompt that is covered or off screen is left alone and tried again next frame.
    if (!probe.visible || !probe.interactable) return false;
    Tap(probe.centre);
    promptTappedAt_ = Now();
    return true;
}

// Refills the rects that Probe and OverButton both test against. It is const because Probe is,
// which is why the list and its due flag are mutable.
void Autoplayer::CollectScreenButtons() const {
    buttonsDue_ = false;
    buttons_.clear();
    const std::vector<GameObject*>& roots = world_.sceneRoots();
    WidgetProber prober(world_); // nothing changes while the buttons are looked at
    for (Button* b : world_.FindObjectsOfType<Button>()) {
        // The loaded scene's buttons, the first of each object.
        if (b->gameObject().GetComponent<Button>() != b) continue;
        // Skips buttons whose topmost parent is not a root of the loaded scene.
        if (std::find(roots.begin(), roots.end(), &b->transform().root()->gameObject()) == roots.end())
            continue;
        if (WidgetProbe p = prober.Probe(b->gameObject()); p.visible && p.interactable)
            buttons_.emplace_back(p.screenRect.min, p.screenRect.min + p.screenRect.size);
    }
}

// Given to the person as its test for places to keep off. A strip of 2 pixels along each edge of
// the window counts as a button.
bool Autoplayer::OverButton(glm::vec2 screen) {
    float w = static_cast<float>(world_.screenWidth()), h = static_cast<float>(world_.screenHeight());
    if (screen.x < 2 || screen.y < 2 || screen.x > w - 2 || screen.y > h - 2) return true;
    // The buttons as they stood at the last look; they are looked up again at most a few times a second.
    if (buttonsLookedAt_ < 0 || Now() >= buttonsLookedAt_ + 0.25) {
        CollectScreenButtons();
        buttonsLookedAt_ = Now();
    }
    for (const auto& [lo, hi] : buttons_)
        if (screen.x >= lo.x && screen.y >= lo.y && screen.x <= hi.x && screen.y <= hi.y) return true;
    return false;
}

bool Autoplayer::Throw(PlayerController& pc) {
    // One throw at a time: a second tap before the release would only retarget the first knife.
    if (Animator* a = pc.gameObject().GetComponent<Animator>(); a && a->GetBool("Throw")) return false;
    // Marks the rects as out of date. The first Probe that gets past its screen check collects
    // them again, and the other aims of this throw reuse them.
    buttonsDue_ = true;

    std::vector<EnemyController*> enemies = EnemiesOfTheStop(pc);
    Aim aim;
    // The order is the priority, and the first aim that succeeds ends the search. The lock is
    // tried only when the stop has no living enemy left, not merely when none can be hit. With no
    // aim at all nextThrow_ stays put, so the next frame tries again.
    if (!AimAtBullet(aim) && !AimAtBarrel(enemies, aim) && !AimAtEnemy(enemies, aim) &&
        !(enemies.empty() && AimAtLock(aim)))
        return false;
    Tap(aim.screen);
    nextThrow_ = Now() + kThrowGap;
    return true;
}

// Gathers the enemies from the groups whose number matches the player's current stop, leaving out
// empty references, the dead and the inactive.
std::vector<EnemyController*> Autoplayer::EnemiesOfTheStop(const PlayerController& pc) const {
    std::vector<EnemyController*> out;
    for (EnemyCountChecker* g : world_.FindObjectsOfType<EnemyCountChecker>()) {
        if (g->SetNum != pc.StoppedTrigger) continue;
        for (const Ref<GameObject>& o : g->Enemies)
            if (EnemyController* e = o ? o->GetComponent<EnemyController>() : nullptr;
                e && e->totalHealth > 0 && o->activeInHierarchy())
                out.push_back(e);
    }
    return out;
}

// hit is written only on success, but screen may already be changed when this returns false, so
// callers must check the result before using either.
bool Autoplayer::Probe(const glm::vec3& point, glm::vec2& screen, GameObject*& hit) const {
    Camera* cam = Camera::main(world_);
    if (!cam) return false;
    glm::vec3 s = cam->WorldToScreenPoint(point);
    float w = static_cast<float>(world_.screenWidth()), h = static_cast<float>(world_.screenHeight());
    // A depth of 0 or less is behind the camera, where the projected x and y mean nothing.
    if (s.z <= 0 || s.x < 2 || s.y < 2 || s.x > w - 2 || s.y > h - 2) return false;
    screen = {s.x, s.y};
    if (buttonsDue_) CollectScreenButtons();
    for (const auto& [lo, hi] : buttons_)
        if (screen.x >= lo.x && screen.y >= lo.y && screen.x <= hi.x && screen.y <= hi.y) return false;
    // The ray goes back through the screen point with the layer mask from RayCaster, so it can end
    // on something in front of the point aimed at. Callers therefore compare hit with what they
    // wanted.
    Ray ray = cam->ScreenPointToRay(screen);
    RaycastHit h1;
    if (!Physics::Raycast(world_, ray.origin, ray.direction, h1, Physics::kInfinity, RayCaster::kTapLayers))
        return false;
    hit = h1.object;
    return true;
}

// One of the three signs is enough: the tag, a refugee controller found through the parents, or a
// civilian type on the object itself.
bool Autoplayer::IsCivilian(const GameObject& o) {
    return o.CompareTag("Refugee") || o.GetComponentInParent<RefugeeController>() ||
           o.GetComponent<CivilianType>();
}

// Keeps the expert from spending a second knife on a bullet, barrel or lock that already has one
// coming.
bool Autoplayer::KnifeFlyingAt(const GameObject& target) const {
    for (MoveToObject* k : world_.FindObjectsOfType<MoveToObject>())
        if (k->Throw && k->target.Get() == &target) return true;
    return false;
}

// Adds up what the knives in flight will take from this enemy. With health 100 and 40 per body
// hit, two knives make 80 and the enemy is still a target; a third makes 120 and AimAtEnemy passes
// on.
float Autoplayer::DamageOnTheWay(const EnemyController& e) const {
    float damage = 0;
    for (MoveToObject* k : world_.FindObjectsOfType<MoveToObject>()) {
        GameObject* t = k->Throw ? k->target.Get() : nullptr;
        if (!t || t->GetComponentInParent<EnemyController>() != &e) continue;
        damage += t->CompareTag("Head") ? e.healthReduceOnHeadHit : e.healthReduceOnBodyHit;
    }
    // A bullet knocked back at the enemy counts as its whole remaining health, so one is enough to
    // leave it alone.
    for (MoveBullet* b : world_.FindObjectsOfType<MoveBullet>())
        if (b->BulletReversed && b->revTarget && b->revTarget->GetComponentInParent<EnemyController>() == &e)
            damage += e.totalHealth;
    return damage;
}

// Picks the incoming bullet nearest the camera among those a tap would hit directly. Success is
// read from best.target, so best must come in without a target.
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

// Takes the first barrel in scene order that catches enough enemies and can be hit, not the one
// that catches the most. With enemies 3, 5 and 6 away from a barrel, two lie within 5.5, which is
// just enough.
bool Autoplayer::AimAtBarrel(const std::vector<EnemyController*>& enemies, Aim& best) {
    if (static_cast<int>(enemies.size()) < kBarrelWorth) return false;
    std::vector<GameObject*> barrels;
    // The live and active colliders of the scene, in scene order (what FindObjectsOfType gives),
    // looked at by tag first: most are not barrels.
    static const std::string kExplosive = "Explosive";
    for (Component* any : world_.ComponentsOfTypeInternal<Collider>()) {
        auto* c = ComponentAs<Collider>(any);
        GameObject& o = c->gameObject();
        // Comparing with the object's first collider lists a barrel with several colliders only
        // once.
        if (c->enabled() && o.CompareTag(kExplosive) && c->IsAlive() && o.IsAlive() &&
            o.activeInHierarchy() && o.GetComponent<Collider>() == c)
            barrels.push_back(&o);
    }
    for (GameObject* barrel : barrels) {
        int caught = 0;
        for (EnemyController* e : enemies)
            if (glm::distance(e->transform().position(), barrel->transform().position()) < kBarrelReach)
                ++caught;
        glm::vec2 screen;
        GameObject* hit = nullptr;
        if (caught >= kBarrelWorth && !KnifeFlyingAt(*barrel) &&
            Probe(ColliderCentre(*barrel), screen, hit) && hit == barrel) {
            best = {screen, barrel, caught};
            return true;
        }
    }
    return false;
}

// Goes through the enemies by threat and through each one's body parts by preference, and takes
// the first part whose screen point gives an acceptable hit.
bool Autoplayer::AimAtEnemy(const std::vector<EnemyController*>& enemies, Aim& best) {
    PlayerController* pc = world_.FindObjectOfType<PlayerController>();
    glm::vec3 player = pc ? pc->transform().position() : glm::vec3(0);
    // The closest threat first: walkers closing in before shooters who stay put.
    std::vector<EnemyController*> order = enemies;
    std::stable_sort(order.begin(), order.end(), [&](EnemyController* a, EnemyController* b) {
        if (a->IdleEnemy != b->IdleEnemy) return !a->IdleEnemy;
        return glm::distance(a->transform().position(), player) <
               glm::distance(b->transform().position(), player);
    });
    for (EnemyController* e : order) {
        // Enemies that the knives and bullets already in flight will finish are passed over, which
        // frees the next throw for another.
        if (DamageOnTheWay(*e) >= e->totalHealth) continue;
        // Head (ragdoll body 9), chest (10), hips (0), then the limbs.
        std::vector<GameObject*> parts;
        // A missing body is skipped, and the loop below adds the remaining ones without repeating
        // these three.
        for (size_t i : {size_t(9), size_t(10), size_t(0)})
            if (i < e->ragdolls.size() && e->ragdolls[i]) parts.push_back(&e->ragdolls[i]->gameObject());
        for (const Ref<Rigidbody>& r : e->ragdolls)
            if (r && std::find(parts.begin(), parts.end(), &r->gameObject()) == parts.end())
                parts.push_back(&r->gameObject());
        for (GameObject* part : parts) {
            glm::vec2 screen;
            GameObject* hit = nullptr;
            if (!Probe(ColliderCentre(*part), screen, hit) || IsCivilian(*hit)) continue;
            EnemyController* owner = hit->GetComponentInParent<EnemyController>();
            // What the ray meets need not be the part aimed at. A shield or box in the way is
            // accepted, as is another living enemy of this stop. A civilian, a dead enemy or plain
            // scenery sends the search on to the next part.
            bool cover = hit->CompareTag("Shield") || hit->CompareTag("Box");
            bool living = owner && owner->totalHealth > 0 &&
                          std::find(enemies.begin(), enemies.end(), owner) != enemies.end();
            if (!cover && !living) continue;
            best = {screen, hit, 1};
            return true;
        }
    }
    return false;
}

// Needs the lock's collider enabled and active, no knife on its way to it and the handle's
// animation not playing. The ray must meet the lock itself, so anything in front of it puts off
// the throw.
bool Autoplayer::AimAtLock(Aim& best) {
    CageManager* cage = CageManager::instance.Get();
    BoxCollider* lock = cage ? cage->Lockcol.Get() : nullptr;
    if (!lock || !lock->enabled() || !lock->gameObject().activeInHierarchy() ||
        KnifeFlyingAt(lock->gameObject()))
        return false;
    if (cage->lockhandle && cage->lockhandle->isPlaying()) return false;
    glm::vec2 screen;
    GameObject* hit = nullptr;
    if (!Probe(ColliderCentre(lock->gameObject()), screen, hit) || hit != &lock->gameObject()) return false;
    best = {screen, hit, 1};
    return true;
}

std::function<bool()> Autoplayer::MakeBot(World& world, const BotRequest& request) {
    Options o;
    o.seconds = request.seconds;
    o.levels = request.levels;
    o.consents = request.consents;
    o.seed = request.seed;
    ParseStyle(request.style, o.style); // the command line accepts only the known names
    // The returned callback shares ownership, so the bot lives as long as some copy of the
    // callback does. The world is held by reference and must outlive them.
    auto bot = std::make_shared<Autoplayer>(world, o);
    bot->onLevelEnd = [](const LevelResult& r) { std::cout << Line(r) << std::endl; };
    return [bot] {
        if (bot->Step()) return true;
        if (bot->AllLevelsWon()) std::cout << "every level won" << std::endl;
        return false;
    };
}

nlohmann::json Autoplayer::RunStep(World& world, const std::function<void()>& frame,
                                   const nlohmann::json& value, uint32_t seed, std::string& error) {
    // The key is checked before it is read, because indexing a const JSON object with a missing
    // key is undefined. Errors return null with the reason in error, before anything is played.
    if (!value.is_object() || !value.contains("seconds") || !value["seconds"].is_number()) {
        error = "expected {\"seconds\": N} with optional \"levels\": N, \"style\" and \"consent\"";
        return nullptr;
    }
    if (value.contains("levels") && !value["levels"].is_number_integer()) {
        error = "\"levels\" must be a whole number";
        return nullptr;
    }
    Options o;
    o.seconds = value["seconds"].get<double>();
    // A missing count gives 0, which plays until the last level is won. A negative one does the
    // same, as Step only tests for above 0.
    o.levels = value.value("levels", 0);
    o.seed = seed;
    // The type test comes first because get would throw on a value that is not a string.
    if (value.contains("style") &&
        (!value["style"].is_string() || !ParseStyle(value["style"].get<std::string>(), o.style))) {
        error = "\"style\" must be \"expert\" or \"person\"";
        return nullptr;
    }
    if (value.contains("consent")) {
        if (!value["consent"].is_boolean()) {
            error = "\"consent\" must be true or false";
            return nullptr;
        }
        o.consents = value["consent"].get<bool>();
    }
    Autoplayer bot(world, o);
    // Step runs before the frame so that the frame sees its press or release. When Step returns
    // false no further frame is run.
    while (bot.Step())
        frame();
    return bot.Report();
}

} // namespace br
