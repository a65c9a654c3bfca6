#pragma once
// Engine only: helpers shared by the readers of model, material and texture files.
#include <string>

#include "platform/engine/FieldCodec.h"

namespace br {

// Render data files hold values only; an object reference in them is a fault.
class NoReferences : public RefResolver {
public:
    GameObject* ResolveObject(const std::string&, std::string& error) override {
        error = "references are not allowed here";
        return nullptr;
    }
};

// Reads a value with the engine's field codec (colours, vectors, enums by name).
template <class V> std::string ReadValue(V& out, const nlohmann::json& value) {
    NoReferences none;
    return FieldCodec<V>::Set(out, value, none);
}

} // namespace br
