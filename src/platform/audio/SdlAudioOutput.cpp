#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace br {
namespace {
constexpr int kChannels = 64;
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // One channel: every clip of the game is mono and none is panned, so the mix is the same on
    // both speakers; the loaded clips are held in the device's format, at half the memory of stereo.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
        Log::Warning(std::string("no audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput());
}

SdlAudioOutput::~SdlAudioOutput() {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::Chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    if (!chunk) Log::Warning("audio clip \"" + clip.name + "\" cannot be loaded: " + Mix_GetError());
    return chunks_[clip.path] = chunk;
}

void SdlAudioOutput::Start(int voice, const AudioClip& clip, bool loop, float volume) {
    Stop(voice);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) return; // every channel busy: this voice stays silent
    // A channel handed out again belongs to the new voice only.
    std::erase_if(channels_, [ch](const auto& e) { return e.second == ch; });
    Mix_Volume(ch, MixVolume(volume));
    channels_[voice] = ch;
}

void SdlAudioOutput::Stop(int voice) {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    channels_.erase(it);
}

void SdlAudioOutput::SetPaused(int voice, bool paused) {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return;
    if (paused)
        Mix_Pause(it->second);
    else
        Mix_Resume(it->second);
}

void SdlAudioOutput::SetVolume(int voice, float volume) {
    auto it = channels_.find(voice);
    if (it != channels_.end()) Mix_Volume(it->second, MixVolume(volume));
}

} // namespace br
