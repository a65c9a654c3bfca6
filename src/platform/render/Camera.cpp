/*
 * Gives a camera's matrices and converts between screen pixels and world space. While enabled, the
 * camera is registered with the world's RenderSystem, which also picks the main one. The window
 * size sets the aspect, unless a caller passes the size of another picture; the two conversions
 * share the same field-of-view arithmetic and undo each other, so they must change together.
 */
#include "platform/render/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"

namespace br {

void Camera::Register(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
}

void Camera::OnEnable() {
    world().GetSystem<RenderSystem>().AddCameraInternal(this);
}
void Camera::OnDisable() {
    world().GetSystem<RenderSystem>().RemoveCameraInternal(this);
}

Camera* Camera::main(World& world) {
    return world.GetSystem<RenderSystem>().mainCamera();
}

glm::vec2 Camera::screenSize() const {
    World* w = gameObject().world();
    // Outside a world there is no window to ask, so a fixed portrait size stands in.
    if (!w) return {540, 960};
    // At least one pixel each way keeps aspect() from dividing by zero.
    return {static_cast<float>(std::max(1, w->screenWidth())),
            static_cast<float>(std::max(1, w->screenHeight()))};
}

float Camera::aspect() const {
    glm::vec2 s = screenSize();
    return s.x / s.y;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    return ViewMatrix(transform().position(), transform().rotation());
}

glm::mat4 Camera::ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // The world keeps +X on the right of an object looking along +Z; eye space is OpenGL's
    // (looking down -Z), so the view mirrors Z and faces appear with the opposite winding.
    glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    // The mirror applies after the inverse: a point 5 ahead has z = 5 in the camera's frame and -5
    // in eye space.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionFor(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ScreenPointToRay(screen, screenSize());
}
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, screenSize());
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::vec2 size) const {
    // Normalised device coordinates: x right, y up, both -1..1.
    float nx = screen.x / size.x * 2 - 1;
    // Pixels count downwards, so y = 0 gives 1 and the bottom edge gives -1.
    float ny = 1 - screen.y / size.y * 2;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the plane one unit ahead; half its height there is tan(fov / 2), and the width
    // follows from the aspect.
    glm::vec3 local(nx * tanHalf * (size.x / size.y), ny * tanHalf, 1);
    Ray r;
    r.origin = transform().position();
    r.direction = glm::normalize(transform().TransformDirection(local));
    return r;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 size) const {
    glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera would divide by zero; the nudge places it just in front.
    if (local.z == 0) local.z = 1e-6f;
    float nx = local.x / (local.z * tanHalf * (size.x / size.y));
    float ny = local.y / (local.z * tanHalf);
    return {(nx + 1) * 0.5f * size.x, (1 - ny) * 0.5f * size.y, local.z};
}

} // namespace br
