#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"

namespace br {

class EnemyController;
class GameObject;
class PlayerController;
class World;

// Plays the game as a good player would, through the real input path only: every action is a
// screen tap (a press, then a release one frame later) that the interface or the tap targeting
// turns into a click or a throw. It starts the level, knocks back incoming bullets, kills the
// enemies of the stop the player stands at (a barrel when it takes two or more of them), never
// taps where a civilian is the first thing under the finger, throws at the lock once the cage
// stop is reached, and moves on through the win or lose panel. It reads the scene only to decide
// where to tap. A level ends for it when the win or the lose panel opens.
class Autoplayer {
public:
    struct LevelResult {
        int level = 0;    // stored level index it was played at
        bool won = false;
        double time = 0;  // game seconds from the first tap
        int knives = 0;   // throws it tapped
    };

    // Plays for at most `seconds` of game time; with `levels` above 0 it stops once that many
    // levels have ended.
    Autoplayer(World& world, double seconds, int levels);

    // Call before every frame; false once it is done (time or levels used up).
    bool Step();
    const std::vector<LevelResult>& results() const { return results_; }
    // {"won": n, "lost": n, "levels": [{"level", "result", "time", "knives"}, ...]}
    nlohmann::json Report() const;
    // Called as each level ends (the --bot run prints one line per level from it).
    std::function<void(const LevelResult&)> onLevelEnd;
    // "level 0 won 41.2 s 9 knives"
    static std::string Line(const LevelResult& r);

    // The application's --bot hook: the autoplayer as a before-frame callback, printing a line per level.
    static std::function<bool()> MakeBot(World& world, double seconds, int levels);
    // The scenario step {"bot": {"seconds": 60, "levels": 1}}: plays, running one frame at a time
    // through `frame`, and returns the report; sets `error` on a malformed step.
    static nlohmann::json RunStep(World& world, const std::function<void()>& frame, const nlohmann::json& value,
                                  std::string& error);

private:
    struct Aim {
        glm::vec2 screen{0};
        GameObject* target = nullptr;
        int score = -1;
    };

    void Tap(glm::vec2 screen);
    void EndLevel(bool won);
    // Taps the first button of the panel whose name holds one of `names` (in that order of
    // preference), else its first tappable button.
    bool ClickIn(GameObject* panel, const std::vector<const char*>& names);
    bool StartLevel(PlayerController& pc);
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
    double bonusTappedAt_ = -1;
    std::vector<std::pair<glm::vec2, glm::vec2>> buttons_; // screen rects to keep clear of
};

} // namespace br
