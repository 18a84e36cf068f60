#pragma once
// The real game executable under the test's X server: started with the sanitizer settings and
// the pinned system libraries, driven through xdotool, watched through screenshots of the root
// window. Screenshots and the game's log go to the screenshots folder beside the test program.
#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

#include "support/Image.h"

namespace E2e {

class GameProcess {
public:
    // Starts the game; `name` prefixes its files. Each of `environment` sets a variable
    // ("NAME=value") or removes it ("NAME") for the game.
    explicit GameProcess(std::string name, std::vector<std::string> environment = {});
    ~GameProcess();  // Stop() when it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The window is mapped and the match shows (the ground fills the middle of the view).
    bool WaitUntilPlaying(double seconds);
    unsigned long Window() const { return _window; }

    Image Shot(const std::string& step);  // the root window, saved as <name>_<step>.png
    // Screenshots until `done` holds or the time runs out; the last one in `last`.
    bool WaitFor(const std::function<bool(const Image&)>& done, double seconds,
                 const std::string& step, Image* last = nullptr);

    // X input, in window pixels from the top-left corner.
    void MoveTo(int x, int y);
    void Click(int x, int y, int button = 1);
    void Press(int button);
    void Release(int button);
    void Drag(int x0, int y0, int x1, int y1);
    void HoldKey(const std::string& key, double seconds);
    void TapKey(const std::string& key);
    void Wheel(bool up, int clicks);
    void Resize(int width, int height);
    void Focus();
    static void Sleep(double seconds);

    void Signal(int sig);
    // Asks the window to close, as a window manager's close button does.
    void RequestClose();
    // The exit status (128 + the signal for a signal's end), or -1 while it still runs after
    // `seconds`.
    int WaitForExit(double seconds);
    // Ends the game as a session's end does (SIGTERM) and fails the running test unless it
    // exits with status 0 and without a fault in its log; killed when it does not end in time.
    void Stop();
    // The handler for SIGTERM is in place: from here on SIGTERM ends the game through its
    // frame loop (or its failed start), not by the signal's default.
    bool HandlesSigterm() const;
    std::string Log() const;
    // A sanitizer's report or the absent-Ref stop in the log.
    bool FaultReported() const;

    static std::string ShotsDir();

private:
    void Xdo(const std::string& args) const;

    std::string _name;
    pid_t _pid = -1;
    unsigned long _window = 0;
    std::string _logPath;
    int _shots = 0;
};

}  // namespace E2e
