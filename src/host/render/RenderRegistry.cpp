#include "host/render/RenderRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Shader.h"

namespace VellmoorApp::Host {

template <class T>
void RenderRegistry::AddTo(std::vector<Ref<T>>& list, T& item) {
    if (item._registryIndex != T::Unregistered) {
        return;
    }
    item._registryIndex = static_cast<std::uint32_t>(list.size());
    list.push_back(item.template SelfAs<T>());
}

// Swap-remove: the last one takes the gap and learns its new place.
template <class T>
void RenderRegistry::RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    const std::uint32_t i = item._registryIndex;
    if (i == T::Unregistered || i >= list.size()) {
        return;
    }
    item._registryIndex = T::Unregistered;
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        if (T* moved = list[i].Get()) {
            moved->_registryIndex = i;
        }
    }
    list.pop_back();
}

Shading ShadingOf(const Shader* shader) {
    if (shader == nullptr) {
        return Shading::Unlit;
    }
    if (shader->Name() == "Sprites/Default") {
        return Shading::Sprite;
    }
    return shader->Lit() ? Shading::Lit : Shading::Unlit;
}

void RenderRegistry::Add(MeshRenderer& renderer) {
    AddTo(_renderers, renderer);
}
void RenderRegistry::Remove(MeshRenderer& renderer) {
    RemoveFrom(_renderers, renderer);
}
void RenderRegistry::Add(Light& light) {
    AddTo(_lights, light);
}
void RenderRegistry::Remove(Light& light) {
    RemoveFrom(_lights, light);
}

void RenderRegistry::Render(Scene& scene) {
    CollectView(scene);
    CollectSun();
    if (_list._camera.present) {
        _list._sun.shadowViewProjection = ShadowViewProjection(_list._camera, _list._sun.direction);
    }
    CollectInstances();
}

void RenderRegistry::CollectView(Scene& scene) {
    CameraView& view = _list._camera;
    Ref<Camera> main = Camera::Main(scene);
    view.present = main.Present();
    if (!main) {
        view.clear = Camera::DefaultBackground;
        return;
    }
    const Camera& camera = *main;
    const Transform& t = camera.GetTransform();
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    view.eye = t.Position();
    view.forward = t.Forward();
    view.nearClip = camera.NearClipPlane();
    view.farClip = camera.FarClipPlane();
    view.fieldOfView = camera.FieldOfView();
    view.aspect = camera.Aspect();
    view.clear = camera.BackgroundColor();
}

void RenderRegistry::CollectSun() {
    SunView& sun = _list._sun;
    sun.ambient = Ambient;
    for (const Ref<Light>& ref : _lights) {
        const Light* light = ref.Get();
        if (light == nullptr || !light->IsActiveAndEnabled()) {
            continue;
        }
        const Rgba c = light->Color();
        sun.direction = glm::normalize(light->GetTransform().Forward());
        sun.color = Vec3(c.r, c.g, c.b) * light->Intensity();
        sun.shadows = light->Shadows();
        return;
    }
    sun.direction = glm::normalize(Euler(DefaultSunEuler) * Vec3(0.f, 0.f, 1.f));
    sun.color = DefaultSunColor;
    sun.shadows = true;
}

