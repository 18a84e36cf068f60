/*
 * Keeps one shared table of built-in shaders and finds them by exact name, passing over those
 * switched off.
 */
#include "host/render/Shader.h"

#include <array>

namespace VellmoorApp::Host {

namespace {
std::array<Shader, 3>& BuiltIns() {
    // Made on the first call and never resized, so a pointer from Find stays valid across later
    // lookups.
    static std::array<Shader, 3> shaders{Shader("Standard", true), Shader("Unlit/Color", false),
                                         Shader("Sprites/Default", false)};
    return shaders;
}
}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (Shader& s : BuiltIns()) {
        if (s._name == name && s._available) {
            return &s;
        }
    }
    return nullptr;
}

void Shader::SetAvailable(std::string_view name, bool available) {
    for (Shader& s : BuiltIns()) {
        if (s._name == name) {
            s._available = available;
        }
    }
}

}  // namespace VellmoorApp::Host
