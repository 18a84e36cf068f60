/*
 * Collects OpenGL errors in one of two ways and logs each kind once. Start picks the way: the
 * driver calls OnMessage, or the renderer calls Check after a pass. Both reduce an error to a
 * 64-bit key and ask FirstOf whether to log it, so they share one table of seen keys.
 */
#include "host/render/gl/GlErrorLog.h"

#include <cstdio>
#include <functional>
#include <string>

#include "host/core/Log.h"

namespace VellmoorApp::Host {

namespace {

const char* ErrorName(GLenum code) {
    switch (code) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown error";
    }
}

// Epoxy gives the version as ten times the major plus the minor, so GL 4.3 is 43 and ES 3.2 is 32.
// A 4.1 context still qualifies through the extension.
bool HasDebugCallback() {
    const int version = epoxy_gl_version();
    return (epoxy_is_desktop_gl() ? version >= 43 : version >= 32) ||
           epoxy_has_gl_extension("GL_KHR_debug");
}

}  // namespace

GlErrorLog::~GlErrorLog() {
    // The driver holds a pointer to this object, so it must let go before the memory does.
    if (_callback) {
        glDebugMessageCallback(nullptr, nullptr);
        glDisable(GL_DEBUG_OUTPUT);
    }
}

void GlErrorLog::Start(bool callback) {
    _started = true;
    // GL may hold several error flags at once and each call clears one, hence the loop.
    while (glGetError() != GL_NO_ERROR) {
        // Whatever came before is not this log's to report.
    }
    if (!callback || !HasDebugCallback()) {
        return;
    }
    _callback = true;
    glEnable(GL_DEBUG_OUTPUT);
    // Reported inside the faulty call, so a debugger's stack shows who made it.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(&GlErrorLog::OnMessage, this);
    // Errors and undefined behaviour only: the driver's performance notes are not faults.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    // Later filter calls override earlier ones, so these two types are let through only after
    // everything was silenced.
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, GL_DONT_CARE, 0, nullptr,
                          GL_TRUE);
}

void GlErrorLog::Check(const char* pass) {
    if (!_started || _callback) {
        return;
    }
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        // The pass is part of the key: the same error in the shadow and scene passes gives two
        // lines.
        const std::uint64_t key =
            std::hash<std::string_view>{}(pass)*31u + static_cast<std::uint64_t>(code);
        if (FirstOf(key)) {
            char text[160];
            std::snprintf(text, sizeof text, "GL: %s in the %s pass", ErrorName(code), pass);
            Log::Error(text);
        }
    }
}

void GLAPIENTRY GlErrorLog::OnMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei length,
                                      const GLchar* message, const void* self) {
    // The driver may hand over one id for every error, so the text tells kinds apart.
    const std::string_view text = length >= 0
                                      ? std::string_view(message, static_cast<std::size_t>(length))
                                      : std::string_view(message);
    // GL hands the user pointer back as const; Start registered a non-const object, so casting
    // that away is allowed.
    auto* log = const_cast<GlErrorLog*>(static_cast<const GlErrorLog*>(self));
    if (log->FirstOf(std::hash<std::string_view>{}(text)*31u + type)) {
        Log::Error("GL: " + std::string(text));
    }
}

bool GlErrorLog::FirstOf(std::uint64_t key) {
    for (int i = 0; i < _seenCount; ++i) {
        if (_seen[static_cast<std::size_t>(i)] == key) {
            return false;
        }
    }
    // The 65th distinct kind lands here and logs the notice, once; kinds already stored returned
    // above.
    if (_seenCount == MaxKinds) {
        if (!_full) {
            _full = true;
            Log::Error("GL: more kinds of error than the log keeps apart; no more are reported");
        }
        return false;
    }
    // Only the first _seenCount entries are searched, so a key of zero is not mistaken for an
    // empty slot.
    _seen[static_cast<std::size_t>(_seenCount++)] = key;
    return true;
}

}  // namespace VellmoorApp::Host
