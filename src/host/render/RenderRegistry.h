#pragma once
// The scene's renderers and lights, and the collection step that turns them into the frame's
// draw list (Scene::System<RenderRegistry>()). Renderers and lights register themselves while
// they are added and leave when they are destroyed; the registry holds Refs only, so a destroyed
// renderer is never drawn. The render phase (after the navigation step) collects:
//   - every registered renderer that is enabled on an active object, with its object's world
//     matrix and its shared material's colour (Material::Default() when it has none), left out
//     of the main pass when its bounding sphere is outside the camera's view and out of the
//     shadow pass when it is outside the shadow map's box;
//     A renderer whose mesh is not a primitive kind is left out (with one warning per scene);
//   - the main camera's view (absent without a main camera: nothing of the scene is drawn);
//   - the first active directional light as the sun, or the default sun.
// Nothing is allocated once the buffers have grown to the scene's size.
#include <cstdint>
#include <vector>

#include "host/core/Ref.h"
#include "host/core/SceneSystem.h"
#include "host/render/DrawList.h"

namespace VellmoorApp::Host {

class Light;
class MeshRenderer;

class RenderRegistry final : public SceneSystem {
public:
    // Light the scene gets without a Light of its own: from high up, over the viewer's left
    // shoulder, so that the top faces of the default camera's view show about their own colour.
    static constexpr Vec3 DefaultSunEuler{50.f, -30.f, 0.f};
    static constexpr Vec3 DefaultSunColor{0.62f, 0.6f, 0.56f};
    static constexpr Vec3 Ambient{0.52f, 0.54f, 0.58f};
    // The shadow map: its side in texels, how far along the ground from the camera it reaches,
    // and how tall the casters it must catch stand above the ground at most.
    static constexpr int ShadowMapSize = 2048;
    static constexpr float ShadowDistance = 160.f;
    static constexpr float CasterHeight = 4.f;

    static Mat4 ShadowViewProjection(const CameraView& camera, Vec3 sunDirection);

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(Light& light);
    void Remove(Light& light);
    std::size_t RendererCount() const { return _renderers.size(); }

    // The draw list of the latest render phase.
    const DrawList& List() const { return _list; }

    void Render(Scene& scene) override;

private:
    static constexpr int KeyCount = 6 * ShadingCount;  // mesh-major, shading-minor

    struct Entry {
        std::uint32_t renderer;  // index into _renderers
        std::uint8_t key;        // batch key
        std::uint8_t part;       // 0 seen, 1 seen and casting, 2 casting only (DrawBatch)
        Rgba color;
        float depth;  // along the view axis, for the translucent ones
        Mat4 world;
    };

    template <class T>
    static void AddTo(std::vector<Ref<T>>& list, T& item);
    template <class T>
    static void RemoveFrom(std::vector<Ref<T>>& list, T& item);
    void CollectView(Scene& scene);
    void CollectSun();
    void CollectInstances();

    std::vector<Ref<MeshRenderer>> _renderers;
    std::vector<Ref<Light>> _lights;
    std::vector<Entry> _entries;
    std::vector<Entry> _translucent;
    DrawList _list;
    bool _warnedUnknownMesh = false;
};

}  // namespace VellmoorApp::Host
