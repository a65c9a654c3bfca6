#include "core/NamedSound.h"

#include "audio/AudioManager.h"
#include "core/UserData.h"

namespace br {

void PlayNamedSound(const std::string& name) {
    // "bg" is the music track the settings' music switch stops and starts; a level start must
    // not bring it back while that switch is off.
    if (name == "bg" && UserData::_isMusic != 1) return;
    AudioManager::instance.Call(&AudioManager::Play, name);
}

void PauseNamedSound(const std::string& name) {
    AudioManager::instance.Call(&AudioManager::Pause, name);
}

} // namespace br
