#pragma once
// The application: an SDL2 window with an OpenGL context (3.3 core, or ES 3.0 where only that
// exists) that runs a scene. Each frame it pumps SDL's events into the scene's input devices,
// advances the clock by the real frame time (clamped, so one long stall does not teleport the
// match), runs the scene's frame, draws the draw list and the interface, and presents. The
// screen size the scene sees and the viewport are the drawable size in pixels. Closing the
// window, SIGINT or SIGTERM end Run() with status 0.
#include <memory>
#include <string>

#include "host/render/gl/GlRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace VellmoorApp::Host {

class Scene;
class SdlInput;

struct AppSettings {
    std::string title = "Vellmoor";
    int width = 1280;  // window size in SDL's units
    int height = 720;
    bool vsync = true;      // when the driver offers it
    float maxStep = 0.1f;   // seconds: the longest step the clock takes in one frame
    bool preferEs = false;  // try OpenGL ES 3.0 first (tests of the phone and web path)
};

class App {
public:
    explicit App(Scene& scene, AppSettings settings = {});
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();  // releases the GL objects, the context and the window

    // Opens the window and the context; false (with a log error) when that fails.
    bool Open();
    // Frames until the window closes or a termination signal arrives; the exit status (0).
    int Run();
    // One frame; false once the application is to quit.
    bool Frame();
    void RequestQuit() { _quit = true; }

    // Writes the next drawn frame to a PNG file before it is presented.
    void SaveScreenshot(std::string path) { _screenshotPath = std::move(path); }

    SDL_Window* Window() const { return _window; }
    bool Desktop() const { return _desktop; }
    const GlRenderer::Stats& RenderStats() const { return _renderer->LastStats(); }
    double FrameMs() const { return _frameMs; }  // wall time of the latest frame

private:
    bool CreateWindowAndContext(bool es);
    void Pump();
    void HandleWindowEvent(const SDL_Event& event);
    void UpdateSizes();
    void ApplySleepSetting();
    bool WriteScreenshot(int width, int height);

    Scene& _scene;
    AppSettings _settings;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _sdl = false;
    bool _desktop = true;
    bool _quit = false;
    bool _screenSaverDisabled = false;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<GlRenderer> _renderer;
    std::uint64_t _lastCounter = 0;
    double _frameMs = 0.0;
    int _drawableWidth = 1, _drawableHeight = 1;
    std::string _screenshotPath;
};

}  // namespace VellmoorApp::Host
