/*
 * Enters sixteen component classes in the one shared TypeRegistry, each under a string spelled
 * like its class name, so that code holding only a name can reach the type.
 */
#include "opponents/RegisterOpponents.h"

#include "opponents/AttachToBone.h"
#include "opponents/BreakEffect.h"
#include "opponents/CageManager.h"
#include "opponents/CivilianType.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/EnemyDeathEffect.h"
#include "opponents/EnemyFillBar.h"
#include "opponents/FallChecker.h"
#include "opponents/FinishAnimations.h"
#include "opponents/GlassBreak.h"
#include "opponents/MoveBullet.h"
#include "opponents/PEDestoryTimed.h"
#include "opponents/RagdollHelper.h"
#include "opponents/RefugeeController.h"
#include "opponents/Rope.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

// Has to run before anything looks one of these types up by name; until then the registry does not
// know them from here.
void RegisterOpponentsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The string is separate from the class: renaming the class leaves it as it was, and a lookup
    // needs this exact spelling.
    r.Add<EnemyController>("EnemyController");
    r.Add<RagdollHelper>("RagdollHelper");
    r.Add<EnemyDeathEffect>("EnemyDeathEffect");
    r.Add<MoveBullet>("MoveBullet");
    r.Add<EnemyCountChecker>("EnemyCountChecker");
    r.Add<EnemyFillBar>("EnemyFillBar");
    r.Add<FallChecker>("FallChecker");
    r.Add<RefugeeController>("RefugeeController");
    r.Add<CivilianType>("CivilianType");
    r.Add<CageManager>("CageManager");
    r.Add<FinishAnimations>("FinishAnimations");
    r.Add<Rope>("Rope");
    r.Add<BreakEffect>("BreakEffect");
    r.Add<GlassBreak>("GlassBreak");
    r.Add<PEDestoryTimed>("PEDestoryTimed");
    r.Add<AttachToBone>("AttachToBone");
}

} // namespace br
