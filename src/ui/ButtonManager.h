#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace br {

template <class T> class TypeBuilder;

// The level buttons of a scene-per-level flow, where each level is a scene of the build's list.
class ButtonManager : public Component {
public:
    int levelShowNo = 1;
    int levelNo = 0;
    std::vector<Ref<Text>> levelText;

    static void Register(TypeBuilder<ButtonManager>& t);
    void Start() override;
    // Next level scene: the following position up to level 30, then a random one of 0..29.
    void NextLevel();
    void Restart();
    void PrivacyPolicy();
};

} // namespace br
