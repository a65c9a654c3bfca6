#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace br {

class UIManager;

// A scene-configurable event carrying a panel name and a status (true = show). In data its
// listeners are panel switchers:
//   [{"target": "#ui", "component": "UIManager", "method": "PanelToActiveDeActive"}]
// Invoke runs the data listeners in binding order, then those added in code.
class PanelActivationEvent {
public:
    using Listener = std::function<void(const std::string&, bool)>;
    void AddListener(Listener l) { code_.push_back(std::move(l)); }
    void Invoke(const std::string& panelName, bool status) const;

    std::vector<Ref<UIManager>> bound; // data listeners, in binding order

private:
    std::vector<Listener> code_;
};

template <> struct FieldCodec<PanelActivationEvent> {
    static constexpr bool kReference = true;
    static const char* Name() { return "panel event"; }
    static nlohmann::json Get(const PanelActivationEvent& e);
    static std::string Set(PanelActivationEvent& e, const nlohmann::json& j, RefResolver& r);
    static void Copy(PanelActivationEvent& d, const PanelActivationEvent& s, const RefRemap& remap);
};

} // namespace br
