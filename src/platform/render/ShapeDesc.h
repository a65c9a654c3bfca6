#pragma once
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>

#include "platform/engine/Color.h"

namespace br {

// The primitives models are built from. All are centred on their origin with Y up.
enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Cone, Wedge, Plane, Torus };
std::span<const char* const> EnumNames(ShapeKind*);

// One primitive of a model, as written in data:
//   { "kind": "box", "size": [x, y, z], "position": [..], "rotation": [..] (Euler degrees),
//     "color": "#rrggbb" or a palette name, "segments": 8, "taper": [x, z], "bone": "Head",
//     "mirror": true }
// size is the full extent on each axis (diameters for round kinds; a torus is size.x across with a
// tube size.y thick). taper scales the top face (y = +size.y/2) of a box or cylinder, so a cylinder
// with taper 0 is a cone. mirror adds a copy reflected in X with Left/Right swapped in the bone name.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1, 1, 1};
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    Color color;
    std::string paletteColor; // a name from the model's palette; wins over `color` when set
    int segments = 8;
    glm::vec2 taper{1, 1};
    std::string bone;
    bool mirror = false;
};

// Reads one shape; returns "" or what is wrong, naming the key.
std::string ReadShape(const nlohmann::json& j, ShapeDesc& out);
nlohmann::json WriteShape(const ShapeDesc& s);

} // namespace br
