/*
 * Swaps the clip held by the catalogue's "bg" source when the component starts. With a swap it
 * also replaces the settings controller's music clip, so a later PlayMusic does not bring the old
 * one back.
 */
#include "audio/LevelMusic.h"

#include "audio/AudioController.h"
#include "audio/AudioManager.h"
#include "core/LevelTables.h"
#include "core/PrefManager.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/TypeRegistry.h"

namespace br {

void LevelMusic::Register(TypeBuilder<LevelMusic>& t) {
    t.Field("snowClip", &LevelMusic::snowClip);
}

void LevelMusic::Start() {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    for (Sound& s : audio->sounds) {
        if (s.name != "bg") continue;
        ClipPtr want = LevelTables::IsSnowLevel(PrefManager::GetLevel()) && snowClip ? snowClip : s.clip;
        AudioSource* source = s.source.Get();
        if (!source || source->clip() == want) return;
        // Noted before the clip changes, so only a loop that was running is started again.
        bool playing = source->isPlaying();
        source->SetClip(want);
        AudioController::Instance.With([&](AudioController& c) {
            if (!c._listMusic.empty()) c._listMusic[0] = want;
        });
        if (playing) audio->Play("bg");
        return;
    }
}

} // namespace br
