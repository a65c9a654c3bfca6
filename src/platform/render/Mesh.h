#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Bounds.h"

namespace br {

// One corner of a triangle. Meshes are unindexed triangle lists: every face keeps its own corners,
// and the shader derives the flat face normal, so no normal is stored.
struct MeshVertex {
    glm::vec3 position{0}; // in the space of the vertex's bone (or of the renderer when unskinned)
    glm::vec2 uv{0};       // metres along the face (materials tile by their texture scale)
    uint8_t color[4] = {255, 255, 255, 255}; // display colour of the part, multiplied by the material
    uint8_t bone = 0;                        // index into the renderer's bone list
    uint8_t pad[3] = {0, 0, 0};
};

// Geometry built once from primitives and shared by every renderer that shows it; never changed
// after it is built, so the GPU copy is made once.
struct Mesh {
    std::vector<MeshVertex> vertices;   // three per triangle
    std::vector<std::string> boneNames; // bone i of the vertices; empty for an unskinned mesh
    std::vector<Bounds> boneBounds;     // per bone, in that bone's space
    Bounds bounds;                      // every vertex in its own bone space (unskinned: mesh space)
    uint64_t id = 0;                    // unique per built mesh, keys the GPU copy
};

using MeshPtr = std::shared_ptr<const Mesh>;

// A fresh id for a mesh built at run time (unique in the process).
uint64_t NextMeshId();

} // namespace br
