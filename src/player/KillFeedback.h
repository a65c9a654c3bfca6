#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class CameraPunch;
class ParticleSystem;
class PlayerController;
class SlowMotion;

// What makes a knife hit land: an impact flash and sparks on the struck surface, a paint splat
// on a kill, the "HEADSHOT" call-out on a head hit, a camera punch on every kill and the
// slow-motion moment on the finisher (the kill that leaves no enemy standing in the level). One
// per play scene; the newest instance keeps the slot. Callers skip it when it is absent, so the
// game plays the same without it, only flatter. Everything here is presentation: it changes no
// health, list or timing of the game (slow motion changes only the time scale).
class KillFeedback : public Component {
public:
    static inline Ref<KillFeedback> instance;

    // Effects moved to the struck point and emitted there (world-space particles, so several
    // hits in a row each keep their own).
    Ref<ParticleSystem> flash;
    Ref<ParticleSystem> sparks;
    Ref<ParticleSystem> splat;
    int flashCount = 1;
    int sparkCount = 14;
    int splatCount = 22;
    // The call-out widget shown on a head hit, and its wall seconds on screen.
    Ref<GameObject> headshotCallout;
    float calloutTime = 0.9f;
    Ref<CameraPunch> punch;
    Ref<SlowMotion> slowMotion;

    // Data: the fields above.
    static void Register(TypeBuilder<KillFeedback>& t);
    void Awake() override;
    void OnDestroy() override;
    // Animates the call-out on wall-clock time (it must not crawl in slow motion).
    void Update() override;

    // A knife struck `struck` (an enemy body part) from `from`: flash and sparks on its surface,
    // a splat if the hit killed, the call-out on the head.
    void Hit(const glm::vec3& from, GameObject& struck, bool head, bool killed);
    // An enemy was taken out of its group by any kill path: the camera punch.
    void Kill();
    // A knife left the hand; a knife struck nothing it could act on (the ground, a marker, an
    // untagged point). The win panel's stars read the counts, and the head hits that did damage.
    void Thrown() { ++thrown_; }
    void Missed() { ++missed_; }
    int thrown() const { return thrown_; }
    int missed() const { return missed_; }
    int headHits() const { return headHits_; }
    // A stop was cleared: the finisher's slow motion when no enemy of the level is left.
    void StopCleared(const PlayerController& pc);
    // Where a knife coming from `from` meets the surface of `struck` (its centre when the
    // surface cannot be found), and the surface's outward direction there.
    static glm::vec3 SurfacePoint(World& world, const glm::vec3& from, GameObject& struck, glm::vec3* normal);

private:
    void ShowCallout();
    static void EmitAt(const Ref<ParticleSystem>& fx, const glm::vec3& at, const glm::vec3& normal,
                       int count);

    float calloutElapsed_ = -1;
    int thrown_ = 0;
    int missed_ = 0;
    int headHits_ = 0;
};

} // namespace br
