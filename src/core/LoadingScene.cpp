/*
 * Runs a timed loading screen over a background scene load. Start records where the picture stands
 * and launches a coroutine, which each frame turns elapsed game time into one share from 0 to 1.
 * That share drives the bar, the label and the picture, and on reaching 1 lets the loaded scene
 * take over.
 */
#include "core/LoadingScene.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br {

void LoadingScene::Register(TypeBuilder<LoadingScene>& t) {
    t.Field("loadingBar", &LoadingScene::loadingBar);
    t.Field("loadingText", &LoadingScene::loadingText);
    t.Field("movingImage", &LoadingScene::movingImage);
    t.Field("loadTime", &LoadingScene::loadTime);
    t.Field("initialPosition", &LoadingScene::initialPosition);
    t.Field("finalPosition", &LoadingScene::finalPosition);
    t.Field("cuttedLogo", &LoadingScene::cuttedLogo);
    t.Field("startTime", &LoadingScene::startTime);
    t.Method("ActiveCuttedLogo", &LoadingScene::ActiveCuttedLogo);
}

std::string LoadingScene::LoadingLabel(float p) {
    // nearbyint rounds half to even in the default rounding mode.
    return "Loading... " + std::to_string(static_cast<int>(std::nearbyint(p * 100.0f))) + "%";
}

void LoadingScene::Start() {
    // Read before the coroutine starts, since its first pass already moves the picture.
    if (RectTransform* r = movingImage.Get()) initialPosition = r->anchoredPosition;
    StartCoroutine(LoadSceneAsync());
}

Co LoadingScene::LoadSceneAsync() {
    auto op = world().LoadSceneAsync("GamePlay");
    // Holds the new scene back even if it is ready early, until the share reaches 1.
    op->allowSceneActivation = false;
    startTime = time().time;
    // A failed load ends the loop too, leaving the screen at its last state.
    while (!op->isDone && !op->failed) {
        // With loadTime 3, 1.5 seconds in gives 0.5: a half-full bar, "Loading... 50%" and the
        // picture midway.
        float p = std::clamp(static_cast<float>((time().time - startTime) / loadTime), 0.0f, 1.0f);
        loadingBar.Call(&Image::SetFillAmount, p);
        if (Text* t = loadingText.Get()) t->text = LoadingLabel(p);
        if (RectTransform* r = movingImage.Get())
            r->anchoredPosition = initialPosition + (finalPosition - initialPosition) * p;
        // The loop goes on after this, at a full bar, until the load reports done.
        if (p >= 1) op->allowSceneActivation = true;
        co_await NextFrame();
    }
}

void LoadingScene::ActiveCuttedLogo() {
    cuttedLogo.Call(&GameObject::SetActive, true);
}

} // namespace br
