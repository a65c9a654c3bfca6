#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace br {

template <class T> class TypeBuilder;

// The level buttons of a scene-per-level flow, where each level is a scene of the build's list.
class ButtonManager : public Component {
public:
    // The level number shown to the player ("levelshowno", default 1).
    int levelShowNo = 1;
    // The build position of the level scene now playing.
    int levelNo = 0;
    // Labels showing this level's number and the next one's.
    std::vector<Ref<Text>> levelText;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<ButtonManager>& t);
    // Reads the level now playing, opens the instructions on the first level and fills the labels.
    void Start() override;
    // Next level scene: the following position up to level 30, then a random one of 0..29.
    void NextLevel();
    // Reloads the level scene now playing (with the button sound).
    void Restart();
    // Opens the deployment's privacy-policy address in the browser.
    void PrivacyPolicy();
};

} // namespace br
