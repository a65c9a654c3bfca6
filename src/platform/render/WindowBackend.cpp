#include "platform/render/WindowBackend.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSystem.h"

namespace br {

namespace {

// Turns SDL's events into the world's pointer, background and quit. The pointer is the first finger
// while one is down, else the left mouse button; positions are drawable pixels. As on a phone, the
// game is in the background while the system says so, or while its window is minimised, hidden or
// without the input focus; it comes back when none of these holds any longer (docs/engine.md).
class EventPump {
public:
    // `followWindow` false: the window's own state never sends the game away (screenshot runs,
    // whose pictures must not depend on the desktop around them).
    EventPump(World& world, SDL_Window* window, bool followWindow)
        : world_(world), window_(window), followWindow_(followWindow) {}

    // False once the window was asked to close.
    bool Pump() {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Away(systemBackground_, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Away(systemBackground_, false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Away(minimised_, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Away(minimised_, false);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    Away(hidden_, true);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    Away(hidden_, false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Away(unfocused_, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Away(unfocused_, false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    open = false;
                    break;
                default:
                    break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse events; the finger events below handle those.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0)
                    break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    world_.input().Press(FromWindow(e.button.x, e.button.y));
                else
                    world_.input().Release(FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0)
                    world_.input().Move(FromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (finger_ < 0) {
                    finger_ = e.tfinger.fingerId;
                    world_.input().Press(FromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == finger_) world_.input().Move(FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == finger_) {
                    finger_ = -1;
                    world_.input().Release(FromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            default:
                break;
            }
        }
        return open;
    }

    // The window's own reasons to be in the background.
    bool away() const { return systemBackground_ || minimised_ || hidden_ || unfocused_; }

    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        world_.SetScreenSize(w, h);
    }

private:
    glm::vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        return {static_cast<float>(x) * static_cast<float>(world_.screenWidth()) /
                    static_cast<float>(std::max(1, ww)),
                static_cast<float>(y) * static_cast<float>(world_.screenHeight()) /
                    static_cast<float>(std::max(1, wh))};
    }
    glm::vec2 FromTouch(float x, float y) const {
        return {x * static_cast<float>(world_.screenWidth()), y * static_cast<float>(world_.screenHeight())};
    }

    void Away(bool& reason, bool on) {
        if (!followWindow_ && &reason != &systemBackground_) return;
        reason = on;
        if (away() != world_.inBackground()) world_.SetApplicationPaused(away());
    }

    World& world_;
    SDL_Window* window_;
    SDL_FingerID finger_ = -1;
    bool followWindow_;
    bool systemBackground_ = false, minimised_ = false, hidden_ = false, unfocused_ = false;
};

} // namespace

int RunWindowed(World& world, const WindowOptions& options) {
    bool screenshot = !options.screenshotPath.empty();
    // Mesa's software rasteriser starts a raster thread per core unless told otherwise. The game's
    // thread works while they draw (see GlRenderer::DeferShow), so it keeps a core of its own:
    // with one raster thread per core, the frames where the machine took one away ran long.
    // Other drivers do not read this; a value set by the user stays.
    if (unsigned cores = std::thread::hardware_concurrency(); cores > 2)
        setenv("LP_NUM_THREADS", std::to_string(cores - 1).c_str(), 0);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start the window system: ") + SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D view is drawn in an offscreen picture with its own depth; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Screenshots run as fast as they can; play waits for the display.
    SDL_GL_SetSwapInterval(screenshot || options.fixedFrameTime > 0 ? 0 : 1);

    std::string error;
    auto device = GlRenderer::Create(world.assetsDir(), options.samples, options.renderScale, false, error);
    if (!device) {
        Log::Error("cannot set up the renderer: " + error);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    device->SetReleasePixelsAfterUpload(options.releaseTexturePixels);
    GlRenderer* gl = device.get();
    RenderSystem& render = world.GetSystem<RenderSystem>();
    render.SetDeviceInternal(std::move(device));

    EventPump pump(world, window, !screenshot);
    pump.UpdateSize();
    bool quitRequested = false;
    int quitHandler = world.quitting.Add([&] { quitRequested = true; });

    int exitCode = 0;
    std::vector<uint8_t> shot; // the last frame's pixels, written once the GPU side is gone
    int shotWidth = 0, shotHeight = 0;
    auto present = [&] {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        gl->Present(w, h);
    };
    if (options.firstPicture) {
        world.Draw();
        present();
        SDL_GL_SwapWindow(window);
        if (options.afterFirstPicture) options.afterFirstPicture();
    }
    // On a software rasteriser the swap waits for the raster threads to finish the picture: the
    // renderer runs it inside the next frame instead (see GlRenderer::DeferShow), so they finish
    // it while the game works out that frame. The first frame of play and the last are swapped
    // at once (the sound device opens once the first is on screen).
    bool deferShow = gl->softwareRasteriser();
    auto swap = [window] { SDL_GL_SwapWindow(window); };
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0;;) {
        if (!pump.Pump()) break;
        if (options.beforeFrame && !options.beforeFrame()) break;
        if (world.inBackground()) {
            gl->ShowDeferred();
            // No frames in the background, as on a phone; the first one back gets the wall-clock
            // time spent away (real-time waits that fell due end in it) and a normal frame time.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        double dt = options.fixedFrameTime > 0 ? options.fixedFrameTime
                                               : std::chrono::duration<double>(now - last).count();
        last = now;
        world.Frame(dt);
        ++frame;
        if (quitRequested) break;
        present();
        bool done = (screenshot || options.frames > 0) && frame >= options.frames;
        if (done && screenshot) {
#ifdef __GLIBC__
            // The heap's free pages go back first: the window-sized picture read next takes them
            // instead of adding its size to the process's peak.
            malloc_trim(0);
#endif
            gl->ReadFrame(shot, shotWidth, shotHeight);
            break;
        }
        if (deferShow && frame > 1 && !done)
            gl->DeferShow(swap);
        else
            swap();
        if (frame == 1 && options.afterFirstFrame) options.afterFirstFrame();
        if (done) break;
    }
    gl->ShowDeferred();
    world.quitting.Remove(quitHandler);
    world.Quit();
    // The GPU side goes before its context does; the world keeps working headless.
    render.SetDeviceInternal(nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    // The encoder's buffers take the memory the driver gave back, not more on top of it.
    if (screenshot && !WritePng(options.screenshotPath, shotWidth, shotHeight, shot, error)) {
        Log::Error(error);
        exitCode = 1;
    }
    return exitCode;
}

} // namespace br
