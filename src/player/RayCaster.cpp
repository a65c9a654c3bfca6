#include "player/RayCaster.h"

namespace br {

void RayCaster::Register(TypeBuilder<RayCaster>& t) { t.Field("startRayCaster", &RayCaster::startRayCaster); }

} // namespace br
