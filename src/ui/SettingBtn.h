#pragma once
#include <span>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Toggle.h"

namespace br {

template <class T> class TypeBuilder;
class Setting;

// Which stored switch a settings toggle controls.
enum class SETTING_BTN_TYPE : int { MUSIC, SOUND, VIBRATE };
// The value names, so data can write "SOUND" as well as 1.
std::span<const char* const> EnumNames(SETTING_BTN_TYPE*);

// One toggle of the settings popup. It shows its stored switch whenever it is enabled and flips
// it on click (1 when it was not 1, else 0), written at once without a flush. The music toggle
// also starts or stops the music at once; sound and vibration take effect at their next use.
class SettingBtn : public Component {
public:
    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<SettingBtn>& t);
    // Shows the switch: on for 1, off for 0; any other stored value leaves the display alone.
    void OnEnable() override;

    // The on/off display; the click comes through the toggle's button, not the toggle itself.
    Ref<Toggle> _iconOn;
    // Kept for the scene; nothing reads it.
    Ref<Setting> _parent;
    // The switch this toggle controls.
    SETTING_BTN_TYPE _btnType = SETTING_BTN_TYPE::MUSIC;
    // The music state the last click chose (music toggle only).
    bool _isOn = false;

    // Flips the stored switch and the display (and the music, for the music toggle).
    void OnClick();
    // Starts (true) or stops (false) the music, whatever the stored switch says.
    void ChangeState(bool isOn);
};

} // namespace br
