#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/render/ParticleSystem.h"

namespace br {

// Included by the files that register or read these fields.
template <> struct FieldCodec<ParticleBurst> {
    static constexpr bool kReference = false;
    static const char* Name() { return "burst"; }
    static nlohmann::json Get(const ParticleBurst& b) { return {{"time", b.time}, {"count", b.count}}; }
    static std::string Set(ParticleBurst& b, const nlohmann::json& j, RefResolver&);
    static void Copy(ParticleBurst& d, const ParticleBurst& s, const RefRemap&) { d = s; }
};

} // namespace br
