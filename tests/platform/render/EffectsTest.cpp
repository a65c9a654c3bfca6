// Particles, lines and trails advance and build their geometry headless, without any GPU.
#include <cstring>
#include <glm/geometric.hpp>

#include "RenderFixture.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace br::test {
namespace {

ParticleSystem* Emitter(RenderScene& s, const glm::vec3& at, bool playOnAwake = false) {
    GameObject* o = s.w.CreateObject("Emitter");
    o->transform().SetPosition(at);
    o->SetActive(false); // set fields before it wakes, as data loading does
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->rateOverTime = 0;
    ps->startLifetime = {1, 1};
    ps->startSpeed = {2, 2};
    o->SetActive(true);
    return ps;
}

class Effects : public ::testing::Test, public RenderScene {
protected:
    void SetUp() override { CameraAt({0, 1, -8}, {0, 1, 0}); }
};

TEST_F(Effects, BurstGoesOutAtPlayAndParticlesDieAtTheEndOfTheirLife) {
    ParticleSystem* ps = Emitter(*this, {0, 1, 0});
    ps->bursts = {{0, 25}, {0.5f, 10}};
    ps->looping = false;
    ps->duration = 1;
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_TRUE(ps->isPlaying());
    Frames(36); // 0.6 s: the second burst has gone out
    EXPECT_EQ(ps->particleCount(), 35);
    Frames(30); // 1.1 s: the first burst has died
    EXPECT_EQ(ps->particleCount(), 10);
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Effects, SteadyRateEmitsThatManyPerSecondUntilStopped) {
    ParticleSystem* ps = Emitter(*this, {0, 1, 0});
    ps->rateOverTime = 30;
    ps->startLifetime = {5, 5};
    ps->Play();
    Frames(60);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    int before = ps->particleCount();
    Frames(30);
    EXPECT_EQ(ps->particleCount(), before); // stopped: no new ones, old ones live on
}

TEST_F(Effects, LoopingSystemRepeatsItsBurstsEveryCycle) {
    ParticleSystem* ps = Emitter(*this, {0, 1, 0});
    ps->bursts = {{0, 5}};
    ps->duration = 0.5f;
    ps->startLifetime = {10, 10};
    ps->Play();
    Frames(61); // cycles begin at 0, 0.5 and 1.0 s
    EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(Effects, GravityPullsParticlesDownAndDragSlowsThem) {
    ParticleSystem* ps = Emitter(*this, {0, 5, 0});
    ps->shape = ParticleShape::Point;
    ps->startSpeed = {0, 0};
    ps->gravityModifier = 1;
    ps->Emit(3);
    Frames(30); // 0.5 s of free fall: 0.5 * 9.81 * 0.25 = 1.23 m
    for (const auto& p : ps->particles())
        EXPECT_NEAR(p.position.y, 5 - 1.226f, 0.05f);

    ParticleSystem* dragged = Emitter(*this, {0, 1, 0});
    dragged->shape = ParticleShape::Point;
    dragged->drag = 2;
    dragged->Emit(1);
    float v0 = glm::length(dragged->particles()[0].velocity);
    Frames(30);
    EXPECT_LT(glm::length(dragged->particles()[0].velocity), v0 * 0.5f);
}

TEST_F(Effects, ParticlesLookedAtNowAndThenAreWhereParticlesWatchedEveryFrameAre) {
    // Two systems alike, turning (local gravity follows the turn), emitting and dying, then
    // stopped until every particle died and let out once more: one is looked at every frame, the
    // other only now and then, and they must agree to the last bit.
    auto make = [&] {
        ParticleSystem* ps = Emitter(*this, {0, 2, 0});
        ps->simulationSpace = SimulationSpace::Local;
        ps->gravityModifier = 0.7f;
        ps->drag = 0.3f;
        ps->rateOverTime = 40;
        ps->startLifetime = {0.2f, 0.9f};
        ps->startSpin = {-90, 90};
        ps->Play();
        return ps;
    };
    ParticleSystem* watched = make();
    ParticleSystem* glanced = make();
    auto same = [](const ParticleSystem& a, const ParticleSystem& b) {
        const auto &pa = a.particles(), &pb = b.particles();
        if (pa.size() != pb.size()) return false;
        for (size_t i = 0; i < pa.size(); ++i)
            if (std::memcmp(&pa[i].position, &pb[i].position, sizeof(glm::vec3)) ||
                std::memcmp(&pa[i].velocity, &pb[i].velocity, sizeof(glm::vec3)) ||
                std::memcmp(&pa[i].rotation, &pb[i].rotation, sizeof(float)))
                return false;
        return true;
    };
    for (int frame = 1; frame <= 180; ++frame) {
        for (ParticleSystem* ps : {watched, glanced}) {
            ps->transform().SetLocalEulerAngles({0, 0, 3.0f * static_cast<float>(frame)});
            if (frame == 60 || frame == 170) ps->Emit(5);
            if (frame == 90) ps->Stop();
        }
        Frames(1);
        watched->particles();
        if (frame == 160) {
            EXPECT_EQ(glanced->particleCount(), 0);
            EXPECT_FALSE(glanced->isPlaying());
        }
        if (frame == 7 || frame == 61 || frame == 120 || frame == 180) {
            EXPECT_TRUE(same(*watched, *glanced)) << "frame " << frame;
            EXPECT_GT(glanced->particleCount(), 0);
        }
    }
    EXPECT_EQ(watched->bounds().center(), glanced->bounds().center());
}

TEST_F(Effects, ParticlesAgeAndDieAsIfEachAgedEveryStep) {
    // Each particle's age is the sum of the frames' steps since its birth, added in order, and it
    // goes at the end of the step that takes it to its lifetime; steps of one length, then a
    // stretch of slower ones (slow motion), then the first length again. A steady stream with a
    // burst, and a sparse one that runs out of particles between births. A twin of each, never
    // looked at until the end, has the same particles then.
    struct Case {
        float rate;
        glm::vec2 lifetime;
        size_t fewestAtTheEnd;
    };
    for (const Case& c : {Case{40, {0.2f, 0.9f}, 10}, Case{3, {0.1f, 0.2f}, 0}}) {
        auto make = [&] {
            ParticleSystem* ps = Emitter(*this, {0, 2, 0});
            ps->rateOverTime = c.rate;
            ps->startLifetime = c.lifetime;
            ps->bursts = {{0.5f, 6}};
            ps->Play();
            return ps;
        };
        ParticleSystem *ps = make(), *twin = make();
        struct Shadow {
            float age, lifetime;
        };
        std::vector<Shadow> shadow;
        auto takeNew = [&] {
            const auto& live = ps->particles();
            for (size_t i = shadow.size(); i < live.size(); ++i)
                shadow.push_back({live[i].age, live[i].lifetime});
        };
        takeNew();
        for (int frame = 1; frame <= 260; ++frame) {
            float dt = frame > 100 && frame <= 140 ? 1 / 150.0f : 1 / 60.0f;
            if (frame == 180) ps->Emit(4), twin->Emit(4), takeNew();
            w.Frame(dt);
            for (Shadow& p : shadow)
                p.age += dt;
            std::erase_if(shadow, [](const Shadow& p) { return p.age >= p.lifetime; });
            const auto& live = ps->particles();
            ASSERT_GE(live.size(), shadow.size()) << "frame " << frame;
            for (size_t i = 0; i < shadow.size(); ++i) {
                ASSERT_EQ(std::memcmp(&live[i].age, &shadow[i].age, sizeof(float)), 0) << "frame " << frame;
                ASSERT_EQ(std::memcmp(&live[i].lifetime, &shadow[i].lifetime, sizeof(float)), 0);
            }
            for (size_t i = shadow.size(); i < live.size(); ++i)
                EXPECT_EQ(live[i].age, 0) << "let out at the end of frame " << frame;
            takeNew();
            EXPECT_EQ(ps->particleCount(), static_cast<int>(shadow.size()));
        }
        EXPECT_GE(shadow.size(), c.fewestAtTheEnd);
        ASSERT_EQ(twin->particleCount(), ps->particleCount());
        for (size_t i = 0; i < shadow.size(); ++i)
            EXPECT_EQ(
                std::memcmp(&twin->particles()[i], &ps->particles()[i], sizeof(ParticleSystem::Particle)), 0);
        ps->gameObject().SetActive(false);
        twin->gameObject().SetActive(false);
    }
}

TEST_F(Effects, PlayOnAwakeStartsEachTimeTheObjectIsActivated) {
    ParticleSystem* ps = Emitter(*this, {0, 1, 0}, true);
    ps->bursts = {{0, 8}};
    ps->Play(); // as the object's first activation did
    GameObject& o = ps->gameObject();
    o.SetActive(false);
    ps->Clear();
    o.SetActive(true);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(Effects, ParticlesBecomeCameraFacingQuadsColouredOverTheirLife) {
    ParticleSystem* ps = Emitter(*this, {0, 1, 0});
    ps->startColor = {1, 0, 0, 1};
    ps->endColor = {0, 0, 1, 0};
    ps->startSize = {0.4f, 0.4f};
    ps->sizeOverLifetime = {1, 1};
    ps->startSpeed = {0, 0};
    ps->Emit(1);
    Frames(30); // half its life
    const FrameData& f = render().lastFrame();
    ASSERT_EQ(f.transientBatches.size(), 1u);
    ASSERT_EQ(f.transientBatches[0].count, 6u);
    const MeshVertex* v = &f.transient[f.transientBatches[0].first];
    // Half way from red to blue, alpha half way to 0.
    EXPECT_NEAR(v[0].color[0], 128, 2);
    EXPECT_NEAR(v[0].color[2], 128, 2);
    EXPECT_NEAR(v[0].color[3], 128, 2);
    // The quad faces the camera (which looks along +Z): all corners at the particle's depth.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(v[i].position.z, ps->particles()[0].position.z, 1e-4f);
    EXPECT_NEAR(glm::distance(v[0].position, v[2].position), 0.4f * std::sqrt(2.0f), 1e-3f);
}

TEST_F(Effects, LineAddedAtRunTimeDrawsAStripFromStartToEndWidth) {
    GameObject* o = w.CreateObject("Rope");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {-2, 1, 0});
    line->SetPosition(1, {0, 1, 0});
    line->SetPosition(2, {2, 1, 0});
    line->SetPosition(7, {9, 9, 9}); // out of range: ignored
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    Frames(1);
    render().lastFrame(); // headless the view (and so the strip) is built on asking
    const auto& strip = line->lastStrip();
    ASSERT_EQ(strip.size(), 2u * 6u); // two segments, two triangles each
    // The first segment's first triangle starts at the first point's two edges.
    EXPECT_NEAR(glm::distance(strip[0].position, strip[1].position), 0.2f, 1e-4f);
    // The last segment ends at the last point's edges.
    EXPECT_NEAR(glm::distance(strip[10].position, strip[11].position), 0.6f, 1e-4f);
    // Widened across the line and across the view: here straight up and down.
    EXPECT_NEAR(strip[0].position.x, -2, 1e-4f);
    EXPECT_NEAR(std::abs(strip[0].position.y - 1), 0.1f, 1e-4f);

    line->SetPosition(2, {2, 3, 0}); // moving a point moves the strip in the next frame
    Frames(1);
    render().lastFrame();
    EXPECT_GT(line->lastStrip()[10].position.y, 2.5f);
}

TEST_F(Effects, TrailKeepsPointsForItsTimeBehindAMovingObject) {
    GameObject* o = w.CreateObject("Knife");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 30; ++i) {
        o->transform().SetPosition({0, 1, 0.2f * static_cast<float>(i)});
        Frames(1);
    }
    // Points of the last quarter second: 15 frames (16 with the one just laid).
    EXPECT_NEAR(trail->positionCount(), 16, 1);
    EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).z, 5.8f, 1e-4f);
    EXPECT_FALSE(render().lastFrame().transientBatches.empty());
    // Standing still, the trail runs out.
    Frames(20);
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(Effects, HeadlessPictureOfAModelIsAPlainPlaceholderOfTheAskedSize) {
    MeshRenderer* m = Shape("Knife", "box", {0, 0, 0});
    TexturePtr t = render().RenderToTexture(&m->gameObject(), {64, 32});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 64);
    EXPECT_EQ(t->height, 32);
    EXPECT_EQ(t->rgba.size(), 64u * 32u * 4u);
}

} // namespace
} // namespace br::test
