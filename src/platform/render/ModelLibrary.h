#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/SceneData.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShapeDesc.h"

namespace br {

// The models of an assets folder (models/NAME.json), built into meshes once and shared:
//   { "base": "humanoid", "palette": { "shirt": "#c0392b" }, "shapes": [ ...ShapeDesc... ] }
// A model with a base starts from the base's shapes and palette; its palette entries replace the
// base's (so a character variant is a few colours), and its shapes are added. Shapes name palette
// colours or give "#rrggbb". Shapes that name a bone are placed in that bone's space.
class ModelLibrary {
public:
    explicit ModelLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    // The mesh of a model; null with `error` set when the model is missing or wrong.
    MeshPtr Get(const std::string& name, std::string& error);
    // A mesh from shapes given inline (no palette), cached by their content.
    MeshPtr Build(const std::vector<ShapeDesc>& shapes);
    // Every model file's faults (for --validate).
    std::vector<DataError> ValidateAll();

    // Builds a mesh from resolved shapes: bones numbered in order of first use.
    static MeshPtr MakeMesh(const std::vector<ShapeDesc>& shapes, const std::map<std::string, Color>& palette,
                            std::string& error);

private:
    struct Model {
        std::vector<ShapeDesc> shapes;
        std::map<std::string, Color> palette;
    };
    bool Resolve(const std::string& name, Model& out, std::string& error, int depth);

    std::string assetsDir_;
    std::map<std::string, MeshPtr> meshes_;
    std::map<std::string, MeshPtr> inline_;
};

} // namespace br
