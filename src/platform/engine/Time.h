#pragma once

namespace br {

// Frame timing as game code reads it. Game time is scaled by timeScale; real time is not.
struct Time {
    float deltaTime = 0;          // game seconds since the last frame (frame time × timeScale)
    float unscaledDeltaTime = 0;  // real seconds since the last frame, clamped to 1/3 s
    double time = 0;              // game seconds since start
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f; // one physics step, in game seconds
    int frameCount = 0;           // frames begun so far; the first frame is 1
};

} // namespace br
