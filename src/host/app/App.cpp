/*
 * Opens the window and its GL context, then runs the frame loop that drives the scene. Open has to
 * succeed before Run, because each frame uses the window, renderer and input that it creates. A
 * frame measures the elapsed time, refreshes the sizes, drains SDL's events, steps the scene by a
 * bounded time, draws it with the interface on top and swaps the buffers. A close request or a
 * termination signal only raises a flag, which the loop checks before it steps the scene.
 */
#include "host/app/App.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <csignal>
#include <cstring>
#include <vector>

#include "host/app/SdlInput.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/input/InputSystem.h"
#include "host/render/RenderRegistry.h"
#include "host/ui/UiSystem.h"

namespace VellmoorApp::Host {

namespace {

// A volatile sig_atomic_t is what a signal handler may portably write. Frame polls it once per
// pass, so nothing else has to happen inside the handler.
volatile std::sig_atomic_t g_terminate = 0;

extern "C" void OnTerminate(int) {
    g_terminate = 1;
}

// Ours before SDL starts, so SDL leaves SIGINT and SIGTERM alone and the frame loop ends itself.
void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Drivers that run without showing anything: fine for a test that asks for one, a game that
// runs invisibly forever otherwise.
bool ShowsNothing(const char* driver) {
    return driver != nullptr &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// SDL_VIDEODRIVER (or the hint) names `driver`, alone or in a comma-separated list.
bool AskedFor(const char* driver) {
    // The hint also reflects the environment variable of the same name, so one lookup covers both.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr || driver == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(driver);
    // With "x11,dummy" and the driver "dummy", the first name has length 3 and is passed over, p
    // moves on by 4 to "dummy", and that matches. The last name has no comma after it, so p lands
    // on the terminator and the loop ends.
    for (const char* p = asked; *p != '\0';) {
        const char* end = std::strchr(p, ',');
        const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (n == length && SDL_strncasecmp(p, driver, n) == 0) {
            return true;
        }
        p += end != nullptr ? n + 1 : n;
    }
    return false;
}

bool IsMobilePlatform() {
    const char* platform = SDL_GetPlatform();
    return std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0;
}

}  // namespace

App::App(Scene& scene, AppSettings settings) : _scene(scene), _settings(std::move(settings)) {}

// Each piece is checked on its own, because Open may have stopped at any step. The order is the
// reverse of creation: GL objects, context, window, then SDL itself.
App::~App() {
    _renderer.reset();  // its GL objects go while the context is current
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_sdl) {
        SDL_EnableScreenSaver();
        SDL_Quit();
    }
}

// On failure it answers false and leaves whatever was already opened to the destructor.
bool App::Open() {
    InstallSignalHandlers();
    // Each physical device read once: no mouse made up from touches, no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("no display to open the window on: ") + SDL_GetError());
        return false;
    }
    // Set as soon as SDL_Init succeeds, so that the later failure paths still reach SDL_Quit.
    _sdl = true;
    // Without a usable display SDL falls back to a driver that shows nothing; refuse it unless
    // the user asked for it by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNothing(driver) && !AskedFor(driver)) {
        Log::Error(std::string("no display to open the window on: SDL found only its '") + driver +
                   "' video driver, which shows nothing (set DISPLAY to a running X server, or "
                   "SDL_VIDEODRIVER=" +
                   driver + " to run without a window)");
        return false;
    }
    const bool es = _settings.preferEs;
    // The preferred API goes first and the other is the fallback: with preferEs set, ES 3.0 is
    // tried and then desktop core 3.3.
    if (!CreateWindowAndContext(es) && !CreateWindowAndContext(!es)) {
        Log::Error(std::string("SDL: no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(_settings.vsync ? 1 : 0);  // refused without vsync: run free
    _renderer = std::make_unique<GlRenderer>();
    if (!_renderer->Init(_desktop)) {
        Log::Error("GL: cannot set up the renderer");
        return false;
    }

    Screen& screen = _scene.System<Screen>();
    screen.SetMobilePlatform(IsMobilePlatform());
    // Seeds the focus from the window's present state; later changes arrive as window events.
    screen.SetFocused((SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS) != 0);
    _input = std::make_unique<SdlInput>(_scene.System<InputSystem>());
    _input->ReportDevices();
    _scene.System<RenderRegistry>();
    // Has to follow the creation of _input, which receives the sizes too.
    UpdateSizes();
    // SDL keeps the display awake from its start; the scene's setting decides from here on.
    _screenSaverDisabled = SDL_IsScreenSaverEnabled() == SDL_FALSE;
    ApplySleepSetting();
    // Read last, so that the time spent opening does not count toward the first frame.
    _lastCounter = SDL_GetPerformanceCounter();
    return true;
}

// Makes one attempt for one API. A failed attempt may leave a window or a context in the members;
// the next attempt or the destructor removes them.
bool App::CreateWindowAndContext(bool es) {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    // Clears what an earlier attempt asked for. The attributes must be set before the window is
    // created, since SDL picks the window's pixel format from them; that is also why a retry needs
    // a new window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifndef NDEBUG
    // The driver's own account of each GL error, through the renderer's error log.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
    _window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, _settings.width, _settings.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) {
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        return false;
    }
    if (SDL_GL_MakeCurrent(_window, _context) != 0) {
        Log::Error(std::string("SDL: cannot make the OpenGL context current: ") + SDL_GetError());
        return false;
    }
    // Asked only now because epoxy inspects the current context. Init takes the answer to set up
    // the renderer.
    _desktop = epoxy_is_desktop_gl();
    return true;
}

int App::Run() {
    while (Frame()) {
    }
    return 0;
}

bool App::Frame() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - _lastCounter) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    // The true duration, taken before the step is capped below.
    _frameMs = seconds * 1000.0;

    // Runs ahead of the events, so that input is handled with this frame's window and drawable
    // sizes.
    UpdateSizes();
    Pump();
    if (g_terminate != 0) {
        _quit = true;
    }
    if (_quit) {
        return false;
    }

    // A long stall slows the game instead of making it jump: with a maxStep of 0.1, a pause of 2 s
    // advances the scene by 0.1 s.
    float step = static_cast<float>(seconds);
    if (step > _settings.maxStep) {
        step = _settings.maxStep;
    }
    _scene.GetTime().Advance(step);
    _scene.Frame();
    // After the scene's step, so that a sleep setting changed during it takes effect in the same
    // frame.
    ApplySleepSetting();

    // The interface over the 3-D view, laid out for this frame's screen.
    const UiDrawList* ui = nullptr;
    if (UiSystem* interface = _scene.FindSystem<UiSystem>()) {
        ui = &interface->BuildDrawList(_scene);
    }
    _renderer->Draw(_scene.System<RenderRegistry>().List(), ui, _drawableWidth, _drawableHeight);
    // Read back after drawing and before the swap, since the back buffer's content is undefined
    // once swapped. Clearing the path makes each request good for one frame.
    if (!_screenshotPath.empty()) {
        WriteScreenshot(_drawableWidth, _drawableHeight);
        _screenshotPath.clear();
    }
    SDL_GL_SwapWindow(_window);
    return !_quit;
}

