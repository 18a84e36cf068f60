#pragma once
// A directional light (the sun): shines along its object's forward axis. The renderer lights
// "Standard" materials with the first active one in the scene, or a default sun when there is none.
#include <cstdint>

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace VellmoorApp::Host {

class Light final : public Component {
public:
    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class RenderRegistry;
    static constexpr std::uint32_t Unregistered = 0xffffffffu;

    std::uint32_t _registryIndex = Unregistered;
    Rgba _color{1.f, 0.96f, 0.88f, 1.f};
    float _intensity = 1.f;
    bool _shadows = true;
};

}  // namespace VellmoorApp::Host
