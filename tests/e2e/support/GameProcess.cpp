/*
 * Starts the game as a child process, steers it with xdotool and judges it by what appears on
 * screen. After the constructor's fork, WaitUntilPlaying has to find the window, since MoveTo,
 * Resize, Focus and RequestClose address it by the id stored there. WaitFor polls Shot until the
 * picture satisfies the test. A positive _pid means a child not yet reaped; WaitForExit and Stop
 * reset it to -1 on collecting the exit status.
 */
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace E2e {

namespace {

// The command goes through the shell, so redirections in it work. Its exit status is dropped: a
// helper that fails shows only by missing output.
std::string Run(const std::string& command) {
    // Helpers run without the libraries pinned for the game.
    std::string out;
    FILE* pipe = popen(("env -u LD_PRELOAD " + command).c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    pclose(pipe);
    return out;
}

// A steady clock, so that a change of the system time cannot stretch or cut short a deadline.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string GameProcess::ShotsDir() {
    mkdir(E2E_SHOTS, 0755);
    return E2E_SHOTS;
}

GameProcess::GameProcess(std::string name, std::vector<std::string> environment)
    : _name(std::move(name)) {
    _logPath = ShotsDir() + "/" + _name + ".log";
    // A run's screenshots alone in the folder, not beside an earlier run's of other steps.
    for (const auto& file : std::filesystem::directory_iterator(ShotsDir())) {
        const std::string base = file.path().filename().string();
        if (base.rfind(_name + "_", 0) == 0 && file.path().extension() == ".png") {
            std::filesystem::remove(file.path());
        }
    }
    environment.insert(
        environment.begin(),
        {std::string("LD_PRELOAD=") + E2E_PRELOAD, std::string("ASAN_OPTIONS=") + E2E_ASAN,
         std::string("LSAN_OPTIONS=") + E2E_LSAN, "LIBGL_ALWAYS_SOFTWARE=1"});
    // Without '=', find gives npos and substr takes the whole entry, so "NAME" and "NAME=value"
    // both have the key "NAME".
    const auto key = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& change : environment) {
            replaced = replaced || key(change) == key(entry);
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    for (const std::string& change : environment) {
        // A bare "NAME" has already kept the inherited variable out above; leaving it out here as
        // well is what removes it.
        if (change.find('=') != std::string::npos) {
            env.push_back(change);
        }
    }
    // These pointers lead into the strings of env, which must not change before execve. The
    // closing null marks the end of the array.
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    _pid = fork();
    if (_pid == 0) {
        const int log = open(_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        char* argv[] = {const_cast<char*>(E2E_GAME), nullptr};
        execve(E2E_GAME, argv, envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
        // from the test program; WaitForExit then reports 127.
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    if (_pid > 0) {
        Stop();
    }
}

void GameProcess::Stop() {
    if (_pid <= 0) {
        return;
    }
    kill(_pid, SIGTERM);
    // The sanitizer build's leak check at exit takes a few seconds on a busy machine.
    const int status = WaitForExit(60.0);
    if (status < 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
        ADD_FAILURE() << _name << ": still running a minute after SIGTERM\n" << Log();
        return;
    }
    // A game ended by SIGTERM's default action would give 128 + 15 = 143 here and fail the test.
    EXPECT_EQ(status, 0) << _name << ": exit status after SIGTERM\n" << Log();
    EXPECT_FALSE(FaultReported()) << _name << "\n" << Log();
}

bool GameProcess::HandlesSigterm() const {
    // SigCgt in the process's status: the caught signals, a hexadecimal mask (bit n-1: signal n).
    std::ifstream in("/proc/" + std::to_string(_pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
            // SIGTERM is 15, so bit 14 decides: the hexadecimal mask 4002 has it set, 0002 does
            // not.
            return (mask >> (SIGTERM - 1) & 1ull) != 0;
        }
    }
    return false;
}

void GameProcess::Xdo(const std::string& args) const {
    Run("xdotool " + args + " >/dev/null 2>&1");
}

// Finding the window and seeing the ground share one time limit, but the ground gets at least a
// second when the window turns up at the last moment.
bool GameProcess::WaitUntilPlaying(double seconds) {
    const double end = Seconds() + seconds;
    while (_window == 0 && Seconds() < end) {
        const std::string id = Run("xdotool search --onlyvisible --name '^Vellmoor$' 2>/dev/null");
        // Only the first id in the output is read; no output gives 0, which stands for no window
        // yet.
        _window = std::strtoul(id.c_str(), nullptr, 10);
        if (_window == 0) {
            Sleep(0.2);
        }
    }
    if (_window == 0) {
        return false;
    }
    // The ground colour lit by the sun, in the strip between the bottom panels.
    return WaitFor(
        [](const Image& shot) {
            return shot.ShareNear({560, 600, 160, 60}, {56, 71, 51}, 14) > 0.5;
        },
        std::max(1.0, end - Seconds()), "playing");
}

Image GameProcess::Shot(const std::string& step) {
    char index[8];
    // The running number sorts the files in the order taken and keeps repeated steps apart, as in
    // view_00_still.png and view_01_still.png.
    std::snprintf(index, sizeof index, "%02d", _shots++);
    const std::string path = ShotsDir() + "/" + _name + "_" + index + "_" + step + ".png";
    Run("import -window root 'PNG24:" + path + "' 2>/dev/null");
    return Image::Load(path);
}

// Time is checked after a try, so even zero seconds gives one screenshot. `done` sees each
// readable screenshot once, in order, so it may keep state between calls; an unreadable one counts
// as a failed try.
bool GameProcess::WaitFor(const std::function<bool(const Image&)>& done, double seconds,
                          const std::string& step, Image* last) {
    const double end = Seconds() + seconds;
    while (true) {
        // One file per wait: each try overwrites it.
        const int keep = _shots;
        Image shot = Shot(step);
        const bool ok = !shot.Empty() && done(shot);
        if (last != nullptr) {
            *last = shot;
        }
        if (ok || Seconds() >= end) {
            return ok;
        }
        _shots = keep;
        Sleep(0.3);
    }
}

void GameProcess::MoveTo(int x, int y) {
    Xdo("mousemove --window " + std::to_string(_window) + " " + std::to_string(x) + " " +
        std::to_string(y));
}

void GameProcess::Press(int button) {
    Xdo("mousedown " + std::to_string(button));
}

void GameProcess::Release(int button) {
    Xdo("mouseup " + std::to_string(button));
}

void GameProcess::Click(int x, int y, int button) {
    MoveTo(x, y);
    // The pauses spread the move, the press and the release over time, so that they need not fall
    // into one frame of the game.
    Sleep(0.15);
    Press(button);
    Sleep(0.15);
    Release(button);
    Sleep(0.1);
}

void GameProcess::Drag(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    Sleep(0.15);
    Press(1);
    for (int i = 1; i <= 6; ++i) {
        Sleep(0.08);
        // Multiplying before dividing puts the last step exactly on the end: from 100 to 200, x
        // goes 116, 133, 150, 166, 183, 200.
        MoveTo(x0 + (x1 - x0) * i / 6, y0 + (y1 - y0) * i / 6);
    }
    Sleep(0.2);
    Release(1);
    Sleep(0.1);
}

void GameProcess::HoldKey(const std::string& key, double seconds) {
    Xdo("keydown " + key);
    Sleep(seconds);
    Xdo("keyup " + key);
}

void GameProcess::TapKey(const std::string& key) {
    HoldKey(key, 0.15);
}

void GameProcess::Wheel(bool up, int clicks) {
    for (int i = 0; i < clicks; ++i) {
        // X reports the wheel as mouse buttons, 4 for up and 5 for down.
        Xdo(std::string("click ") + (up ? "4" : "5"));
        Sleep(0.1);
    }
}

void GameProcess::Resize(int width, int height) {
    Xdo("windowsize " + std::to_string(_window) + " " + std::to_string(width) + " " +
        std::to_string(height));
}

void GameProcess::Focus() {
    Xdo("windowfocus " + std::to_string(_window));
}

void GameProcess::Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void GameProcess::RequestClose() {
    // WM_DELETE_WINDOW through WM_PROTOCOLS: what the close button of a window manager sends.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || _window == 0) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = _window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, _window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

void GameProcess::Signal(int sig) {
    // kill with a pid of -1 would signal every process the user may signal, so a child already
    // reaped must stop here.
    if (_pid > 0) {
        kill(_pid, sig);
    }
}

// The status can be collected once: after that _pid is -1, and a further call returns -1 straight
// away.
int GameProcess::WaitForExit(double seconds) {
    const double end = Seconds() + seconds;
    while (_pid > 0) {
        int status = 0;
        const pid_t done = waitpid(_pid, &status, WNOHANG);
        if (done == _pid) {
            _pid = -1;
            // An end by SIGKILL (9), for example, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (Seconds() >= end) {
            return -1;
        }
        Sleep(0.1);
    }
    return -1;
}

std::string GameProcess::Log() const {
    std::ifstream in(_logPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The exit status alone is not enough: by default an undefined-behaviour report ("runtime error:")
// lets the program run on, and it may still exit with 0.
bool GameProcess::FaultReported() const {
    const std::string log = Log();
    return log.find("ERROR: AddressSanitizer") != std::string::npos ||
           log.find("ERROR: LeakSanitizer") != std::string::npos ||
           log.find("runtime error:") != std::string::npos ||
           log.find("dereferenced an absent Ref") != std::string::npos;
}

}  // namespace E2e
