#pragma once
// Shaders by name. The host knows "Standard" (lit), "Unlit/Color" and "Sprites/Default";
// Find answers nullptr for any other name.
#include <string>
#include <string_view>

namespace VellmoorApp::Host {

class Shader {
public:
    const std::string& Name() const { return _name; }
    bool Lit() const { return _lit; }

    static const Shader* Find(std::string_view name);
    // Tests take a shader away to exercise fallbacks, and bring it back.
    static void SetAvailable(std::string_view name, bool available);

    Shader(std::string name, bool lit) : _name(std::move(name)), _lit(lit) {}

private:
    std::string _name;
    bool _lit;
    bool _available = true;
};

}  // namespace VellmoorApp::Host
