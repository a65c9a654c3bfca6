#include <glm/gtc/constants.hpp>

#include "MotionFixture.h"
#include "platform/engine/TypeRegistry.h"

namespace br::test {
namespace {

TEST_F(MotionTest, DistancesAlongAPathAreArcLengthWhateverThePointSpacing) {
    // Straight paths in data with unevenly spaced points (and handles): a distance is metres from the start.
    const char* cases[] = {
        R"([ { "name": "Path", "position": [0, 2, 0], "components": [ { "type": "SplineComputer",
               "points": [[0, 0, 0], [1, 0, 0], [10, 0, 0]] } ] } ])",
        R"([ { "name": "Path", "position": [0, 2, 0], "components": [ { "type": "SplineComputer", "splineType": "Bezier",
               "points": [[0, 0, 0], [0.5, 0, 0], [9, 0, 0], [10, 0, 0]] } ] } ])",
    };
    for (const char* c : cases) {
        Load(c);
        auto* path = Find<SplineComputer>("Path");
        ASSERT_TRUE(path);
        EXPECT_NEAR(path->length(), 10, 1e-3);
        for (float d : {0.0f, 0.5f, 1.0f, 5.0f, 9.9f, 10.0f, 12.0f}) {
            glm::vec3 at = path->PositionAt(d);
            EXPECT_NEAR(at.x, std::min(d, 10.0f), 2e-3) << c << " at " << d;
            EXPECT_NEAR(at.y, 2, 1e-5); // in world space
            EXPECT_NEAR(path->DirectionAt(d).x, 1, 1e-4);
        }
    }
}

TEST_F(MotionTest, ACurvedPathIsSmoothAndEvenlyMeasured) {
    // A quarter circle of radius 10 through seven points.
    std::vector<glm::vec3> pts;
    for (int i = 0; i <= 6; ++i) {
        float a = glm::half_pi<float>() * static_cast<float>(i) / 6;
        pts.push_back({10 * std::sin(a), 0, 10 * std::cos(a) - 10});
    }
    auto* path = w.CreateObject("Path")->AddComponent<SplineComputer>();
    path->SetPoints(pts);
    EXPECT_NEAR(path->length(), 5 * glm::pi<float>(), 0.01f);
    // Equal steps of distance are equal steps on the ground, and the direction follows the bend.
    // Between inner points the path keeps to the circle; the end pieces run on straight.
    float inner = path->length() / 6;
    for (float d = 0; d + 0.1f <= path->length(); d += 0.1f) {
        glm::vec3 a = path->PositionAt(d), b = path->PositionAt(d + 0.1f);
        ASSERT_NEAR(glm::length(b - a), 0.1f, 1e-3f) << "at " << d;
        if (d > inner && d < 5 * inner) {
            EXPECT_NEAR(glm::length(a - glm::vec3(0, 0, -10)), 10, 2e-3f) << "at " << d;
        }
        glm::vec3 dir = path->DirectionAt(d);
        ASSERT_GT(glm::dot(dir, glm::normalize(b - a)), 0.9999f) << "at " << d;
    }
}

class FollowerTest : public MotionTest {
protected:
    // A rider on a curved 60 m path with triggers at 0 m, 10 m and half way (30 m).
    void SetUp() override {
        MotionTest::SetUp();
        Load(R"([ { "id": "path", "name": "Path", "components": [ { "type": "SplineComputer",
                      "points": [[0, 0, 0], [0, 0, 20], [15, 0, 35], [15, 0, 60]],
                      "triggers": [
                        { "name": "start", "distance": 0,
                          "bindings": [ { "target": "#rider", "component": "MotionProbe", "method": "Record", "arg": 7 } ] },
                        { "name": "half", "percent": 0.5,
                          "bindings": [ { "target": "#rider", "component": "MotionProbe", "method": "Record", "arg": 2 } ] },
                        { "name": "ten", "distance": 10,
                          "bindings": [ { "target": "#rider", "component": "MotionProbe", "method": "Record", "arg": 1 } ] } ] } ] },
                  { "id": "rider", "name": "Rider", "components": [ { "type": "MotionProbe" },
                      { "type": "SplineFollower", "spline": "#path", "followSpeed": 4, "follow": false } ] } ])");
        path = Find<SplineComputer>("Path");
        follower = Find<SplineFollower>("Rider");
        probe = Find<MotionProbe>("Rider");
        ASSERT_TRUE(path && follower && probe);
    }
    SplineComputer* path = nullptr;
    SplineFollower* follower = nullptr;
    MotionProbe* probe = nullptr;
};

