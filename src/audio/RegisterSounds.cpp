/*
 * Enters the five sound components in the shared type registry, each under a string equal to its
 * class name; RegisterGameTypes calls this along with the other modules' registrations.
 */
#include "audio/RegisterSounds.h"

#include "audio/AudioController.h"
#include "audio/AudioManager.h"
#include "audio/LevelMusic.h"
#include "audio/PlayingList.h"
#include "audio/SoundManager.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void RegisterSoundsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<AudioManager>("AudioManager");
    r.Add<AudioController>("AudioController");
    r.Add<SoundManager>("SoundManager");
    r.Add<PlayingList>("PlayingList");
    r.Add<LevelMusic>("LevelMusic");
}

} // namespace br
