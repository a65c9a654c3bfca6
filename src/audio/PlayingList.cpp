#include "audio/PlayingList.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {

void PlayingList::Register(TypeBuilder<PlayingList>& t) {
    t.Field("sources", &PlayingList::sources);
}

void PlayingList::Start() {
    sources.clear();
    for (AudioSource* s : world().FindObjectsOfType<AudioSource>())
        sources.emplace_back(s);
}

void PlayingList::Update() {
    for (const Ref<AudioSource>& ref : sources)
        ref.With([](AudioSource& s) {
            if (s.isPlaying())
                Log::Info(s.gameObject().name() + " is playing " + (s.clip() ? s.clip()->name : ""));
        });
    Log::Info("---------------------------");
    // Our engine has no development pause to ask for; a built game would ignore it anyway.
}

} // namespace br
