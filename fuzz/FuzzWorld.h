#pragma once
// What every fuzz target shares: the game's types registered once, and a quiet log.
#include "core/RegisterGame.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/engine/Log.h"

namespace br::fuzz {

inline const AppHooks& GameHooks() {
    static AppHooks hooks = [] {
        AppHooks h;
        h.registerTypes = RegisterGameTypes;
        return h;
    }();
    return hooks;
}

// Registers every type and silences the log echo once per process.
inline void Prepare() {
    static bool done = [] {
        RegisterAllTypes(GameHooks());
        Log::SetEchoToStderr(false);
        return true;
    }();
    (void)done;
}

} // namespace br::fuzz
