/*
 * Compiles two shader stages, links them into a program the object owns, and logs the driver's
 * message on failure. Build passes both sources through ForContext first, and the destructor frees
 * the program.
 */
#include "host/render/gl/GlProgram.h"

#include <string_view>

#include "host/core/Log.h"

namespace VellmoorApp::Host {

namespace {

// Returns 0 on failure with the shader already deleted, so the caller has nothing of it left to
// free.
GLuint Compile(const char* name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("GL: cannot compile ") + name +
                   (stage == GL_VERTEX_SHADER ? " vertex shader: " : " fragment shader: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id != 0) {
        glDeleteProgram(_id);
    }
}

std::string GlProgram::ForContext(const char* source, bool desktop) {
    std::string text(source);
    constexpr std::string_view es = "#version 300 es";
    // Only a source that starts with exactly this text is changed; one with a leading blank line
    // or comment passes through as it is.
    if (desktop && text.compare(0, es.size(), es) == 0) {
        text.replace(0, es.size(), "#version 330 core");
    }
    return text;
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      bool desktop) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, ForContext(vertexSource, desktop));
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, ForContext(fragmentSource, desktop));
    // Both stages are compiled before this test, so one run logs the faults of both. GL ignores
    // deleting 0.
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        Log::Error(std::string("GL: cannot link ") + name + ": " + log);
        return false;
    }
    return true;
}

}  // namespace VellmoorApp::Host
