#include "ui/Setting.h"

#include <string>

#include "audio/AudioController.h"
#include "core/UserData.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/Deployment.h"
#include "platform/services/Services.h"
#include "ui/SettingBtn.h"

namespace br {

void Setting::Register(TypeBuilder<Setting>& t) {
    t.Field("_listBtn", &Setting::_listBtn);
    t.Method("SetUpSettingPopup", &Setting::SetUpSettingPopup);
    t.Method("CloseSetting", &Setting::CloseSetting);
    t.Method("OnClickClose", &Setting::OnClickClose);
    t.Method("OnClickPrivacyPolicy", &Setting::OnClickPrivacyPolicy);
}

void Setting::SetUpSettingPopup() {
    if (UserData::_isMusic == 1) AudioController::Instance.Call(&AudioController::PlayMusic, true);
    else AudioController::Instance.Call(&AudioController::StopMusic);
}

void Setting::CloseSetting() { gameObject().SetActive(false); }

void Setting::OnClickClose() {}

void Setting::OnClickPrivacyPolicy() {
    Services::Web().OpenURL(Deployment::Value(world(), "privacyPolicyUrl"));
}

} // namespace br
