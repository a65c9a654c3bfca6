#include "opponents/PEDestoryTimed.h"

namespace br {

void PEDestoryTimed::Register(TypeBuilder<PEDestoryTimed>&) {}

} // namespace br
