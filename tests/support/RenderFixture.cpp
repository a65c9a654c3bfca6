/*
 * Sets up a world for rendering tests and fills it with cameras and shapes. The constructor
 * registers the render and physics types; CameraAt and Shape then create root objects and return
 * the component, so a test can adjust it further before Frames advances the time.
 */
#include "RenderFixture.h"

#include <glm/geometric.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/ShapeDesc.h"

namespace br::test {

RenderScene::RenderScene(std::string assetsDir) : w(std::move(assetsDir)) {
    RegisterRenderTypes(TypeRegistry::Get());
    RegisterPhysicsTypes(TypeRegistry::Get());
}

// The two points must differ, because a zero-length vector has no direction to normalise.
glm::vec3 Direction(const glm::vec3& o, const glm::vec3& t) {
    return glm::normalize(t - o);
}

Camera* RenderScene::CameraAt(const glm::vec3& from, const glm::vec3& to, float fov, bool main) {
    GameObject* o = w.CreateObject(main ? "Main Camera" : "Camera");
    if (main) o->SetTag("MainCamera");
    o->transform().SetPosition(from);
    o->transform().LookAt(to);
    Camera* c = o->AddComponent<Camera>();
    c->fieldOfView = fov;
    return c;
}

MeshRenderer* RenderScene::Shape(const std::string& name, const std::string& kind, const glm::vec3& at,
                                 const glm::vec3& size) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    ShapeDesc s;
    // ReadShape answers with an error text, empty on success. The check is not fatal: after a
    // mismatch the test is marked failed, but the renderer is still returned.
    EXPECT_EQ(ReadShape({{"kind", kind}, {"size", {size.x, size.y, size.z}}}, s), "");
    r->SetShapes({s});
    return r;
}

void RenderScene::Frames(int n) {
    for (int i = 0; i < n; ++i)
        w.Frame(1 / 60.0f);
}

} // namespace br::test
