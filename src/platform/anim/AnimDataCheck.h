#pragma once
#include <vector>

#include "platform/engine/SceneData.h"

namespace br {

class World;

// The animation part of --validate: every clip and controller file under assets/anim, humanoid
// clips naming parts a humanoid lacks, and Animator components in scenes and templates naming a
// controller that is missing or faulty. Clip events no registered type could receive are logged
// as warnings.
void CheckAnimationData(World& world, std::vector<DataError>& errors);

} // namespace br
