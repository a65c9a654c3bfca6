// Still models merged per material: who joins, who leaves and when, and that a merged draw holds
// exactly what the separate draws held (no ghost of a moved or removed model, no model twice).
#include <algorithm>

#include "RenderFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace br::test {
namespace {

// Runs small scenes with static batching switched on and compares what is drawn before, during and
// after models are merged. Step advances the frames and hands back the last one, which the tests
// read before stepping again. Two measures are used together: the vertices in the opaque list,
// which must stay the same however models are grouped, and batchedCount, which tells how many
// models are merged at that moment. Waiting times are given relative to kStill, so they follow the
// batcher's own setting.
struct BatchScene : RenderScene {
    BatchScene() {
        render().SetStaticBatchingInternal(true);
        CameraAt({2, 2, -10}, {2, 0, 0});
    }
    // Frames with the view built each time, as a window does.
    const FrameData& Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            render().lastFrame();
        }
        return render().lastFrame();
    }
    // Counts vertices instead of draws, so merging does not change the result, while a lost model
    // lowers it and a ghost raises it. Items are matched by the library's shared material, so a
    // renderer with its own copy is not counted.
    size_t VerticesDrawn(const FrameData& f, const std::string& material) {
        size_t n = 0;
        for (const DrawItem& d : f.opaque)
            if (d.material == render().assets().materials().Get(material).get()) n += d.mesh->vertices.size();
        return n;
    }
};

constexpr int kStill = StaticBatches::kStillFrames;

// Takes the scene in as a base, so tests call Shape, Step and render() directly, and each test
// starts with a fresh scene.
struct Batching : ::testing::Test, BatchScene {};

TEST_F(Batching, StillModelsOfOneMaterialBecomeOneDrawInWorldSpace) {
    MeshRenderer* a = Shape("A", "box", {1, 0, 0});
    Shape("B", "box", {3, 0, 0});
    MeshRenderer* brick = Shape("C", "box", {2, 0, 2});
    brick->SetMaterialName("Brick");
    size_t box = a->mesh()->vertices.size();
    EXPECT_EQ(Step().opaque.size(), 3u);

    const FrameData& f = Step(kStill + 1);
    ASSERT_EQ(f.opaque.size(), 2u); // one per material
    EXPECT_EQ(VerticesDrawn(f, "Default"), 2 * box);
    EXPECT_EQ(VerticesDrawn(f, "Brick"), box);
    // Brick has a single model and still counts as batched: a batch may hold just one.
    EXPECT_EQ(render().staticBatchesInternal().batchedCount(), 3u);
    // The merged vertices are where the models put them, drawn with one identity bone.
    const DrawItem& merged = *std::find_if(f.opaque.begin(), f.opaque.end(), [&](const DrawItem& d) {
        return d.mesh->vertices.size() == 2 * box;
    });
    EXPECT_EQ(merged.boneCount, 1u);
    EXPECT_EQ(f.bones[merged.boneOffset], glm::mat4(1));
    // A is neither turned nor scaled, so its world corner is the local one plus its position. Any
    // place in the merged mesh will do, as the order of the models in it is not fixed by this
    // test.
    glm::vec3 firstCorner = a->mesh()->vertices[0].position + glm::vec3(1, 0, 0);
    bool found =
        std::any_of(merged.mesh->vertices.begin(), merged.mesh->vertices.end(),
                    [&](const MeshVertex& v) { return glm::length(v.position - firstCorner) < 1e-5f; });
    EXPECT_TRUE(found);
}

TEST_F(Batching, AMovedModelLeavesAtOnceAndWaitsLongerToRejoin) {
    MeshRenderer* a = Shape("A", "box", {1, 0, 0});
    Shape("B", "box", {3, 0, 0});
    size_t box = a->mesh()->vertices.size();
    Step(kStill + 2);
    ASSERT_EQ(render().staticBatchesInternal().batchedCount(), 2u);

    a->transform().SetPosition({5, 0, 0});
    const FrameData& f = Step();
    // Still drawn once, at its new place; the batch no longer holds its old copy.
    EXPECT_EQ(VerticesDrawn(f, "Default"), 2 * box);
    // One draw for A on its own and one for the batch, which now holds only B.
    EXPECT_EQ(f.opaque.size(), 2u);
    EXPECT_EQ(render().staticBatchesInternal().batchedCount(), 1u);

    // A has now been still for 1 + kStill + 2 frames, which was enough for its first joining but
    // must not be after a move. The next round brings it to 2 * kStill + 5, by which time it must
    // be back.
    Step(kStill + 2);
    EXPECT_EQ(render().staticBatchesInternal().batchedCount(), 1u) << "rejoined too soon";
    Step(kStill + 2);
    EXPECT_EQ(render().staticBatchesInternal().batchedCount(), 2u);
    EXPECT_EQ(Step().opaque.size(), 1u);
}

