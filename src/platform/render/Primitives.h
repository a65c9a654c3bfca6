#pragma once
#include <cstdint>

#include "platform/engine/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShapeDesc.h"

namespace br {

// Appends the flat-shaded triangles of one shape, placed by its position and rotation, in the
// given colour and bone. With mirrorX the placed shape is reflected in the X = 0 plane.
void AppendShape(Mesh& mesh, const ShapeDesc& shape, Color color, uint8_t bone, bool mirrorX = false);

} // namespace br
