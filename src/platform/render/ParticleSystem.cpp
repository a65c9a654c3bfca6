/*
 * Emits, ages and draws camera-facing particles. Simulate ages particles at once but only queues
 * each frame's motion; CatchUp replays the queue when bounds(), particles() or drawing needs
 * positions. Steps are numbered on one running count, which firstStep_ and each particle's movedTo
 * refer to, so steps that nobody needs can be dropped from the front. Simulate and EmitOne keep
 * live_ exact, while particles_ may hold dead entries until Compact runs.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/render/ColorSpace.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/ParticleSystemCodec.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/TextureCodec.h"

namespace br {

namespace {
// Same order as the enumerators: the list carries no values, so position alone ties a name to its
// enumerator.
constexpr const char* kShapeNames[] = {"Point", "Sphere", "Hemisphere", "Cone", "Box"};
constexpr const char* kSpaceNames[] = {"World", "Local"};
} // namespace

std::span<const char* const> EnumNames(ParticleShape*) {
    return kShapeNames;
}
std::span<const char* const> EnumNames(SimulationSpace*) {
    return kSpaceNames;
}

// `count` is required and must be an integer; a missing or non-numeric `time` becomes 0. On an
// error the burst is left as it was.
std::string FieldCodec<ParticleBurst>::Set(ParticleBurst& b, const nlohmann::json& j, RefResolver&) {
    if (!j.is_object() || !j.contains("count") || !j["count"].is_number_integer())
        return "expected a burst {\"time\": seconds, \"count\": particles}, got " + detail::DescribeJson(j);
    b.count = j["count"].get<int>();
    b.time = j.contains("time") && j["time"].is_number() ? j["time"].get<float>() : 0.0f;
    return {};
}

TexturePtr ParticleSystem::DefaultSprite(RenderAssets& assets) {
    std::string error;
    return assets.textures().Get(nlohmann::json{{"pattern", "circle"}, {"size", 64}}, error);
}

void ParticleSystem::Register(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("prewarm", &ParticleSystem::prewarm);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startSpin", &ParticleSystem::startSpin);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("drag", &ParticleSystem::drag);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeBox", &ParticleSystem::shapeBox);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Field("texture", &ParticleSystem::texture);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
    t.Method("Emit", &ParticleSystem::Emit);
}

ParticleSystem::ParticleSystem() {
    castShadows = false;
    SetMaterialName("Particle");
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

// Restarts the clock but keeps living particles and the random state, so a replay adds to what is
// still in the air and does not repeat the same pattern.
void ParticleSystem::Play() {
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    delayLeft_ = startDelay;
    // Bursts at time 0 go out at once, so a hit effect shows in the frame it is played.
    for (const ParticleBurst& b : bursts)
        if (b.time <= 0 && delayLeft_ <= 0) Emit(b.count);
    // Runs one cycle in steps of 1/30 s, about 60 of them for a duration of 2. A start delay is
    // used up by these steps as well.
    if (prewarm && looping)
        for (float t = 0; t < duration; t += 1 / 30.0f)
            Simulate(1 / 30.0f);
}

void ParticleSystem::Stop() {
    playing_ = emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    // Must fall to 0 together with the list, since Compact compares the two. Queued steps may
    // stay; the next Simulate drops them.
    live_ = 0;
}

void ParticleSystem::Compact() const {
    // Equal sizes mean there are no dead entries, so the scan is skipped. live_ needs no change
    // after the erase, because Simulate has already subtracted the dead.
    if (particles_.size() == live_) return;
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::CatchUp() const {
    Compact();
    // With firstStep_ at 10 and three steps queued, `next` is 13; a particle whose movedTo is 12
    // gets only steps_[2].
    const uint32_t next = firstStep_ + static_cast<uint32_t>(steps_.size());
    for (Particle& p : particles_) {
        for (uint32_t k = p.movedTo; k < next; ++k) {
            const MotionStep& m = steps_[k - firstStep_];
            // Velocity changes before position, and gravity is added before drag. Swapping either
            // order would change the paths.
            p.velocity = (p.velocity + m.gravity * m.dt) * m.keep;
            p.position += p.velocity * m.dt;
            p.rotation += p.spin * m.dt;
        }
        p.movedTo = next;
    }
    steps_.clear();
    firstStep_ = next;
}

float ParticleSystem::Random01() {
    // Seeding waits for the first draw, so a randomSeed set after construction still counts;
    // changing it later has no effect.
    if (!seeded_) {
        seeded_ = true;
        // The + 1 gives seed 0 the state 1, because xorshift can never leave state 0.
        rng_ = static_cast<uint32_t>(randomSeed) * 2654435761u + 1;
    }
    // xorshift32: cheap, and independent of the game's shared generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // 24 bits fit a float exactly, and dividing by the largest 24-bit value gives 0 to 1 with both
    // ends possible.
    return static_cast<float>(rng_ & 0xffffff) / 16777215.0f;
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is skipped, not postponed. Dead entries still in the list do not
    // count towards it.
    if (static_cast<int>(live_) >= maxParticles) return;
    glm::vec3 dir(0, 1, 0), pos(0);
    // An even height and an even angle give directions spread evenly over the unit sphere. These
    // two draws are made for every shape, so moving them would change the pattern a seed gives.
    float z = Random01() * 2 - 1, a = Random01() * glm::two_pi<float>();
    glm::vec3 sphere(std::sqrt(1 - z * z) * std::cos(a), z, std::sqrt(1 - z * z) * std::sin(a));
    switch (shape) {
    case ParticleShape::Point:
        dir = sphere;
        break;
    case ParticleShape::Sphere:
        dir = sphere;
        // The cube root spreads positions evenly through the volume: a draw of 0.5 lands at 0.79
        // of the radius, and half the volume lies inside that.
        pos = sphere * shapeRadius * std::cbrt(Random01());
        break;
    case ParticleShape::Hemisphere:
        dir = glm::vec3(sphere.x, std::abs(sphere.y), sphere.z);
        pos = dir * shapeRadius * std::cbrt(Random01());
        break;
    case ParticleShape::Cone: {
        float cosMax = std::cos(glm::radians(shapeAngle));
        // Drawing the cosine evenly between cosMax and 1 covers the cap evenly, without crowding
        // its axis. For 25 degrees cosMax is about 0.906.
        float c = 1 - Random01() * (1 - cosMax), s = std::sqrt(1 - c * c);
        float b = Random01() * glm::two_pi<float>();
        dir = glm::vec3(s * std::cos(b), c, s * std::sin(b));
        // The square root evens out the disc as the cube root does a ball. Reusing angle `b` makes
        // each particle lean outwards from where it starts.
        float r = shapeRadius * std::sqrt(Random01());
        pos = glm::vec3(std::cos(b) * r, 0, std::sin(b) * r);
        break;
    }
    case ParticleShape::Box:
        dir = glm::vec3(0, 1, 0);
        pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * shapeBox;
        break;
    }
    Particle p;
    p.velocity = dir * Between(startSpeed);
    p.position = pos;
    // World particles take the object's pose once, at birth, and then no longer follow it; local
    // ones are transformed when measured or drawn.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    p.age = 0;
    // The floor keeps age / lifetime in CollectInternal from dividing by zero.
    p.lifetime = std::max(0.01f, Between(startLifetime));
    p.size = Between(startSize);
    p.rotation = Random01() * 360;
    p.spin = Between(startSpin);
    p.movedTo = firstStep_ + static_cast<uint32_t>(steps_.size()); // moves from the next step on
    particles_.push_back(p);
    ++live_;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (live_ == 0 && !emitting_) {
        // Nothing to age, move or let out (a hit effect waiting to be played): the step passes
        // with no motion kept for anyone.
        particles_.clear();
        // Passes over the queued steps and this one, so the numbering runs on as if they had been
        // replayed.
        firstStep_ += static_cast<uint32_t>(steps_.size()) + 1;
        steps_.clear();
        playing_ = false;
        return;
    }
    // Age and move what is alive.
    glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
    // Taken now and stored with the step, since the object may have turned by the time CatchUp
    // replays it.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
    // Clamped so strong drag stops a particle instead of reversing it: drag 5 with dt 0.25 would
    // give -0.25.
    float keep = std::max(0.0f, 1 - drag * dt);
    // Every living particle ages; those at the end of their life go.
    uint32_t died = 0;
    for (Particle& p : particles_) {
        // An entry that died earlier has already been taken off live_ and must not be counted
        // twice.
        if (p.age >= p.lifetime) continue;
        p.age += dt;
        died += p.age >= p.lifetime;
    }
    live_ -= died;
    // Otherwise the dead are swept once they match the living and number at least 16: at 16 dead
    // with 10 alive, at 100 dead with 100 alive.
    if (live_ == 0)
        particles_.clear();
    else if (particles_.size() - live_ >= std::max<size_t>(live_, 16))
        Compact();
    // Queued before anything is emitted below, so new particles start with the following step.
    steps_.push_back({dt, gravity, keep});
    // The steps the oldest particle kept has had are not needed any more.
    uint32_t needed =
        live_ == 0 ? firstStep_ + static_cast<uint32_t>(steps_.size()) : particles_.front().movedTo;
    // New particles go to the end, so the front one has the lowest movedTo. Erasing waits until
    // half the queue is spent: of 10 steps, 5 used ones are dropped but 3 are left.
    if (needed - firstStep_ >= steps_.size() / 2) {
        steps_.erase(steps_.begin(), steps_.begin() + (needed - firstStep_));
        firstStep_ = needed;
    }

    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0) {
            delayLeft_ -= dt;
            if (delayLeft_ > 0) return;
            // The delay ended inside this step, and only the remainder counts: 0.05 s left with dt
            // 0.08 gives 0.03. Bursts at time 0, which Play held back, go out now.
            step = -delayLeft_;
            for (const ParticleBurst& b : bursts)
                if (b.time <= 0) Emit(b.count);
        }
        // The window excludes `before` and includes `after`, so neighbouring steps never fire a
        // burst twice. Time 0 falls outside it and is handled by Play, the end of the delay or the
        // wrap below.
        float before = cycleTime_, after = cycleTime_ + step;
        float d = std::max(duration, 0.01f);
        for (const ParticleBurst& b : bursts)
            if (b.time > before && b.time <= after) Emit(b.count);
        // The fraction carries over: a rate of 10 at 60 frames a second adds about 0.167 a step,
        // so one particle leaves roughly every sixth frame.
        rateCarry_ += rateOverTime * step;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ = after;
        if (cycleTime_ >= d) {
            if (looping) {
                // Keeps the overshoot: 2.03 with a duration of 2 becomes 0.03, and bursts up to
                // 0.03 of the new cycle go out here because the next window starts after it.
                cycleTime_ = std::fmod(cycleTime_, d);
                for (const ParticleBurst& b : bursts)
                    if (b.time <= cycleTime_) Emit(b.count);
            } else {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && live_ == 0) playing_ = false;
}

Bounds ParticleSystem::bounds() {
    CatchUp();
    Bounds b;
    for (const Particle& p : particles_) {
        glm::vec3 w =
            simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
        // A turned sprite's corner reaches 0.5 * sqrt(2), about 0.71 of its size, before
        // sizeOverLifetime applies, so half the size would be too little.
        b.Encapsulate(w - glm::vec3(p.size));
        b.Encapsulate(w + glm::vec3(p.size));
    }
    return b;
}

void ParticleSystem::CollectInternal(FrameBuilder& builder) {
    if (live_ == 0) return;
    // Also brings positions up to date and removes the dead, so it must come before the loop
    // below.
    Bounds b = bounds();
    if (!builder.InView(b)) return;
    const FrameView& v = builder.view();
    std::vector<MeshVertex>& out = builder.transient();
    // Taken before the first vertex is added, to tell CloseTransient where this system's vertices
    // begin.
    uint32_t mark = builder.TransientMark();
    bool local = simulationSpace == SimulationSpace::Local;
    glm::mat4 toWorld = local ? transform().localToWorldMatrix() : glm::mat4(1);
    static const glm::vec2 kCorner[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    MeshVertex vert;
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = Color::Lerp(startColor, endColor, t);
        // Halfway through life a multiplier running from 1 to 0.3 is 0.65, so a size of 0.2 gives
        // a half width of 0.065.
        float half = 0.5f * p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
        glm::vec3 center = local ? glm::vec3(toWorld * glm::vec4(p.position, 1)) : p.position;
        float r = glm::radians(p.rotation), cs = std::cos(r), sn = std::sin(r);
        glm::vec3 ax = (v.right * cs + v.up * sn) * half, ay = (v.up * cs - v.right * sn) * half;
        StoreColor(vert.color, c);
        for (const glm::vec2& k : kCorner) {
            vert.position = center + ax * k.x + ay * k.y;
            // v runs downwards: the upper corners (k.y = 1) get 0 and the lower ones get 1.
            vert.uv = {k.x * 0.5f + 0.5f, 0.5f - k.y * 0.5f};
            out.push_back(vert);
        }
    }
    if (!texture && !softSprite_) softSprite_ = DefaultSprite(assetsInternal());
    builder.CloseTransient(mark, *sharedMaterial(), texture ? texture.get() : softSprite_.get(), b.center());
}

} // namespace br