TEST_F(FollowerTest, CoversSpeedTimesTimeAlongThePathAndHaltsWhenSwitchedOff) {
    Run(0.5f);
    EXPECT_EQ(follower->distance, 0); // placed at the start, waiting for its switch
    EXPECT_NEAR(glm::length(follower->transform().position()), 0, 1e-5);
    follower->follow = true;
    Run(2.5f);
    EXPECT_NEAR(follower->distance, 4 * 2.5f, 1e-3);
    glm::vec3 at = follower->transform().position();
    EXPECT_LT(glm::length(at - path->PositionAt(10)), 1e-3f);
    EXPECT_GT(glm::dot(follower->transform().forward(), path->DirectionAt(10)), 0.9999f);

    follower->follow = false;
    Run(1.0f);
    EXPECT_EQ(follower->transform().position(), at);
    follower->follow = true;
    Run(5.0f);
    EXPECT_NEAR(follower->distance, 4 * 7.5f, 1e-3);
    EXPECT_TRUE(path->PositionAt(30).x > 0); // it has taken the bend
    Run(30.0f);
    EXPECT_TRUE(follower->reachedEnd());
    EXPECT_LT(glm::length(follower->transform().position() - glm::vec3(15, 0, 60)), 1e-3f);
}

TEST_F(FollowerTest, EachTriggerFiresOnceWithItsArgumentWhenPassedForwards) {
    follower->follow = true;
    Run(20.0f); // to the end and beyond
    std::vector<int> args;
    for (auto& c : probe->calls)
        args.push_back(c.arg);
    EXPECT_EQ(args, (std::vector<int>{7, 1, 2}));
    // Moving back over them calls nothing.
    follower->followSpeed = -4;
    Run(5.0f);
    EXPECT_EQ(probe->calls.size(), 3u);
}

TEST_F(FollowerTest, ALoopingRiderGoesOnFromTheStartAndPassesTheTriggersEachRound) {
    follower->loop = true;
    follower->follow = true;
    Run(20.0f); // 80 m on the 67 m path: one round and 13 m of the next
    EXPECT_FALSE(follower->reachedEnd());
    float next = 80 - path->length();
    EXPECT_NEAR(follower->distance, next, 0.05f);
    EXPECT_LT(glm::length(follower->transform().position() - path->PositionAt(next)), 0.05f);
    std::vector<int> args;
    for (auto& c : probe->calls)
        args.push_back(c.arg);
    EXPECT_EQ(args, (std::vector<int>{7, 1, 2, 7, 1}));
}

TEST_F(FollowerTest, AStopTriggerLeavesTheRiderOnItAndANewPathStartsAtItsBeginning) {
    path->triggers[2].onCross.bindingsInternal()[0].method =
        TypeRegistry::Get().Find("MotionProbe")->FindMethod("Halt");
    follower->follow = true;
    Run(4.0f);
    EXPECT_FALSE(follower->follow);
    EXPECT_FLOAT_EQ(follower->distance, 10);
    EXPECT_LT(glm::length(follower->transform().position() - path->PositionAt(10)), 1e-4f);

    // The level gives the rider its own path: it starts there at once and its triggers count.
    auto* other = w.CreateObject("Other")->AddComponent<SplineComputer>();
    other->transform().SetPosition({100, 0, 0});
    other->SetPoints({{0, 0, 0}, {0, 0, 10}});
    other->triggers = path->triggers;
    follower->SetSpline(other);
    EXPECT_LT(glm::length(follower->transform().position() - glm::vec3(100, 0, 0)), 1e-4f);
    size_t before = probe->calls.size();
    follower->follow = true;
    Run(3.0f);
    ASSERT_EQ(probe->calls.size(), before + 3); // start, half way (5 m), ten metres (the end)
    EXPECT_EQ(probe->calls[before].arg, 7);
    EXPECT_EQ(probe->calls[before + 1].arg, 2);
    EXPECT_EQ(probe->calls[before + 2].method, "Halt");
}

} // namespace
} // namespace br::test
