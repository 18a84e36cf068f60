#pragma once
// A linked GL program from GLSL ES 3.00 sources. On a desktop core context the version line is
// swapped for "#version 330 core" (and precision lines are harmless there), so one set of shaders
// serves desktop, phones and WebGL2.
#include <epoxy/gl.h>

#include <string>

namespace VellmoorApp::Host {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; false (and a log error naming `name`) when the driver refuses.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               bool desktop);
    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    void Use() const { glUseProgram(_id); }

private:
    static std::string ForContext(const char* source, bool desktop);
    GLuint _id = 0;
};

}  // namespace VellmoorApp::Host
