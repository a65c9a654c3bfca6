#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class Camera;

// A short field-of-view kick of the camera on its object, for kills. It is applied after the
// animation step, so the targeting's ray of the next frame is cast through exactly the view the
// player saw: the kick never moves a tap off what it was aimed at. The camera's placement is not
// touched (its animator owns it). It runs on wall-clock time, so it keeps its snap in slow motion.
class CameraPunch : public Component {
public:
    // Degrees taken off the field of view at the peak (positive zooms in).
    float kickDegrees = 3.5f;
    // Wall seconds from the kick back to rest.
    float kickTime = 0.22f;

    // Data: the fields above; bindable Punch.
    static void Register(TypeBuilder<CameraPunch>& t);
    // Takes the camera and its resting field of view.
    void Start() override;
    // Starts a kick (a kick during a kick starts again from the peak).
    void Punch();
    void LateUpdate() override;
    // Puts the resting field of view back.
    void OnDisable() override;

private:
    Ref<Camera> camera_;
    float restFieldOfView_ = 0;
    float elapsed_ = 0;
    bool kicking_ = false;
};

} // namespace br
