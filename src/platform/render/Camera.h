#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Ray.h"

namespace br {

template <class T> class TypeBuilder;

// A perspective view from its object, looking along the object's forward (+Z) with its up.
// Screen points are window pixels from the top left, as the pointer reports them.
class Camera : public Component {
public:
    static void Register(TypeBuilder<Camera>& t);

    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main(World& world);

    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f; // metres
    float farClipPlane = 500;

    // Width over height of the window (or of the given picture size).
    float aspect() const;
    // World to eye space (OpenGL's: looking down -Z).
    glm::mat4 worldToCameraMatrix() const;
    // The same for any placement (pictures of models, the tests).
    static glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);
    glm::mat4 projectionMatrix() const { return ProjectionFor(aspect()); }
    glm::mat4 ProjectionFor(float aspect) const;

    // The ray from the camera through a screen point; its direction is unit length.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // Window pixels of a world point (x right, y down from the top left) and, in z, its distance in
    // front of the camera along the view direction (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The same for a picture of the given size (in pixels) instead of the window.
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 viewSize) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewSize) const;

private:
    glm::vec2 screenSize() const;
};

} // namespace br
