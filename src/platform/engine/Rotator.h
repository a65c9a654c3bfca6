#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace br {

class TypeRegistry;
template <class T> class TypeBuilder;

// Turns its object steadily about its local axes (finish rotors, pickups, loading art).
class Rotator : public Component {
public:
    glm::vec3 degreesPerSecond{0, 90, 0};
    bool spinning = true;

    static void Register(TypeBuilder<Rotator>& t);
    void Update() override;
    // Starts or resumes turning.
    void Spin() { spinning = true; }
    // Holds the current angle.
    void Stop() { spinning = false; }
};

// Registers the engine's own component types.
void RegisterEngineTypes(TypeRegistry& registry);

} // namespace br
