#pragma once

namespace br {

// Frame timing as game code reads it. Game time is scaled by timeScale and stands still while the
// application is paused; real time is the wall clock (a monotonic clock; simulated in headless runs)
// and goes on through stalled frames, full-screen adverts and the background.
struct Time {
    float deltaTime = 0;             // game seconds since the last frame (frame time × timeScale)
    float unscaledDeltaTime = 0;     // real seconds since the last frame, clamped to 1/3 s
    double time = 0;                 // game seconds since start
    double realtimeSinceStartup = 0; // wall-clock seconds since start, not clamped
    float timeScale = 1;
    float fixedDeltaTime = 0.02f; // one physics step, in game seconds
    int frameCount = 0;           // frames begun so far; the first frame is 1
};

} // namespace br
