// The renderer's headless half: the render phase's collection of the scene's renderers into the
// draw list, for a view like the game's over units standing in a grid (each a body that casts a
// shadow and a selection ring that casts none, every other ring shown). Reports the batches
// (one instanced draw each, so constant in the number of units) and counts every operator new
// inside the timed loop: once the buffers have grown it must be none.
#include <benchmark/benchmark.h>

#include "CountedAllocations.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderRegistry.h"
#include "host/render/Shader.h"

using namespace VellmoorApp;
using Host::Vec3;

namespace {

struct Field {
    Host::Scene scene;
    Host::Ref<Host::Material> body = Host::Material::Create(Host::Shader::Find("Standard"));
    Host::Ref<Host::Material> ring = Host::Material::Create(Host::Shader::Find("Standard"));

    explicit Field(int units) {
        scene.System<Host::Screen>().SetSize(1280, 720);
        Host::Ref<Host::Object> camera = scene.CreateObject("Main Camera");
        camera->SetTag(std::string(Host::Camera::MainCameraTag));
        camera->AddComponent<Host::Camera>();
        const Host::Quat pitch = Host::Euler(55.f, 0.f, 0.f);
        camera->GetTransform().SetRotation(pitch);
        camera->GetTransform().SetPosition(Vec3(-30.f, 0.f, -30.f) - pitch * Vec3(0.f, 0.f, 28.f));
        Host::Ref<Host::Object> sun = scene.CreateObject("Sun");
        sun->GetTransform().SetRotation(Host::Euler(50.f, -30.f, 0.f));
        sun->AddComponent<Host::Light>();
        Host::Ref<Host::Object> ground = scene.CreateObject("Ground");
        ground->GetTransform().SetLocalScale({120.f, 1.f, 120.f});
        ground->GetTransform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<Host::MeshRenderer>(Host::PrimitiveKind::Cube);
        for (int i = 0; i < units; ++i) {
            Host::Ref<Host::Object> unit = scene.CreateObject("Unit");
            unit->GetTransform().SetPosition({-58.f + static_cast<float>(i % 90) * 1.3f, 0.f,
                                              -58.f + static_cast<float>(i / 90) * 1.3f});
            Host::Ref<Host::Object> b = scene.CreateObject("Body");
            b->GetTransform().SetParent(&unit->GetTransform(), false);
            b->GetTransform().SetLocalPosition({0.f, 0.5f, 0.f});
            b->GetTransform().SetLocalScale({0.7f, 0.5f, 0.7f});
            b->AddComponent<Host::MeshRenderer>(Host::PrimitiveKind::Capsule)
                ->SetSharedMaterial(body);
            Host::Ref<Host::Object> r = scene.CreateObject("SelectionRing");
            r->GetTransform().SetParent(&unit->GetTransform(), false);
            r->GetTransform().SetLocalScale({1.6f, 0.02f, 1.6f});
            Host::Ref<Host::MeshRenderer> rr =
                r->AddComponent<Host::MeshRenderer>(Host::PrimitiveKind::Cylinder);
            rr->SetSharedMaterial(ring);
            rr->SetCastShadows(false);
            r->SetActive(i % 2 == 0);
        }
    }
};

void BM_Collect(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    Host::RenderRegistry& registry = field.scene.System<Host::RenderRegistry>();
    registry.Render(field.scene);  // the buffers grow once
    const long long before = Bench::Allocations();
    for (auto _ : state) {
        registry.Render(field.scene);
        benchmark::DoNotOptimize(registry.List().Instances().data());
    }
    state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - before) /
                                     static_cast<double>(state.iterations());
    state.counters["batches"] = static_cast<double>(registry.List().Batches().size());
    std::size_t drawn = 0, casting = 0;
    for (const Host::DrawBatch& b : registry.List().Batches()) {
        drawn += b.count;
        casting += b.shadowCount;
    }
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["casting"] = static_cast<double>(casting);
}
BENCHMARK(BM_Collect)->Arg(12)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
