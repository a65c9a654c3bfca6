#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

// The finisher's slow-motion moment. It only changes the world's time scale: it ramps down to
// slowScale, holds, and ramps back to normal speed, all measured in wall-clock (unscaled) frame
// time, so every wait of the game stays exact in game seconds and real-time waits are untouched.
// Like every per-frame moment it stands still while the game's frames stop (adverts, background).
class SlowMotion : public Component {
public:
    // Time scale at the bottom of the moment.
    float slowScale = 0.25f;
    // Wall seconds of the ramp down, of the hold and of the ramp back up.
    float rampInTime = 0.06f;
    float holdTime = 0.4f;
    float rampOutTime = 0.3f;

    // Data: the fields above; bindable Play.
    static void Register(TypeBuilder<SlowMotion>& t);
    // Starts the moment (again from the start if one is running).
    void Play();
    // Whether a moment is running.
    bool playing() const { return playing_; }
    void Update() override;
    // A moment cut short (the scene goes, the object is switched off) gives normal speed back.
    void OnDisable() override;

private:
    void Finish();

    bool playing_ = false;
    float elapsed_ = 0;
};

} // namespace br
