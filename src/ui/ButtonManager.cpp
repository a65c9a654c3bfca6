/*
 * Drives level progress where each level is a scene. Start takes the scene position from the
 * running scene but the displayed number from saved preferences, so the two may differ. NextLevel
 * advances and saves both, while Restart reloads the position unchanged.
 */
#include "ui/ButtonManager.h"

#include "core/NamedSound.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/PanelManager.h"

namespace br {

void ButtonManager::Register(TypeBuilder<ButtonManager>& t) {
    t.Field("levelShowNo", &ButtonManager::levelShowNo);
    t.Field("levelNo", &ButtonManager::levelNo);
    t.Field("levelText", &ButtonManager::levelText);
    t.Method("NextLevel", &ButtonManager::NextLevel);
    t.Method("Restart", &ButtonManager::Restart);
    t.Method("PrivacyPolicy", &ButtonManager::PrivacyPolicy);
}

void ButtonManager::Start() {
    levelNo = world().activeSceneBuildIndex();
    levelShowNo = PlayerPrefs::GetInt("levelshowno", 1);
    if (levelShowNo == 1)
        if (PanelManager* pm = PanelManager::instance.Get())
            pm->InstrPanel.Call(&GameObject::SetActive, true);
    // A short list or an empty entry is skipped. At level 7 the labels read 7 and 8.
    if (levelText.size() > 0 && levelText[0]) levelText[0]->text = std::to_string(levelShowNo);
    if (levelText.size() > 1 && levelText[1]) levelText[1]->text = std::to_string(levelShowNo + 1);
}

void ButtonManager::NextLevel() {
    PlayNamedSound("Button");
    // Tests the number before it is raised: at 29 the next position follows, at 30 a random scene
    // is drawn, and the displayed number still becomes 31.
    levelNo = levelShowNo < 30 ? levelNo + 1 : Random::Range(0, 30);
    levelShowNo += 1;
    PlayerPrefs::SetInt("levelno", levelNo);
    // Saved before the load because Start reads this key in the next scene.
    PlayerPrefs::SetInt("levelshowno", levelShowNo);
    world().LoadScene(levelNo);
}

void ButtonManager::Restart() {
    PlayNamedSound("Button");
    world().LoadScene(levelNo);
}

void ButtonManager::PrivacyPolicy() {
    Services::Web().OpenURL(Deployment::Value(world(), "privacyPolicyUrl"));
}

} // namespace br
