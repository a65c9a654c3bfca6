#pragma once

namespace br {

// Registers the component types of the opponents and set pieces (enemies, bullets, groups, kill
// bar, fall trigger, civilians, cage and scenery).
void RegisterOpponentsTypes();

} // namespace br
