#pragma once
#include <span>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

enum class LightShadows { None, Soft };
std::span<const char* const> EnumNames(LightShadows*);

// The sun: a directional light shining along its object's forward. The first enabled one lights
// the scene; shadows fall within `shadowDistance` metres of the camera.
class Light : public Component {
public:
    static void Register(TypeBuilder<Light>& t);

    void OnEnable() override;
    void OnDisable() override;

    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1.1f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.65f; // 0: no darkening, 1: only sky light in the shadow
    float shadowDistance = 45;
};

} // namespace br
