#pragma once
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeDesc.h"

namespace br {

// Draws a model built from primitives in its object's space: a named model of models/ or shapes
// written inline. With `billboard` the model turns to face the camera (crosshairs, markers).
class MeshRenderer : public Renderer {
public:
    static void Register(TypeBuilder<MeshRenderer>& t);

    const std::string& model() const { return model_; }
    // Names a model of the assets folder; the mesh is rebuilt on next use.
    void SetModel(const std::string& name);
    const std::vector<ShapeDesc>& shapes() const { return shapes_; }
    // Replaces the inline shapes (used when no model is named).
    void SetShapes(const std::vector<ShapeDesc>& shapes);
    // The built mesh; null when the model is missing (logged once).
    const MeshPtr& mesh();

    Bounds bounds() override;
    bool billboard = false;

    void CollectInternal(FrameBuilder& builder) override;
    bool PlainModelInternal(MeshPtr& mesh, glm::mat4& world) override;

protected:
    std::string model_;
    std::vector<ShapeDesc> shapes_;
    MeshPtr mesh_;
    bool meshTried_ = false;
};

} // namespace br
