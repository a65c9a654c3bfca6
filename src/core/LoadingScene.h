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
    Ref<Image> loadingBar;
    Ref<Text> loadingText;
    Ref<RectTransform> movingImage;
    float loadTime = 3.0f;
    glm::vec2 initialPosition{0, 0};
    glm::vec2 finalPosition{0, 0};
    Ref<GameObject> cuttedLogo;
    double startTime = 0;

    static void Register(TypeBuilder<LoadingScene>& t);
    void Start() override;
    void ActiveCuttedLogo();
    // "Loading... 12%": the percentage rounded to nearest, ties to even.
    static std::string LoadingLabel(float p);

private:
    Co LoadSceneAsync();
};

} // namespace br
