/*
 * Registers a marker component that has no fields to expose.
 */
#include "opponents/PEDestoryTimed.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void PEDestoryTimed::Register(TypeBuilder<PEDestoryTimed>&) {}

} // namespace br
