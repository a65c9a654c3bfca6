#pragma once
// Shared fixtures for the rendering tests: a headless world with the render types registered and
// builders for cameras and shapes.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace br::test {

struct RenderScene {
    explicit RenderScene(std::string assetsDir = BLADERAIL_ASSETS_DIR);

    // A camera at `from` looking at `to`, tagged MainCamera unless told otherwise.
    Camera* CameraAt(const glm::vec3& from, const glm::vec3& to, float fov = 60, bool main = true);
    // A root object drawing one shape of the given kind and size.
    MeshRenderer* Shape(const std::string& name, const std::string& kind, const glm::vec3& at,
                        const glm::vec3& size = glm::vec3(1));
    // Frames of 1/60 s.
    void Frames(int n);
    RenderSystem& render() { return w.GetSystem<RenderSystem>(); }

    World w;
};

// Points from `o` towards `t` (unit length).
glm::vec3 Direction(const glm::vec3& o, const glm::vec3& t);

} // namespace br::test
