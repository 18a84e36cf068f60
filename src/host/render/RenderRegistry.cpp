#include "host/render/RenderRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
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
    // The ground the camera sees: where its corner rays meet the ground (or ShadowDistance along
    // them when they pass over the horizon), each also raised by the caster height, so that tall
    // things just out of view still cast into it. Nothing stands in the air near the camera, so
    // the near plane itself needs no cover.
    const Mat4 toWorld = glm::inverse(camera.projection * camera.view);
    std::array<Vec3, 8> points{};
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
            const Vec3 ground = nearP + dir * std::max(t, 0.f);
            points[n++] = ground;
            points[n++] = ground + Vec3(0.f, CasterHeight, 0.f);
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

namespace {

// The six planes of a view-projection's clip volume, normals inward and of unit length.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const Mat4& m) {
        const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const glm::vec4 r3 = row(3);
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = r3 + row(i);
            planes[2 * i + 1] = r3 - row(i);
        }
        for (glm::vec4& p : planes) {
            p /= glm::length(Vec3(p));
        }
    }
    bool Touches(Vec3 center, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(Vec3(p), center) + p.w < -radius) {
                return false;
            }
        }
        return true;
    }
};

// The sphere around a mesh under a world matrix: its origin and the mesh's radius times the
// largest axis scale.
float WorldRadius(const Mat4& world, float meshRadius) {
    const float sx = glm::dot(Vec3(world[0]), Vec3(world[0]));
    const float sy = glm::dot(Vec3(world[1]), Vec3(world[1]));
    const float sz = glm::dot(Vec3(world[2]), Vec3(world[2]));
    return meshRadius * std::sqrt(std::max(sx, std::max(sy, sz)));
}

}  // namespace

void RenderRegistry::CollectInstances() {
    // Per batch key and part, how many instances: each opaque batch lays out its instances as
    // [seen, casting no shadow | seen and casting | casting into the view from outside it], so
    // the main pass draws the first two parts and the shadow pass the last two.
    std::array<std::array<std::uint32_t, 3>, KeyCount> counts{};
    _entries.clear();
    _translucent.clear();
    const CameraView& view = _list._camera;
    const Frustum camera(view.projection * view.view);
    const Frustum shadow(_list._sun.shadowViewProjection);
    const bool cull = view.present;
    const bool shadows = view.present && _list._sun.shadows;
    // How far a shadow reaches along the light per unit of height (a low sun is limited: its
    // long shadows come from the shadow box's margin of the caster height anyway).
    const Vec3 sunDir = _list._sun.direction;
    const float sunDown = std::max(-sunDir.y, 0.25f);
    std::array<float, Mesh::KindCount> meshRadius{};
    for (int k = 0; k < Mesh::KindCount; ++k) {
        meshRadius[k] = Mesh::Get(static_cast<PrimitiveKind>(k)).Radius();
    }

    for (std::uint32_t i = 0; i < _renderers.size(); ++i) {
        const MeshRenderer* r = _renderers[i].Get();
        if (r == nullptr || !r->IsActiveAndEnabled()) {
            continue;
        }
        if (!Mesh::Has(r->Mesh())) {
            // Nothing to draw it with; said once, not every frame.
            if (!_warnedUnknownMesh) {
                _warnedUnknownMesh = true;
                Log::Warning("RenderRegistry: a renderer on \"" + r->GetObject().Name() +
                             "\" names no primitive mesh (" +
                             std::to_string(static_cast<int>(r->Mesh())) + "); it is not drawn.");
            }
            continue;
        }
        const Material* material = r->SharedMaterial().Get();
        if (material == nullptr) {
            material = Material::Default().Get();
        }
        const Shading shading = ShadingOf(material->GetShader());
        const auto mesh = static_cast<std::uint8_t>(r->Mesh());
        Entry e{i,   static_cast<std::uint8_t>(mesh * ShadingCount + static_cast<int>(shading)),
                0,   material->Color(),
                0.f, r->GetTransform().LocalToWorld()};
        const Vec3 center(e.world[3]);
        const float radius = WorldRadius(e.world, meshRadius[mesh]);
        const float reach = std::max(center.y + radius, 0.f) / sunDown;
        const bool seen = !cull || camera.Touches(center, radius);
        if (shading == Shading::Sprite && e.color.a < 1.f) {
            if (seen) {
                e.depth = glm::dot(center - view.eye, view.forward);
                _translucent.push_back(e);
            }
            continue;
        }
        const bool casts = r->CastShadows() && (!shadows || shadow.Touches(center, radius));
        if (seen) {
            e.part = casts ? 1 : 0;
        } else if (casts && shadows &&
                   camera.Touches(center + sunDir * (reach / 2.f), radius + reach / 2.f)) {
            // Out of view, but its shadow (the sphere swept along the light down to the
            // ground) may fall into it.
            e.part = 2;
        } else {
            continue;
        }
        ++counts[e.key][e.part];
        _entries.push_back(e);
    }

    _list._batches.clear();
    _list._instances.resize(_entries.size() + _translucent.size());
    std::array<std::array<std::uint32_t, 3>, KeyCount> cursor{};
    std::uint32_t first = 0;
    for (int key = 0; key < KeyCount; ++key) {
        const auto& c = counts[key];
        if (c[0] + c[1] + c[2] == 0) {
            continue;
        }
        DrawBatch b;
        b.mesh = static_cast<PrimitiveKind>(key / ShadingCount);
        b.shading = static_cast<Shading>(key % ShadingCount);
        b.first = first;
        b.count = c[0] + c[1];
        b.shadowFirst = first + c[0];
        b.shadowCount = c[1] + c[2];
        _list._batches.push_back(b);
        cursor[key] = {first, first + c[0], first + c[0] + c[1]};
        first += c[0] + c[1] + c[2];
    }
    for (const Entry& e : _entries) {
        _list._instances[cursor[e.key][e.part]++] = {e.world, e.color};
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
