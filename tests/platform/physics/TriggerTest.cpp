/*
 * Moves colliders into and out of triggers and compares the lines that the TriggerLog components
 * write with the expected starts of overlap. Both objects carry a TriggerLog, so one start of
 * overlap gives two lines, the trigger's pair first. Staying inside and leaving write nothing, so
 * an end of contact shows only through a second pair on the way back in. The log outlives the
 * local worlds that some tests create, which is why they clear it at the start of each round.
 */
#include "PhysicsFixture.h"

namespace br::test {
namespace {

using Triggers = PhysicsTest;
using Lines = std::vector<std::string>;

TEST_F(Triggers, KinematicSphereMovedIntoATriggerFiresOncePerEntryOnBothObjects) {
    GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(2));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    zone->AddComponent<TriggerLog>();
    GameObject* probe = Sphere("Probe", {-3, 0, 0}, 0.25f);
    Body(probe, true);
    probe->AddComponent<TriggerLog>();
    // Runs a step after each small move, so the physics sees every position on the way and not
    // just the last one.
    auto moveFrames = [&](int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            probe->transform().Translate({step, 0, 0});
            Steps(1);
        }
    };
    // The zone spans -1 to 1. After 17 moves the probe's centre is at -1.3; one more brings its
    // leading edge to -0.95, inside.
    moveFrames(17, 0.1f); // leading edge at x = -1.05: not yet touching
    EXPECT_TRUE(log.empty());
    moveFrames(1, 0.1f);
    EXPECT_EQ(log, (Lines{"Zone<-Probe", "Probe<-Zone"}));
    // Ends with the centre at 0.8, still well within the zone.
    moveFrames(20, 0.1f); // through the middle and out to the far side: still the same overlap
    Steps(10);            // resting inside
    EXPECT_EQ(log.size(), 2u);
    // Ends with the centre at 1.8 and the trailing edge at 1.55. Leaving writes no line, so the
    // count stays at 2.
    moveFrames(10, 0.1f); // out beyond x = 1.25
    EXPECT_EQ(log.size(), 2u);
    moveFrames(10, -0.1f); // and back in: a new start of overlap
    EXPECT_EQ(log, (Lines{"Zone<-Probe", "Probe<-Zone", "Zone<-Probe", "Probe<-Zone"}));
}

// A body on either side is enough, kinematic or dynamic; two colliders without any body stay
// silent even if both are triggers.
TEST_F(Triggers, FireOnlyWhenOneSideHasABody) {
    struct Case {
        const char* name;
        bool triggerHasBody;
        bool otherIsTrigger;
        bool otherHasBody;
        // Has no effect unless otherHasBody is set.
        bool otherKinematic;
        bool fires;
    };
    const Case cases[] = {
        {"static trigger, static collider", false, false, false, false, false},
        {"static trigger, static trigger", false, true, false, false, false},
        {"static trigger, dynamic body", false, false, true, false, true},
        {"static trigger, kinematic body", false, false, true, true, true},
        {"kinematic trigger, static collider", true, false, false, false, true},
        {"static trigger, kinematic trigger", false, true, true, true, true},
    };
    for (const Case& c : cases) {
        log.clear();
        // A new world for each case keeps colliders of earlier cases from touching these.
        World local;
        auto make = [&](const char* name, bool trigger, bool body, bool kinematic, float x) {
            GameObject* o = local.CreateObject(name);
            o->transform().SetPosition({x, 0, 0});
            o->AddComponent<BoxCollider>()->SetIsTrigger(trigger);
            if (body) {
                auto* b = o->AddComponent<Rigidbody>();
                b->SetIsKinematic(kinematic);
                // Without this a dynamic body would fall, and the overlap would depend on how far
                // it got.
                b->SetUseGravity(false);
            }
            o->AddComponent<TriggerLog>();
        };
        make("A", true, c.triggerHasBody, true, 0);
        make("B", c.otherIsTrigger, c.otherHasBody, c.otherKinematic, 0.5f);
        // Three frames, yet one pair of lines is expected: an overlap that lasts is not reported
        // again.
        for (int i = 0; i < 3; ++i)
            local.Frame(local.time().fixedDeltaTime);
        EXPECT_EQ(log, c.fires ? (Lines{"A<-B", "B<-A"}) : Lines{}) << c.name;
    }
}

TEST_F(Triggers, SolidContactsAreNoTriggerContacts) {
    Ground()->AddComponent<TriggerLog>();
    GameObject* crate = Box("Crate", {0, 1, 0}, glm::vec3(0.5f));
    Body(crate);
    crate->AddComponent<TriggerLog>();
    Steps(60);
    // Makes sure there was a contact to ignore; at rest the crate's centre is half its size above
    // the ground, at 0.25.
    EXPECT_LT(crate->transform().position().y, 0.3f) << "it landed";
    EXPECT_TRUE(log.empty());
}

// A trigger resting on a collider is not tested again while neither moves; a move of either side,
// even one that keeps their bounds overlapping, is tested, so the contact ends and starts again.
TEST_F(Triggers, ContactOfStillCollidersEndsAndStartsAgainWhenEitherSideMoves) {
    for (bool triggerMoves : {true, false}) {
        SCOPED_TRACE(triggerMoves ? "the trigger moves" : "the static collider moves");
        log.clear();
        World local;
        auto make = [&](const char* name, float x) {
            GameObject* o = local.CreateObject(name);
            o->transform().SetPosition({x, 0, 0});
            o->AddComponent<BoxCollider>();
            o->AddComponent<TriggerLog>();
            return o;
        };
        GameObject* zone = make("Zone", 0);
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        // Gives the pair the one body it needs to fire. The wall has none, so the second round
        // moves a collider that is static.
        zone->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* wall = make("Wall", 0.95f); // 5 cm into the zone
        Transform& moving = (triggerMoves ? zone : wall)->transform();
        // The faces are at 0.5 and 0.45. A shift of 0.06 turns the overlap of 0.05 into a gap of
        // 0.01, whichever side moves.
        float away = triggerMoves ? -0.06f : 0.06f; // 1 cm apart: the bounds still overlap
        auto steps = [&](int n) {
            for (int i = 0; i < n; ++i)
                local.Frame(local.time().fixedDeltaTime);
        };
        // Long enough for the pair to be at rest before the move, and still only one start is
        // logged.
        steps(30);
        EXPECT_EQ(log, (Lines{"Zone<-Wall", "Wall<-Zone"}));
        moving.Translate({away, 0, 0});
        steps(30);
        moving.Translate({-away, 0, 0});
        steps(30);
        // The second pair can only come if the end of contact was noticed during the 30 steps
        // apart.
        EXPECT_EQ(log, (Lines{"Zone<-Wall", "Wall<-Zone", "Zone<-Wall", "Wall<-Zone"}));
    }
}

} // namespace
} // namespace br::test
