// Tap targeting: what a released tap throws at, and when taps are ignored.
#include "PlayerFixture.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/MoveToObject.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"

namespace br::test {
namespace {

// Adds the steps the targeting tests share: a tap followed through to its knife, and a search for
// objects by name, used to count the throw markers.
class TargetingTest : public PlayerTest {
protected:
    // A tap on `point`, then the throw's release; the knife it made, if any.
    MoveToObject* TapAndRelease(const glm::vec3& point) {
        // Knives of earlier taps may still be in the world, so only a growing count means that
        // this tap threw one. A null result therefore reads as "the tap threw nothing", which the
        // tests for ignored taps rely on.
        size_t before = Knives().size();
        TapAt(point);
        // Nothing here calls for the release; these 0.4 s give the throw animation time to let the
        // knife go.
        Run(0.4f);
        auto knives = Knives();
        return knives.size() > before ? knives.back() : nullptr;
    }
    std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        world->ForEachLiveObject([&](GameObject& o) {
            if (o.name() == name) out.push_back(&o);
        });
        return out;
    }
};

TEST_F(TargetingTest, EveryTargetTagMakesTheHitObjectTheTarget) {
    const char* tags[] = {"Enemy", "Head", "Shield", "Box", "Explosive", "Refugee", "Bullet", "lock"};
    std::vector<GameObject*> props;
    // The props stand one unit apart from x = -3.5 to 3.5 and are 0.6 wide, which leaves gaps of
    // 0.4, so neighbours do not overlap.
    for (int i = 0; i < 8; ++i)
        props.push_back(
            Prop(tags[i], tags[i], {-3.5f + static_cast<float>(i), 1.5f, 12}, {0.6f, 0.6f, 0.6f}));
    StartLevel();
    rc->startRayCaster = true;
    for (GameObject* p : props) {
        // Each knife flies at its own target; hits resolve by tag and must not disturb the next one.
        MoveToObject* knife = TapAndRelease(p->transform().position());
        ASSERT_TRUE(knife) << p->tag();
        EXPECT_EQ(knife->target.Get(), p) << p->tag();
        EXPECT_FALSE(knife->DummyTarget) << p->tag();
        // The knife gets time to arrive before the next tap, so its hit is over when the next
        // target is tested.
        Run(1.0f);
    }
}

TEST_F(TargetingTest, GroundTapsThrowAtTheExactPointWithoutAMarker) {
    // The road is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height of `aim`.
    Prop("Road", "ground", {0, -0.5f, 20}, {20, 1, 60});
    StartLevel();
    rc->startRayCaster = true;
    glm::vec3 aim{0.7f, 0, 9};
    Camera* cam = Camera::main(*world);
    // The expected point comes from a ray through the projected screen position and not from `aim`
    // itself, so rounding on the way to the screen and back does not use up the 1e-4 tolerance.
    glm::vec3 s = cam->WorldToScreenPoint(aim);
    Ray ray = cam->ScreenPointToRay({s.x, s.y});
    RaycastHit expected;
    ASSERT_TRUE(Physics::Raycast(*world, ray.origin, ray.direction, expected));
    MoveToObject* knife = TapAndRelease(aim);
    ASSERT_TRUE(knife);
    ASSERT_TRUE(knife->target);
    EXPECT_EQ(knife->target->name(), "TempTarget");
    EXPECT_LT(glm::distance(knife->target->transform().position(), expected.point), 1e-4f);
    // A ground hit gets a TempTarget at the hit point; the ThrowMarker belongs to hits on other
    // untargeted things, as the next test shows.
    EXPECT_TRUE(Named("ThrowMarker").empty());
}

TEST_F(TargetingTest, OtherHitsThrowAtOneMarkerPerTap) {
    GameObject* wall = Prop("Wall", "Untagged", {0, 3, 40}, {30, 6, 0.5f});
    StartLevel();
    rc->startRayCaster = true;
    // The wall is 0.5 thick and centred at z = 40, so its near face lies at 39.75, where both taps
    // aim.
    MoveToObject* first = TapAndRelease({-2, 3, 39.75f});
    MoveToObject* second = TapAndRelease({2, 3.5f, 39.75f});
    ASSERT_TRUE(first && second);
    // Both markers must exist together: the second tap may neither reuse nor remove the first
    // one's marker while that knife is still on its way.
    EXPECT_EQ(Named("ThrowMarker").size(), 2u);
    for (MoveToObject* k : {first, second}) {
        ASSERT_TRUE(k->target);
        EXPECT_EQ(k->target->tag(), "DummyPoint");
        EXPECT_TRUE(k->DummyTarget);
        EXPECT_NEAR(k->target->transform().position().z, wall->transform().position().z - 0.25f, 1e-3f);
    }
    Run(1.5f);
    EXPECT_TRUE(Named("ThrowMarker").empty()) << "the markers go when their knives arrive";
    for (MoveToObject* k : Knives()) {
        EXPECT_EQ(k->transform().parent(), &wall->transform()) << "the knife stays in the wall";
        // The knife's origin rests `surfaceOffset` in front of the near face, not on it.
        EXPECT_NEAR(k->transform().position().z, wall->transform().position().z - 0.25f - k->surfaceOffset,
                    0.05f);
    }
    EXPECT_EQ(Knives().size(), 2u);
}

// Spent knives and trigger volumes that are no target must not catch a tap meant for what lies
// behind them: they are on the layer the tap ray ignores.
TEST_F(TargetingTest, TapsPassThroughKnivesAndTriggersThatAreNoTarget) {
    GameObject* enemy = Prop("Enemy", "Enemy", {0, 1.5f, 14});
    GameObject* volume = Prop("FallVolume", "Untagged", {0, 1.5f, 10}, {4, 4, 1});
    BoxCollider* trigger = volume->GetComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    // The layer is what lets the tap through. The volume fills z = 9.5 to 10.5, in front of the
    // enemy at 14, and would otherwise be hit first and give a marker as the target.
    trigger->SetLayer(RayCaster::kIgnoreTapsLayer);
    StartLevel();
    rc->startRayCaster = true;
    MoveToObject* first = TapAndRelease(enemy->transform().position());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->target.Get(), enemy) << "through the trigger volume";
    Run(1.0f);
    // A knife resting in the line of the next tap.
    GameObject* spent = world->Instantiate(pc->Knife.Get(), {0, 1.5f, 12}, glm::quat(1, 0, 0, 0));
    Frames(2);
    // With its collider off the knife could not catch a ray at all, and the test would pass
    // without trying the layer.
    ASSERT_TRUE(spent->GetComponent<Collider>()->enabled());
    MoveToObject* second = TapAndRelease(enemy->transform().position());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->target.Get(), enemy) << "through the knife";
    // A marker would mean that a tap had stopped at the volume or at the resting knife and treated
    // it as an ordinary hit.
    EXPECT_TRUE(Named("ThrowMarker").empty());
}

