#pragma once
// Draws one primitive mesh with a shared material. Plain data the renderer reads each frame: the
// renderer joins the scene's RenderRegistry while it is added and leaves it when destroyed.
#include <cstdint>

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

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class RenderRegistry;
    static constexpr std::uint32_t Unregistered = 0xffffffffu;

    std::uint32_t _registryIndex = Unregistered;
    PrimitiveKind _mesh = PrimitiveKind::Cube;
    Ref<Material> _material;
    bool _castShadows = true;
};

}  // namespace VellmoorApp::Host