TEST_F(Batching, SceneryComingToRestAtOnceJoinsOverFramesAndIsDrawnOnceMeanwhile) {
    // Nine areas of boxes, all in view, together more vertices than a frame merges.
    Camera* camera = Camera::main(w);
    // The boxes span x 0 to 62 and z 0 to 56. The camera looks down near their middle with a wide
    // angle, because a box out of view would be missing from the vertex count.
    camera->transform().SetPosition({31, 160, -80});
    camera->transform().LookAt({31, 0, 30});
    camera->fieldOfView = 90;
    std::vector<MeshRenderer*> boxes;
    // Three by three areas 24 apart, each with 8 by 5 boxes 2 apart. Box 10 of area 4 stands at x
    // = 24 + 4 = 28, z = 24 + 2 = 26.
    for (int area = 0; area < 9; ++area)
        for (int i = 0; i < 40; ++i)
            boxes.push_back(Shape("B" + std::to_string(boxes.size()), "box",
                                  {static_cast<float>(area % 3) * 24 + static_cast<float>(i % 8) * 2, 0,
                                   static_cast<float>(area / 3) * 24 + static_cast<float>(i / 8) * 2}));
    size_t all = boxes.size() * boxes[0]->mesh()->vertices.size();
    // The test means something only while the scene exceeds one frame's share; if the limit grows
    // past it, more boxes are needed.
    ASSERT_GT(all, StaticBatches::kMergedVerticesPerFrame);
    ASSERT_EQ(VerticesDrawn(Step(), "Default"), all);

    int joining = 0;
    size_t joined = 0;
    for (int frame = 0; frame < kStill + 10; ++frame) {
        EXPECT_EQ(VerticesDrawn(Step(), "Default"), all) << "frame " << frame;
        size_t now = render().staticBatchesInternal().batchedCount();
        // Counts the frames in which the number of merged models changed; more than one shows that
        // the work was spread out.
        if (now != joined) ++joining;
        joined = now;
    }
    EXPECT_EQ(joined, boxes.size());
    EXPECT_GT(joining, 1) << "merged in one frame";
}

TEST_F(Batching, RemovedOrChangedModelsAreNotDrawnFromTheBatch) {
    struct Case {
        const char* name;
        // A plain function pointer, so the cases' lambdas cannot capture and work only on the
        // renderer passed in.
        void (*change)(MeshRenderer& r);
        size_t boxesLeft;
    };
    const Case cases[] = {
        {"deactivated", [](MeshRenderer& r) { r.gameObject().SetActive(false); }, 1},
        {"disabled", [](MeshRenderer& r) { r.SetEnabled(false); }, 1},
        {"own material copy",
         [](MeshRenderer& r) {
             r.material()->color = Color{1, 0, 0, 1};
         },
         2},
        {"other shape", [](MeshRenderer& r) { r.SetModel(""), r.SetShapes({}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a scene of its own, since the change made by the one before would spoil
        // the count.
        BatchScene s;
        MeshRenderer* a = s.Shape("A", "box", {1, 0, 0});
        s.Shape("B", "box", {3, 0, 0});
        size_t box = a->mesh()->vertices.size();
        s.Step(kStill + 2);
        ASSERT_EQ(s.render().staticBatchesInternal().batchedCount(), 2u);
        c.change(*a);
        const FrameData& f = s.Step();
        // Sums all opaque items whatever their material: the box with its own copy is still drawn,
        // 2 in all, but no longer under the shared material.
        size_t drawn = 0;
        for (const DrawItem& d : f.opaque)
            drawn += d.mesh->vertices.size();
        EXPECT_EQ(drawn, c.boxesLeft * box);
        EXPECT_EQ(s.render().staticBatchesInternal().batchedCount(), 1u);
    }
}

TEST_F(Batching, SeeThroughCameraFacingAndSkinnedModelsAreNeverMerged) {
    MeshRenderer* glass = Shape("Glass", "box", {1, 0, 0});
    glass->SetMaterialName("Particle");
    MeshRenderer* marker = Shape("Marker", "box", {3, 0, 0});
    marker->billboard = true;
    // A body standing still while its bones move.
    auto* body = w.CreateObject("Body")->AddComponent<SkinnedMeshRenderer>();
    body->SetShapes(marker->shapes());
    // As many frames as the plain boxes of the first test needed to be merged, so a count of 0 is
    // not just a matter of waiting.
    const FrameData& f = Step(kStill + 2);
    EXPECT_EQ(render().staticBatchesInternal().batchedCount(), 0u);
    // Both lists are added up because see-through models may be drawn from the other one; three
    // items mean that each model keeps its own draw.
    EXPECT_EQ(f.opaque.size() + f.transparent.size(), 3u);
}

} // namespace
} // namespace br::test
