#pragma once
// What the renderer draws in one frame, collected headless from the scene's shown renderers
// (RenderRegistry) so that it can be checked without GL. Instances are grouped into batches, one
// instanced draw each: the opaque batches first, one per mesh and shading, then the translucent
// instances far to near in runs of one mesh. An opaque batch holds the instances the camera
// sees that cast no shadow, then those it sees that cast one, then the casters outside the view
// whose shadows may fall into it: the main pass draws `count` from `first`, the shadow pass
// `shadowCount` from `shadowFirst`. Instances outside both are left out.
#include <cstdint>
#include <span>
#include <vector>

#include "host/core/Math.h"
#include "host/render/PrimitiveKind.h"

namespace VellmoorApp::Host {

class Shader;

// How a material's shader is drawn: "Standard" is lit by the sun and the ambient term,
// "Unlit/Color" is its colour alone, "Sprites/Default" its colour alone with alpha blending.
enum class Shading : std::uint8_t { Lit = 0, Unlit = 1, Sprite = 2 };
inline constexpr int ShadingCount = 3;
Shading ShadingOf(const Shader* shader);  // a material without a shader draws unlit

struct DrawInstance {
    Mat4 world;  // the object's local-to-world matrix
    Rgba color;  // the material's colour
};

struct DrawBatch {
    PrimitiveKind mesh = PrimitiveKind::Cube;
    Shading shading = Shading::Lit;
    bool translucent = false;
    std::uint32_t first = 0;        // index of its first instance in the main pass
    std::uint32_t count = 0;        // instances in the main pass
    std::uint32_t shadowFirst = 0;  // index of its first shadow caster
    std::uint32_t shadowCount = 0;  // shadow casters (none for translucent batches)
};

struct CameraView {
    bool present = false;  // without a main camera only the clear colour and the interface show
    Mat4 view{1.f};        // world to GL eye space
    Mat4 projection{1.f};
    Vec3 eye{0.f};
    Vec3 forward{0.f, 0.f, 1.f};
    float nearClip = 0.3f;
    float farClip = 1000.f;
    float fieldOfView = 60.f;  // vertical, degrees
    float aspect = 16.f / 9.f;
    Rgba clear{0.f, 0.f, 0.f, 1.f};
};

struct SunView {
    Vec3 direction{0.f, -1.f, 0.f};  // unit, the way the light travels
    Vec3 color{1.f};                 // colour times intensity
    Vec3 ambient{0.f};
    bool shadows = true;
    // World to the shadow map's clip space: an orthographic view along the sun that covers what
    // the camera sees of the ground, up to RenderRegistry::ShadowDistance away.
    Mat4 shadowViewProjection{1.f};
};

class DrawList {
public:
    std::span<const DrawInstance> Instances() const { return _instances; }
    std::span<const DrawBatch> Batches() const { return _batches; }
    const CameraView& Camera() const { return _camera; }
    const SunView& Sun() const { return _sun; }

    // The instances of one batch in the main pass, and its shadow casters.
    std::span<const DrawInstance> Of(const DrawBatch& batch) const {
        return Instances().subspan(batch.first, batch.count);
    }
    std::span<const DrawInstance> CastersOf(const DrawBatch& batch) const {
        return Instances().subspan(batch.shadowFirst, batch.shadowCount);
    }

private:
    friend class RenderRegistry;
    std::vector<DrawInstance> _instances;
    std::vector<DrawBatch> _batches;
    CameraView _camera;
    SunView _sun;
};

}  // namespace VellmoorApp::Host
