/*
 * On waking, initializes the game service and puts time at normal speed.
 */
#include "ads/AdsIds_KT.h"

#include "platform/engine/World.h"
#include "platform/services/Services.h"

namespace br {

void AdsIds_KT::Awake() {
    Services::Game().Initialize();
    world().time().timeScale = 1;
}

} // namespace br
