#pragma once
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/render/Material.h"

namespace br {

// Material fields of components (a snow sky kept by the level) name a material of the game's
// assets folder; the field holds that shared material. Included by the files that register
// material fields.
template <> struct FieldCodec<MaterialPtr> {
    static constexpr bool kReference = false;
    static const char* Name() { return "material"; }
    static nlohmann::json Get(const MaterialPtr& m) {
        return m ? nlohmann::json(m->name) : nlohmann::json(nullptr);
    }
    static std::string Set(MaterialPtr& m, const nlohmann::json& j, RefResolver&);
    static void Copy(MaterialPtr& d, const MaterialPtr& s, const RefRemap&) { d = s; }
};

} // namespace br