TEST_F(TargetingTest, TapsAreIgnoredUntilSwitchedOnAndAfterThrowingStops) {
    GameObject* enemy = Prop("Enemy", "Enemy", {0, 1.5f, 12});
    StartLevel();
    EXPECT_FALSE(TapAndRelease(enemy->transform().position())) << "before DoRaycasterEneble";
    gm->DoRaycasterEneble();
    EXPECT_TRUE(TapAndRelease(enemy->transform().position()));
    // Lets the first throw finish, so that the next tap is refused because of StopThrow and not
    // because a throw is still running.
    Run(1.0f);
    rc->StopThrow = true;
    EXPECT_FALSE(TapAndRelease(enemy->transform().position())) << "after the finish or an attack";
}

// The panel must survive a tap that hits nothing and close on one that hits, so the closing hangs
// on the hit and not on the touch.
TEST_F(TargetingTest, AMissThrowsNothingAndOnlyAHitClosesTheInstructions) {
    GameObject* enemy = Prop("Enemy", "Enemy", {0, 1.5f, 12});
    StartLevel();
    rc->startRayCaster = true;
    instrPanel->SetActive(true);
    Camera* cam = Camera::main(*world);
    // Fifty units ahead and thirty up is well clear of the enemy at height 1.5, so the ray meets
    // nothing.
    glm::vec3 sky = cam->transform().position() + cam->transform().forward() * 50.0f + glm::vec3(0, 30, 0);
    EXPECT_FALSE(TapAndRelease(sky));
    EXPECT_FALSE(AnimBool("Throw"));
    EXPECT_TRUE(instrPanel->activeSelf());
    EXPECT_TRUE(TapAndRelease(enemy->transform().position()));
    EXPECT_FALSE(instrPanel->activeSelf());
}

} // namespace
} // namespace br::test
