#pragma once
#include <functional>
#include <string>

namespace br {

class World;

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Bladerail";
    std::string screenshotPath; // when set: run `frames` frames, write the last one as PNG, stop
    int frames = 0; // frames to run before stopping (0: until the window closes; 1 with a screenshot)
    float fixedFrameTime = 0; // > 0: every frame advances this much (screenshots are repeatable)
    int samples = 4;          // multisampling of the 3D view and interface (0: none; always none on a
                              // software rasteriser, where it costs more than it shows)
    // The 3D view's resolution against the window's (the interface is always drawn at full
    // resolution); 0 picks it: 1 on a GPU, lower on a software rasteriser.
    float renderScale = 0;
    // Textures leave the process's memory once uploaded (the driver keeps its copy): for the game,
    // whose only GL context this is and which never reads a texture's pixels back. Off, textures
    // keep their pixels (tests read them; another window may upload them again).
    bool releaseTexturePixels = false;
    // Runs before each frame (the autoplayer taps through it), and about ten times a second while
    // the game is in the background; return false to stop.
    std::function<bool()> beforeFrame;
    // Runs once, after the first frame is on screen (slow device set-up that need not delay it).
    std::function<void()> afterFirstFrame;
    // Before the first frame, the scene as it stands is drawn and shown, so that the window shows
    // the first scene at once instead of after the first frame's work (the loading screen's first
    // frame builds the next scene). Off for screenshots, which show a given frame.
    bool firstPicture = true;
    // Runs once, when that first picture is on screen.
    std::function<void()> afterFirstPicture;
};

// Opens the game window with an OpenGL 3.3 core context and runs frames until the window closes
// (or the screenshot is written). Returns the process exit code.
int RunWindowed(World& world, const WindowOptions& options);

} // namespace br
