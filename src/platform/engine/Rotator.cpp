/*
 * Turns an object a little each frame while its flag is set, and registers the component so that
 * data can create it and call it by name.
 */
#include "platform/engine/Rotator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void Rotator::Register(TypeBuilder<Rotator>& t) {
    t.Field("degreesPerSecond", &Rotator::degreesPerSecond);
    t.Field("spinning", &Rotator::spinning);
    t.Method("Spin", &Rotator::Spin);
    t.Method("Stop", &Rotator::Stop);
}

void Rotator::Update() {
    if (!spinning) return;
    Transform& t = transform();
    // Multiplying on the right turns about local axes.
    t.SetLocalRotation(t.localRotation() * EulerToQuat(degreesPerSecond * time().deltaTime));
}

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Add<Rotator>("Rotator");
}

} // namespace br
