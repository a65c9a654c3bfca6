/*
 * Ties one settings toggle to its stored switch: FlagOf picks the preference for the button's
 * type, OnEnable copies it to the display, and OnClick writes the flipped value back.
 */
#include "ui/SettingBtn.h"

#include "audio/AudioController.h"
#include "core/UserData.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "ui/Setting.h"

namespace br {
namespace {

// MUSIC leaves the switch for the final return, which would also catch a number outside the enum.
// Callers therefore test KnownType first, or an unknown type would act on the music switch.
const IntPref& FlagOf(SETTING_BTN_TYPE type) {
    switch (type) {
    case SETTING_BTN_TYPE::SOUND:
        return UserData::_isSound;
    case SETTING_BTN_TYPE::VIBRATE:
        return UserData::_isVibration;
    case SETTING_BTN_TYPE::MUSIC:
        break;
    }
    return UserData::_isMusic;
}

bool KnownType(SETTING_BTN_TYPE type) {
    return type == SETTING_BTN_TYPE::MUSIC || type == SETTING_BTN_TYPE::SOUND ||
           type == SETTING_BTN_TYPE::VIBRATE;
}

} // namespace

std::span<const char* const> EnumNames(SETTING_BTN_TYPE*) {
    // The order must match the enum's values: SOUND is 1 and so takes names[1].
    static const char* const names[] = {"MUSIC", "SOUND", "VIBRATE"};
    return names;
}

void SettingBtn::Register(TypeBuilder<SettingBtn>& t) {
    t.Field("_iconOn", &SettingBtn::_iconOn);
    t.Field("_parent", &SettingBtn::_parent);
    t.Field("_btnType", &SettingBtn::_btnType);
    t.Field("_isOn", &SettingBtn::_isOn);
    t.Method("OnClick", &SettingBtn::OnClick);
    t.Method("ChangeState", &SettingBtn::ChangeState);
}

void SettingBtn::OnEnable() {
    Log::Info("Enable");
    if (!KnownType(_btnType)) return;
    int flag = FlagOf(_btnType);
    if (flag == 1)
        _iconOn.Call(&Toggle::SetIsOn, true);
    else if (flag == 0)
        _iconOn.Call(&Toggle::SetIsOn, false);
}

void SettingBtn::OnClick() {
    if (!KnownType(_btnType)) return;
    const IntPref& flag = FlagOf(_btnType);
    // A stored 1 turns off; 0 or any other number, such as 7, turns on and is stored as 1.
    bool on = flag != 1;
    _iconOn.Call(&Toggle::SetIsOn, on);
    // Assigning through the reference writes the stored preference itself, not a local copy.
    flag = on ? 1 : 0;
    if (_btnType == SETTING_BTN_TYPE::MUSIC) {
        _isOn = on;
        AudioController::Instance.Call(&AudioController::PlayMusic, _isOn);
    }
}

void SettingBtn::ChangeState(bool isOn) {
    AudioController::Instance.Call(&AudioController::PlayMusic, isOn);
}

} // namespace br
