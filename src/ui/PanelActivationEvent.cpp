#include "ui/PanelActivationEvent.h"

#include "platform/engine/TypeRegistry.h"
#include "ui/UIManager.h"

namespace br {

void PanelActivationEvent::Invoke(const std::string& panelName, bool status) const {
    auto bound_ = bound;
    for (auto& ui : bound_) ui.Call(&UIManager::PanelToActiveDeActive, panelName, status);
    auto code = code_;
    for (auto& l : code) l(panelName, status);
}

nlohmann::json FieldCodec<PanelActivationEvent>::Get(const PanelActivationEvent& e) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& ui : e.bound)
        out.push_back({{"target", ui ? nlohmann::json(RefResolver::Describe(&ui->gameObject())) : nlohmann::json(nullptr)},
                       {"component", "UIManager"},
                       {"method", "PanelToActiveDeActive"}});
    return out;
}

std::string FieldCodec<PanelActivationEvent>::Set(PanelActivationEvent& e, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_array()) return "expected a list of bindings";
    std::vector<Ref<UIManager>> bound;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& b = j[i];
        std::string at = "binding " + std::to_string(i) + ": ";
        if (!b.is_object() || !b.value("target", nlohmann::json()).is_string())
            return at + "needs \"target\", \"component\" and \"method\"";
        if (b.value("component", "") != "UIManager" || b.value("method", "") != "PanelToActiveDeActive")
            return at + "a panel event can only call UIManager.PanelToActiveDeActive";
        Ref<UIManager> ui;
        std::string err = FieldCodec<Ref<UIManager>>::Set(ui, b["target"], r);
        if (!err.empty()) return at + err;
        bound.push_back(ui);
    }
    e.bound = std::move(bound);
    return {};
}

void FieldCodec<PanelActivationEvent>::Copy(PanelActivationEvent& d, const PanelActivationEvent& s, const RefRemap& remap) {
    FieldCodec<std::vector<Ref<UIManager>>>::Copy(d.bound, s.bound, remap);
}

} // namespace br
