#pragma once
// A shader with settings (colour). Shared by renderers; destroyed through Assets.
#include "host/core/Asset.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Host {

class Shader;

class Material final : public Asset {
public:
    static Ref<Material> Create(const Shader* shader);
    static Ref<Material> CreateCopy(const Material& source);  // shader and every setting
    // The material primitives carry until the game gives them one of its own.
    static Ref<Material> Default();

    const Shader* GetShader() const { return _shader; }
    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }

    explicit Material(const Shader* shader) : _shader(shader) {}

private:
    const Shader* _shader;
    Rgba _color{1.f, 1.f, 1.f, 1.f};
};

}  // namespace VellmoorApp::Host
