#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"

namespace br {

class EnemyController;
class GameObject;
class PanelWalker;
class PersonPlayer;
class PlayerController;
class World;
struct BotRequest;

// Plays the game through the real input path only: every action is a screen tap (a press, then a
// release one frame later) that the interface or the tap targeting turns into a click or a throw.
// Between fights both styles move through the consent form, test adverts and every panel the same
// way (PanelWalker). In a fight:
// - the expert (the default) plays as a sure player would: it knocks back incoming bullets, kills
//   the enemies of the stop the player stands at (a barrel when it takes two or more of them),
//   one throw at a time, by head shots where it can, and throws at the lock once the cage stop is
//   reached. It reads the scene (health, groups) to decide where to tap;
// - the person (PersonPlayer) taps at a person's rhythm and aim and sees only the screen.
// Neither taps where a civilian is the first thing under the finger. A level ends for it when the
// win or the lose panel opens.
class Autoplayer {
public:
    enum class Style { Expert, Person };
    struct Options {
        double seconds = 1e9; // game time it may play
        int levels = 0;       // levels to play; 0: until every level of the game has been won once
        Style style = Style::Expert;
        bool consents = true; // its answer to the consent form
        uint32_t seed = 1;    // the person's rhythm and aim
    };

    struct LevelResult {
        int level = 0; // stored level index it was played at
        bool won = false;
        double time = 0;       // game seconds from the first tap
        int knives = 0;        // throws it tapped
        nlohmann::json throws; // the person's throws by what they hit (empty for the expert)
    };

    // Plays for at most `seconds` of game time; with `levels` above 0 it stops once that many
    // levels have ended.
    Autoplayer(World& world, double seconds, int levels);
    Autoplayer(World& world, const Options& options);
    ~Autoplayer();
    // "expert" or "person" (empty: the default); false for any other name.
    static bool ParseStyle(const std::string& name, Style& style);

    // Call before every frame; false once it is done (time or levels used up).
    bool Step();
    const std::vector<LevelResult>& results() const { return results_; }
    // {"won": n, "lost": n, "levels": [{"level", "result", "time", "knives"}, ...]}
    nlohmann::json Report() const;
    // Called as each level ends (the --bot run prints one line per level from it).
    std::function<void(const LevelResult&)> onLevelEnd;
    // "level 0 won 41.2 s 9 knives"
    static std::string Line(const LevelResult& r);

    // The application's --bot hook: the autoplayer as a before-frame callback, printing a line per
    // level and a last line once every level has been won.
    static std::function<bool()> MakeBot(World& world, const BotRequest& request);
    // The scenario step {"bot": {"seconds": 60, "levels": 1, "style": "person", "consent": true}}:
    // plays, running one frame at a time through `frame`, and returns the report; sets `error` on
    // a malformed step. `seed` is the run's.
    static nlohmann::json RunStep(World& world, const std::function<void()>& frame,
                                  const nlohmann::json& value, uint32_t seed, std::string& error);

private:
    struct Aim {
        glm::vec2 screen{0};
        GameObject* target = nullptr;
        int score = -1;
    };

    void Tap(glm::vec2 screen);
    void EndLevel(bool won);
    bool StartLevel(PlayerController& pc);
    // The last level of the game (or a stored level past it) has been won: a run that plays
    // every level is then over.
    bool AllLevelsWon() const;
    // A button or the screen's edge is at that screen point.
    bool OverButton(glm::vec2 screen);
    void CollectScreenButtons() const;
    bool Throw(PlayerController& pc);
    bool AimAtBullet(Aim& best);
    bool AimAtBarrel(const std::vector<EnemyController*>& enemies, Aim& best);
    bool AimAtEnemy(const std::vector<EnemyController*>& enemies, Aim& best);
    bool AimAtLock(Aim& best);
    // The screen point of a world point and the first collider under it; false when off screen,
    // over a button, or nothing is hit. `hit` receives the hit object.
    bool Probe(const glm::vec3& point, glm::vec2& screen, GameObject*& hit) const;
    static bool IsCivilian(const GameObject& o);
    std::vector<EnemyController*> EnemiesOfTheStop(const PlayerController& pc) const;
    float DamageOnTheWay(const EnemyController& e) const;
    bool KnifeFlyingAt(const GameObject& target) const;
    double Now() const;

    World& world_;
    double seconds_;
    int levels_;
    std::unique_ptr<PanelWalker> panels_;
    std::unique_ptr<PersonPlayer> person_;
    double startTime_ = -1;
    bool finished_ = false;
    bool releasePending_ = false;
    glm::vec2 tapPoint_{0};
    bool inLevel_ = false;
    LevelResult current_;
    double levelStart_ = 0;
    double nextThrow_ = 0;
    double nextClick_ = 0;
    std::vector<LevelResult> results_;
    Ref<PlayerController> scenePlayer_; // tells a fresh load of the play scene
    double sceneSeenAt_ = 0;
    double promptTappedAt_ = -1;
    // Screen rects to keep clear of. A throw looks at them when its first aim needs them (most
    // frames no aim does): nothing on screen changes between the throw's start and its aims.
    mutable std::vector<std::pair<glm::vec2, glm::vec2>> buttons_;
    mutable bool buttonsDue_ = false;
    double buttonsLookedAt_ = -1;
};

} // namespace br
