// Screen points and rays of the camera: what the game's tap targeting and the scenario taps use.
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Bounds.h"

namespace br::test {
namespace {

struct View {
    // The camera's position and the point it looks at.
    glm::vec3 from, to;
    float fov;
    // In pixels; portrait, landscape and square sizes make a mix-up of width and height show.
    int width, height;
};

const View kViews[] = {
    {{0, 1.7f, -6}, {0, 1, 4}, 60, 540, 960},      // the game's portrait view down the lane
    {{5, 8, 5}, {-1, 0, 2}, 35, 1280, 720},        // high, from the side, landscape
    {{0, 0, 0}, {0, 0, -10}, 90, 300, 300},        // looking back along -Z, square
    {{-3, 0.5f, 2}, {4, 2.5f, -1}, 20, 720, 1280}, // narrow lens, looking up and to the right
};

// Takes away the part of d that runs along the ray and measures the rest. This needs a direction
// of length 1, and a point behind the origin is measured against the ray's extension backwards.
float DistanceToRay(const Ray& r, const glm::vec3& p) {
    glm::vec3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

TEST(CameraRays, RayThroughTheScreenCentreHitsTheBoxTheCameraLooksAt) {
    for (const View& v : kViews) {
        RenderScene s;
        s.w.SetScreenSize(v.width, v.height);
        Camera* cam = s.CameraAt(v.from, v.to, v.fov);
        MeshRenderer* box = s.Shape("Target", "box", v.to, glm::vec3(0.5f));
        // The collider has the same size as the drawn box, so the physics and the render bounds
        // can be compared further down.
        box->gameObject().AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
        // Stands 3 to the side, where a ray that is off the centre could hit it instead of the
        // target.
        s.Shape("Aside", "box", v.to + glm::vec3(3, 0, 0), glm::vec3(0.5f))
            ->gameObject()
            .AddComponent<BoxCollider>();
        s.Frames(1);
        // Makes sure the colliders are where the transforms are before the ray is cast.
        Physics::SyncTransforms(s.w);

        Ray r = cam->ScreenPointToRay({v.width / 2.0f, v.height / 2.0f});
        EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(s.w, r.origin, r.direction, hit))
            << "view from " << v.from.x << "," << v.from.y;
        EXPECT_EQ(hit.object->name(), "Target");
        float d = 0;
        EXPECT_TRUE(box->bounds().IntersectRay(r, d));
        // The box isn't rotated, so its axis-aligned bounds and its collider have the same faces,
        // and both ways of measuring must agree.
        EXPECT_NEAR(d, hit.distance, 1e-3f);
    }
}

TEST(CameraRays, RayThroughAProjectedPointPassesThroughThatPoint) {
    const glm::vec3 points[] = {{0, 1, 4}, {-2, 0.3f, 7}, {3, 4, 1}, {0.5f, -1, 12}, {-6, 2, 3}};
    for (const View& v : kViews) {
        RenderScene s;
        s.w.SetScreenSize(v.width, v.height);
        Camera* cam = s.CameraAt(v.from, v.to, v.fov);
        for (const glm::vec3& p : points) {
            glm::vec3 screen = cam->WorldToScreenPoint(p);
            // For the view from the origin along -Z, the point (0, 1, 4) has depth -4 and is left
            // out; a ray through the screen can't reach it.
            if (screen.z <= cam->nearClipPlane) continue; // behind this camera
            Ray r = cam->ScreenPointToRay({screen.x, screen.y});
            // The tolerance grows with the distance from the camera: about 1 cm for a point 10 m
            // away.
            EXPECT_LT(DistanceToRay(r, p), 1e-3f * glm::length(p - v.from));
            // The z of a screen point is the depth along the view direction, not the straight
            // distance to the point.
            EXPECT_NEAR(screen.z, glm::dot(p - v.from, cam->transform().forward()), 1e-3f);
        }
    }
}

TEST(CameraRays, ScreenPointsRunFromTheTopLeftWithTheWorldsRightOnTheRight) {
    RenderScene s;
    s.w.SetScreenSize(540, 960);
    Camera* cam = s.CameraAt({0, 0, 0}, {0, 0, 10});
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 270); // +X is the camera's right
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 10}).y, 480); // up is towards the top
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0);  // behind the camera
    // The shader's matrices agree with the point maths: the same point lands on the same pixel.
    glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(1, 0.5f, 10, 1);
    // Dividing by w gives coordinates from -1 to 1 with y upwards.
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    glm::vec3 p = cam->WorldToScreenPoint({1, 0.5f, 10});
    EXPECT_NEAR((ndc.x + 1) / 2 * 540, p.x, 1e-2f);
    // Screen y runs downwards, so y is flipped: an ndc.y of 1 gives 0, the top edge, and -1 gives
    // 960.
    EXPECT_NEAR((1 - ndc.y) / 2 * 960, p.y, 1e-2f);
}

TEST(CameraRays, MainCameraIsTheFirstEnabledTaggedOneElseTheFirstCamera) {
    RenderScene s;
    // The last argument leaves this camera untagged. Although it is created first, it is main only
    // while no tagged camera is usable.
    Camera* plain = s.CameraAt({0, 0, 0}, {0, 0, 1}, 60, false);
    EXPECT_EQ(Camera::main(s.w), plain);
    Camera* tagged = s.CameraAt({0, 0, 0}, {0, 0, 1});
    Camera* later = s.CameraAt({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(s.w), tagged);
    // A disabled component and, below, an inactive object both rule a camera out, and the choice
    // moves on at once without a frame in between.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(s.w), later);
    later->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(s.w), plain);
    plain->gameObject().SetActive(false);
    // With no usable camera left the result is null, so callers must be ready for that.
    EXPECT_EQ(Camera::main(s.w), nullptr);
}

} // namespace
} // namespace br::test
