#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace br {

template <class T> class TypeBuilder;

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };
std::span<const char* const> EnumNames(ParticleShape*);
enum class SimulationSpace { World, Local };
std::span<const char* const> EnumNames(SimulationSpace*);

// A number of particles let out at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

// Camera-facing particles: bursts and a steady rate, random lifetime, speed, size and spin, colour
// and size over their life, gravity and drag. Simulated on the CPU every frame in game time (also
// headless); drawn as soft sprites. Hemisphere and cone shapes spray along the object's up (+Y).
class ParticleSystem : public Renderer {
public:
    static void Register(TypeBuilder<ParticleSystem>& t);
    // The soft round sprite particles without a texture of their own are drawn with.
    static TexturePtr DefaultSprite(RenderAssets& assets);
    ParticleSystem();

    void OnEnable() override;

    float duration = 2; // one cycle, seconds
    bool looping = true;
    bool playOnAwake = true; // plays each time the object becomes active
    bool prewarm = false;    // a looping system starts as if it had run one cycle (falling snow)
    float startDelay = 0;
    glm::vec2 startLifetime{0.6f, 1.0f}; // random between the two, seconds
    glm::vec2 startSpeed{2, 4};          // metres per second
    glm::vec2 startSize{0.15f, 0.3f};    // metres across
    glm::vec2 startSpin{-180, 180};      // degrees per second
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};          // colour over life runs from start to end
    glm::vec2 sizeOverLifetime{1, 0.3f}; // size multiplier at birth and at death
    float gravityModifier = 0;           // times 9.81 m/s² downwards
    float drag = 0;                      // share of speed lost per second
    float rateOverTime = 10;             // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float shapeAngle = 25; // cone half angle, degrees
    glm::vec3 shapeBox{1, 1, 1};
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 500;
    int randomSeed = 1;
    TexturePtr texture; // null: a soft round sprite (DefaultSprite)

    // Starts (or restarts) the cycle from the beginning.
    void Play();
    // Stops emitting; live particles play out.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Lets out `count` particles now, whether playing or not.
    void Emit(int count);
    // Advances by `dt` seconds (the renderer calls this every frame).
    void Simulate(float dt);

    // Playing: between Play and Stop, or until a non-looping cycle ended and its particles died.
    bool isPlaying() const { return playing_; }
    // Emitting: playing and not past the end of a non-looping cycle.
    bool isEmitting() const { return emitting_; }
    // The live particles.
    int particleCount() const { return static_cast<int>(live_); }

    // One live particle; position and velocity in the simulation space.
    struct Particle {
        glm::vec3 position, velocity;
        float age, lifetime, size, rotation, spin;
        uint32_t movedTo = 0; // engine only: the first motion step not applied to it yet
    };
    // The live particles, oldest first.
    const std::vector<Particle>& particles() const {
        CatchUp();
        return particles_;
    }

    Bounds bounds() override;
    void CollectInternal(FrameBuilder& builder) override;
    void SimulateInternal(float dt) override { Simulate(dt); }

private:
    float Random01();
    float Between(glm::vec2 range) { return range.x + (range.y - range.x) * Random01(); }
    void EmitOne();
    // Lets the dead go and applies the motion steps not applied yet (see Simulate).
    void CatchUp() const;
    // Lets the dead go, keeping the order of the rest.
    void Compact() const;

    // A frame's motion: the particles age at once (their ages decide which live), but move only
    // when someone looks at them, step by step as they would have moved (headless, nobody does).
    struct MotionStep {
        float dt;
        glm::vec3 gravity;
        float keep;
    };
    // Particles at the end of their life stay in `particles_` (their age past their lifetime)
    // until the dead are as many as the living or someone looks: each step does not move the
    // rest down. `live_` counts the others.
    mutable std::vector<Particle> particles_;
    uint32_t live_ = 0;
    mutable std::vector<MotionStep> steps_; // steps_[i] is motion step firstStep_ + i
    mutable uint32_t firstStep_ = 0;
    bool playing_ = false, emitting_ = false;
    float cycleTime_ = 0, delayLeft_ = 0, rateCarry_ = 0;
    uint32_t rng_ = 1;
    TexturePtr softSprite_; // the default sprite, from the assets folder
    bool seeded_ = false;
};

} // namespace br
