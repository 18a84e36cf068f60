#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

#include "host/core/Assets.h"
#include "host/core/Log.h"
#include "host/core/LogCapture.h"
#include "host/core/Math.h"
#include "host/core/Random.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Primitive.h"
#include "host/render/Shader.h"

using namespace VellmoorApp::Host;

TEST(TimeTest, ScaledAndUnscaledClocks) {
    Time t;
    t.SetTimeScale(0.5f);
    t.Advance(0.2f);
    t.Advance(0.2f);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(t.UnscaledTime(), 0.4f);
    EXPECT_FLOAT_EQ(t.ScaledTime(), 0.2f);
    t.SetTimeScale(0.f);
    t.Advance(1.f);
    EXPECT_EQ(t.DeltaTime(), 0.f);
    EXPECT_FLOAT_EQ(t.UnscaledTime(), 1.4f);
}

TEST(TimeTest, ANonFiniteTimeScaleReadsAsPaused) {
    for (const float scale :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.f}) {
        Time t;
        t.SetTimeScale(scale);
        t.Advance(0.2f);
        EXPECT_EQ(t.TimeScale(), 0.f) << scale;
        EXPECT_EQ(t.DeltaTime(), 0.f) << scale;
        EXPECT_EQ(t.ScaledTime(), 0.f) << scale;
        EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.2f) << scale;
    }
}

TEST(TimeTest, TimeScalesAndDeltasStayWithinBounds) {
    constexpr float Max = std::numeric_limits<float>::max();
    struct Case {
        float scale;
        float expected;
    };
    for (const Case c :
         {Case{Time::MaxTimeScale, Time::MaxTimeScale},
          Case{Time::MaxTimeScale * 1.01f, Time::MaxTimeScale}, Case{1e10f, Time::MaxTimeScale},
          Case{1e30f, Time::MaxTimeScale}, Case{Max, Time::MaxTimeScale}}) {
        Time t;
        t.SetTimeScale(c.scale);
        EXPECT_EQ(t.TimeScale(), c.expected) << c.scale;
        t.Advance(0.02f);
        EXPECT_FLOAT_EQ(t.DeltaTime(), 0.02f * c.expected) << c.scale;
    }
    Time t;
    t.SetTimeScale(Time::MaxTimeScale);
    t.Advance(Max);
    EXPECT_EQ(t.DeltaTime(), Max) << "finite, however long the frame";
    EXPECT_EQ(t.UnscaledDeltaTime(), Max);
    t.Advance(std::numeric_limits<float>::infinity());
    EXPECT_EQ(t.UnscaledDeltaTime(), 0.f) << "an infinite frame is no frame, as a NaN one";
    EXPECT_EQ(t.DeltaTime(), 0.f);
    EXPECT_EQ(t.UnscaledTime(), Max);
}

TEST(RandomTest, ClosedRangeAndSeedRepeats) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        float v = a.Range(-0.4f, 0.4f);
        EXPECT_GE(v, -0.4f);
        EXPECT_LE(v, 0.4f);
        EXPECT_EQ(v, b.Range(-0.4f, 0.4f));
    }
    EXPECT_EQ(a.Range(3.f, 3.f), 3.f);
}

TEST(LogTest, CaptureCollectsByLevel) {
    LogCapture capture;
    Log::Error("bad");
    Log::Warning("careful");
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"bad"});
    EXPECT_EQ(capture.Warnings(), std::vector<std::string>{"careful"});
}

TEST(MathTest, RgbaKeysAreExactColours) {
    std::unordered_set<Rgba> set{{0.5f, 0.5f, 0.5f, 1.f}};
    EXPECT_TRUE(set.count({0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_FALSE(set.count({0.5f, 0.5f, 0.5f, 0.99f}));
    EXPECT_EQ(ToString(Vec3(1, -2.5f, 3)), "(1.00, -2.50, 3.00)");
    RectF r{-60, -40, 120, 80};
    EXPECT_EQ(r.XMax(), 60.f);
    EXPECT_EQ(r.YMax(), 40.f);
}

TEST(MaterialTest, ShaderLookupCopyAndDestruction) {
    EXPECT_NE(Shader::Find("Standard"), nullptr);
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    Ref<Material> m = Material::Create(Shader::Find("Standard"));
    m->SetColor({1, 0, 0, 1});
    Ref<Material> copy = Material::CreateCopy(*m);
    EXPECT_EQ(copy->GetShader(), m->GetShader());
    EXPECT_EQ(copy->Color(), (Rgba{1, 0, 0, 1}));
    EXPECT_FALSE(copy == m);
    Assets::Destroy(m);
    EXPECT_FALSE(m);
    EXPECT_TRUE(copy);
    Assets::Destroy(copy);
    Shader::SetAvailable("Standard", false);
    EXPECT_EQ(Shader::Find("Standard"), nullptr);
    Shader::SetAvailable("Standard", true);
}

TEST(PrimitiveTest, EachKindBringsRendererAndCollider) {
    Scene scene;
    for (PrimitiveKind k : {PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder,
                            PrimitiveKind::Cube, PrimitiveKind::Plane, PrimitiveKind::Quad}) {
        Ref<Object> o = Primitive::Create(scene, k);
        EXPECT_EQ(o->Name(), Primitive::Name(k));
        ASSERT_TRUE(o->GetComponent<MeshRenderer>());
        EXPECT_EQ(o->GetComponent<MeshRenderer>()->Mesh(), k);
        EXPECT_TRUE(o->GetComponent<MeshRenderer>()->CastShadows());
        EXPECT_TRUE(o->GetComponent<Collider>());
    }
    EXPECT_EQ(Primitive::Size(PrimitiveKind::Capsule), Vec3(1, 2, 1));
    EXPECT_EQ(static_cast<int>(PrimitiveKind::Cube), 3);
}