Mat4 RenderRegistry::ShadowViewProjection(const CameraView& camera, Vec3 sunDirection) {
    // The corners of what the camera sees: its near plane, and where its corner rays meet the
    // ground (or ShadowDistance along them when they pass over the horizon); each also raised by
    // the caster height, so that tall things just out of view still cast into it.
    const Mat4 toWorld = glm::inverse(camera.projection * camera.view);
    std::array<Vec3, 16> points{};
    int n = 0;
    for (float x : {-1.f, 1.f}) {
        for (float y : {-1.f, 1.f}) {
            const glm::vec4 nearH = toWorld * glm::vec4(x, y, -1.f, 1.f);
            const glm::vec4 farH = toWorld * glm::vec4(x, y, 1.f, 1.f);
            const Vec3 nearP = Vec3(nearH) / nearH.w;
            const Vec3 dir = glm::normalize(Vec3(farH) / farH.w - nearP);
            float t = ShadowDistance;
            if (dir.y < -1e-4f) {
                t = std::min(t, -nearP.y / dir.y);
            }
            const Vec3 farP = nearP + dir * std::max(t, 0.f);
            for (Vec3 p : {nearP, farP}) {
                points[n++] = p;
                points[n++] = p + Vec3(0.f, CasterHeight, 0.f);
            }
        }
    }
    Vec3 center(0.f);
    for (const Vec3& p : points) {
        center += p / static_cast<float>(points.size());
    }
    const Vec3 dir = glm::normalize(sunDirection);
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, 1.f, 0.f);
    const Mat4 lightView = glm::lookAt(center - dir * ShadowDistance, center, up);
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : points) {
        const Vec3 q(lightView * glm::vec4(p, 1.f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Whole texels in light space, so the shadows' edges hold still while the view pans.
    const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(ShadowMapSize);
    if (texel > 0.f) {
        lo.x = std::floor(lo.x / texel) * texel;
        lo.y = std::floor(lo.y / texel) * texel;
        hi.x = lo.x + texel * ShadowMapSize;
        hi.y = lo.y + texel * ShadowMapSize;
    }
    // Eye space looks down -Z: distances are -z. Casters up to a shadow distance toward the sun.
    return glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - ShadowDistance, -lo.z + 1.f) * lightView;
}

void RenderRegistry::CollectInstances() {
    std::array<std::uint32_t, KeyCount> counts{};
    std::array<std::uint32_t, KeyCount> casters{};
    _entries.clear();
    _translucent.clear();
    const CameraView& view = _list._camera;

    for (std::uint32_t i = 0; i < _renderers.size(); ++i) {
        const MeshRenderer* r = _renderers[i].Get();
        if (r == nullptr || !r->IsActiveAndEnabled()) {
            continue;
        }
        const Material* material = r->SharedMaterial().Get();
        if (material == nullptr) {
            material = Material::Default().Get();
        }
        const Shading shading = ShadingOf(material->GetShader());
        const Rgba color = material->Color();
        const auto mesh = static_cast<std::uint8_t>(r->Mesh());
        const auto key = static_cast<std::uint8_t>(mesh * ShadingCount + static_cast<int>(shading));
        Entry e{i, key, r->CastShadows(), false, color, 0.f, Mat4(1.f)};
        if (shading == Shading::Sprite && color.a < 1.f) {
            e.translucent = true;
            e.caster = false;
            e.world = r->GetTransform().LocalToWorld();
            e.depth = glm::dot(Vec3(e.world[3]) - view.eye, view.forward);
            _translucent.push_back(e);
            continue;
        }
        ++counts[key];
        if (e.caster) {
            ++casters[key];
        }
        _entries.push_back(e);
    }

    // Opaque batches in key order; casters at the front of each.
    _list._batches.clear();
    _list._instances.resize(_entries.size() + _translucent.size());
    std::array<std::uint32_t, KeyCount> casterCursor{};
    std::array<std::uint32_t, KeyCount> otherCursor{};
    std::uint32_t first = 0;
    for (int key = 0; key < KeyCount; ++key) {
        if (counts[key] == 0) {
            continue;
        }
        DrawBatch b;
        b.mesh = static_cast<PrimitiveKind>(key / ShadingCount);
        b.shading = static_cast<Shading>(key % ShadingCount);
        b.first = first;
        b.count = counts[key];
        b.casters = casters[key];
        _list._batches.push_back(b);
        casterCursor[key] = first;
        otherCursor[key] = first + casters[key];
        first += counts[key];
    }
    for (const Entry& e : _entries) {
        std::uint32_t& slot = e.caster ? casterCursor[e.key] : otherCursor[e.key];
        _list._instances[slot++] = {_renderers[e.renderer]->GetTransform().LocalToWorld(), e.color};
    }

    // Translucent ones far to near, each run of one mesh a batch; ties keep registration order.
    std::sort(_translucent.begin(), _translucent.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.renderer < b.renderer;
    });
    for (const Entry& e : _translucent) {
        const auto mesh = static_cast<PrimitiveKind>(e.key / ShadingCount);
        if (_list._batches.empty() || !_list._batches.back().translucent ||
            _list._batches.back().mesh != mesh) {
            DrawBatch b;
            b.mesh = mesh;
            b.shading = Shading::Sprite;
            b.translucent = true;
            b.first = first;
            _list._batches.push_back(b);
        }
        ++_list._batches.back().count;
        _list._instances[first++] = {e.world, e.color};
    }
}

}  // namespace VellmoorApp::Host
