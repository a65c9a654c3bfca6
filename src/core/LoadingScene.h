#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace br {

template <class T> class TypeBuilder;

// The loading screen: loads "GamePlay" in the background and lets it take over once the display
// time has passed. The bar shows elapsed display time, not load progress.
class LoadingScene : public Component {
public:
    // The bar filled by the share of the display time gone.
    Ref<Image> loadingBar;
    // The label showing that share as "Loading... N%".
    Ref<Text> loadingText;
    // The picture that slides from initialPosition to finalPosition as the bar fills.
    Ref<RectTransform> movingImage;
    // Seconds of game time the loading screen shows at least.
    float loadTime = 3.0f;
    // The moving picture's anchored position at the start (taken from it when the screen starts).
    glm::vec2 initialPosition{0, 0};
    // Its anchored position once the bar is full.
    glm::vec2 finalPosition{0, 0};
    // The logo shown by ActiveCuttedLogo (an animation event).
    Ref<GameObject> cuttedLogo;
    // Game time at which the background load began.
    double startTime = 0;

    // Lists the fields scene data sets and the methods bindings call.
    static void Register(TypeBuilder<LoadingScene>& t);
    // Takes the picture's start position and begins the background load.
    void Start() override;
    // Shows the cut logo.
    void ActiveCuttedLogo();
    // "Loading... 12%": the percentage rounded to nearest, ties to even.
    static std::string LoadingLabel(float p);

private:
    Co LoadSceneAsync();
};

} // namespace br
