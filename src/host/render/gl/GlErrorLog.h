#pragma once
// OpenGL's errors through the host log, each kind once so that a mistake made every frame does
// not flood it. Where the context offers a debug callback (GL 4.3, ES 3.2 or KHR_debug) the
// driver reports each error as it happens, naming the call; elsewhere Check() reads glGetError
// after each render pass. The renderer starts it in debug builds only.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>

namespace VellmoorApp::Host {

class GlErrorLog {
public:
    GlErrorLog() = default;
    GlErrorLog(const GlErrorLog&) = delete;
    GlErrorLog& operator=(const GlErrorLog&) = delete;
    ~GlErrorLog();  // needs the context still current when the callback is installed

    // With the context current: the callback when the context has one and `callback` allows
    // it, else polling.
    void Start(bool callback = true);
    // Reports what glGetError holds, naming `pass`; nothing while the callback reports or
    // before Start.
    void Check(const char* pass);
    bool Callback() const { return _callback; }

private:
    static void GLAPIENTRY OnMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                     GLsizei length, const GLchar* message, const void* self);
    // True the first time `key` comes; no allocation, so a repeated error costs a search only.
    bool FirstOf(std::uint64_t key);

    bool _started = false;
    bool _callback = false;
    static constexpr int MaxKinds = 64;  // distinct reports kept; past them one last notice
    std::array<std::uint64_t, MaxKinds> _seen{};
    int _seenCount = 0;
    bool _full = false;
};

}  // namespace VellmoorApp::Host
