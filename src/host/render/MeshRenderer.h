#pragma once
// Draws one primitive mesh with a shared material. Plain data the renderer reads each frame.
#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/render/Material.h"
#include "host/render/PrimitiveKind.h"

namespace VellmoorApp::Host {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveKind mesh) : _mesh(mesh) {}

    PrimitiveKind Mesh() const { return _mesh; }
    void SetMesh(PrimitiveKind mesh) { _mesh = mesh; }
    // The renderer never owns its material; an absent one draws with Material::Default().
    Ref<Material> SharedMaterial() const { return _material; }
    void SetSharedMaterial(Ref<Material> material) { _material = std::move(material); }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

private:
    PrimitiveKind _mesh = PrimitiveKind::Cube;
    Ref<Material> _material;
    bool _castShadows = true;
};

}  // namespace VellmoorApp::Host