void App::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            _quit = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(event);
        } else {
            _input->Handle(event);
        }
    }
}

void App::HandleWindowEvent(const SDL_Event& event) {
    Screen& screen = _scene.System<Screen>();
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            screen.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            screen.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // Only a leave with none of the left, middle and right buttons held is passed on.
            if ((SDL_GetMouseState(nullptr, nullptr) &
                 (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK)) == 0) {
                _input->PointerLeft(_window);  // a drag goes on reporting through the capture
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            _quit = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Applied at once, so that events later in the same queue and this frame's drawing
            // already use the new size.
            UpdateSizes();
            break;
        default:
            break;
    }
}

// Window size and drawable size differ on high-density displays: a 1280 by 720 window may have
// 2560 by 1440 pixels. The screen gets the pixels, while the input gets both.
void App::UpdateSizes() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // A drawable size of zero becomes 1, so the screen, renderer and screenshot never get an empty
    // one.
    _drawableWidth = _drawableWidth > 0 ? _drawableWidth : 1;
    _drawableHeight = _drawableHeight > 0 ? _drawableHeight : 1;
    _scene.System<Screen>().SetSize(_drawableWidth, _drawableHeight);
    _input->SetSizes(ww, wh, _drawableWidth, _drawableHeight);
}

void App::ApplySleepSetting() {
    const bool neverSleep = _scene.System<Screen>().GetSleepTimeout() == SleepTimeout::NeverSleep;
    // _screenSaverDisabled mirrors what SDL was last told, so the call made each frame reaches SDL
    // only when the setting changes.
    if (neverSleep == _screenSaverDisabled) {
        return;
    }
    _screenSaverDisabled = neverSleep;
    if (neverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool App::WriteScreenshot(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA with unsigned bytes is a combination that both desktop GL and ES accept for reading
    // back, at 4 bytes per pixel.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; PNG's top-down.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and then 1 and 3 change
    // places, and the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    const bool ok = stbi_write_png(_screenshotPath.c_str(), width, height, 4, pixels.data(),
                                   static_cast<int>(stride)) != 0;
    if (!ok) {
        Log::Error("Cannot write the screenshot " + _screenshotPath);
    }
    return ok;
}

}  // namespace VellmoorApp::Host
