/*
 * Opens the instruction panel at start when the stored level is 0 and a PanelManager instance
 * exists; in any other case it leaves the panel as it is.
 */
#include "ui/FirstLevelInstructions.h"

#include "core/PrefManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "ui/PanelManager.h"

namespace br {

void FirstLevelInstructions::Register(TypeBuilder<FirstLevelInstructions>&) {}

void FirstLevelInstructions::Start() {
    if (PrefManager::GetLevel() != 0) return;
    if (PanelManager* panels = PanelManager::instance.Get())
        panels->InstrPanel.Call(&GameObject::SetActive, true);
}

} // namespace br
