// Obstacles of every size carve exactly their footprint: wider than a tile, wider than the map,
// off the surface altogether; a carved box always comes out again; and ground wider than a
// surface can address is refused rather than baked.
#include <gtest/gtest.h>

#include <recastnavigation/DetourTileCache.h>

#include <limits>
#include <string>
#include <vector>

#include "host/core/LogCapture.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/navigation/NavMeshSurface.h"
#include "host/navigation/Navigation.h"
#include "host/render/Primitive.h"

using namespace VellmoorApp::Host;

namespace {

constexpr float Step = 1.f / 30.f;
constexpr float Half = 60.f;  // of the 120 by 120 ground

class ObstacleCarvingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Ref<Object> ground = Primitive::Create(scene, PrimitiveKind::Cube);
        ground->GetTransform().SetLocalScale({2.f * Half, 1, 2.f * Half});
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ASSERT_TRUE(ground->AddComponent<NavMeshSurface>()->Bake());
    }

    Ref<NavMeshObstacle> Box(Vec3 at, Vec3 size) {
        Ref<Object> o = scene.CreateObject("Box");
        o->GetTransform().SetPosition(at);
        Ref<NavMeshObstacle> box = o->AddComponent<NavMeshObstacle>();
        box->SetCenter({0, size.y * 0.5f, 0});
        box->SetSize(size);
        box->SetCarving(true);
        return box;
    }
    bool Open(float x, float z) {
        return NavMesh::SamplePosition(scene, {x, 0, z}, 0.05f).has_value();
    }
    // Walkable points on a 1-unit grid over [x0, x1] by [z0, z1], kept within the map.
    int OpenPoints(float x0, float x1, float z0, float z1) {
        int open = 0;
        for (float x = std::max(x0, -Half + 1.f); x <= std::min(x1, Half - 1.f); x += 1.f) {
            for (float z = std::max(z0, -Half + 1.f); z <= std::min(z1, Half - 1.f); z += 1.f) {
                open += Open(x, z) ? 1 : 0;
            }
        }
        return open;
    }

    Scene scene;
};

}  // namespace

TEST_F(ObstacleCarvingTest, TheWholeFootprintIsCarvedWhateverItsSize) {
    // Tiles are 64 cells of 1/6 unit: (4, 4) is a tile corner, the worst place for a big box.
    struct Case {
        Vec3 at;
        float side;
    };
    const Case cases[] = {
        {{4, 0, 4}, 12}, {{4, 0, 4}, 30}, {{-25, 0, 20}, 30}, {{0, 0, 0}, 100}, {{50, 0, 0}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.at) + " side " + std::to_string(c.side));
        Ref<NavMeshObstacle> box = Box(c.at, {c.side, 2, c.side});
        scene.Step(Step);
        EXPECT_TRUE(box->IsCarved());
        const float h = c.side * 0.5f - 0.1f;
        EXPECT_EQ(OpenPoints(c.at.x - h, c.at.x + h, c.at.z - h, c.at.z + h), 0);
        // Open again a little beyond the footprint grown by the agent radius.
        const float out = c.side * 0.5f + 1.f;
        for (const Vec2 d : {Vec2(out, 0), Vec2(-out, 0), Vec2(0, out), Vec2(0, -out)}) {
            const float x = c.at.x + d.x, z = c.at.z + d.y;
            if (std::abs(x) < Half - 0.5f && std::abs(z) < Half - 0.5f) {
                EXPECT_TRUE(Open(x, z)) << x << ", " << z;
            }
        }
        scene.Destroy(box->GetObject());
        scene.Step(Step);
        EXPECT_TRUE(Open(c.at.x, c.at.z)) << "destroyed";
    }
}

TEST_F(ObstacleCarvingTest, ABoxFarWiderThanTheMapCarvesTheMapAndNoMore) {
    Ref<NavMeshObstacle> huge = Box({0, 0, 0}, {1e6f, 3, 1e6f});
    scene.Step(Step);
    EXPECT_TRUE(huge->IsCarved());
    EXPECT_EQ(OpenPoints(-Half, Half, -Half, Half), 0);

    scene.Destroy(huge->GetObject());
    scene.Step(Step);
    EXPECT_TRUE(Open(0, 0));
    EXPECT_TRUE(Open(-Half + 1.f, Half - 1.f));
}

TEST_F(ObstacleCarvingTest, ABoxOffTheSurfaceCarvesNothing) {
    Ref<NavMeshObstacle> away = Box({500, 0, 500}, {10, 2, 10});
    Ref<NavMeshObstacle> above = Box({0, 50, 0}, {10, 2, 10});
    Ref<NavMeshObstacle> inside = Box({10, 0, 10}, {2, 2, 2});
    scene.Step(Step);
    EXPECT_FALSE(away->IsCarved());
    EXPECT_FALSE(above->IsCarved());
    EXPECT_TRUE(inside->IsCarved());
    EXPECT_TRUE(Open(0, 0));
    EXPECT_FALSE(Open(10, 10));
    // Moved onto the map, it carves there.
    away->GetTransform().SetPosition({-20, 0, -20});
    scene.Step(Step);
    EXPECT_TRUE(away->IsCarved());
    EXPECT_FALSE(Open(-20, -20));
}

TEST_F(ObstacleCarvingTest, ARemovalMeetingAFullRequestQueueStillComesOut) {
    Ref<NavMeshObstacle> box = Box({10, 0, 10}, {3, 2, 3});
    scene.Step(Step);
    ASSERT_FALSE(Open(10, 10));
    // Someone else has filled the tile cache's request queue since the last step.
    dtTileCache* cache = scene.System<Navigation>().DetourTileCache();
    ASSERT_NE(cache, nullptr);
    const float bmin[3] = {-40, -1, -40}, bmax[3] = {-39.5f, 1, -39.5f};
    dtObstacleRef ref = 0;
    while (dtStatusSucceed(cache->addBoxObstacle(bmin, bmax, &ref))) {
    }
    scene.Destroy(box->GetObject());
    scene.Step(Step);
    EXPECT_TRUE(Open(10, 10));
}

TEST(SurfaceExtentTest, GroundWiderThanASurfaceCanBeIsRefusedWithOneError) {
    const float widest = NavMeshSurface::MaxExtent({});
    EXPECT_NEAR(widest, 2730.67f, 0.01f) << "256 tiles of 64 cells of 1/6 unit";
    struct Case {
        Vec3 scale;
        bool bakes;
    };
    const Case cases[] = {
        {{widest - 1.f, 1, 20}, true},   {{20, 1, widest - 1.f}, true},
        {{widest + 20.f, 1, 20}, false}, {{20, 1, 1e6f}, false},
        {{1e30f, 1, 1e30f}, false},      {{std::numeric_limits<float>::quiet_NaN(), 1, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.scale));
        Scene scene;
        Ref<Object> ground = Primitive::Create(scene, PrimitiveKind::Cube);
        ground->GetTransform().SetLocalScale(c.scale);
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        LogCapture log;
        EXPECT_EQ(ground->AddComponent<NavMeshSurface>()->Bake(), c.bakes);
        EXPECT_EQ(log.Errors().size(), c.bakes ? 0u : 1u);
        EXPECT_EQ(scene.System<Navigation>().IsBaked(), c.bakes);
    }
}

TEST_F(ObstacleCarvingTest, AFootprintTakesOneBoxPerTileWidePiece) {
    struct Case {
        Vec2 footprint;
        int boxes;
    };
    // Tiles are 10.67 wide; footprints grow by the agent radius (0.5) on every side.
    const Case cases[] = {{{3, 3}, 1}, {{9.6f, 2}, 1}, {{9.7f, 2}, 2}, {{30, 30}, 9}, {{30, 3}, 3}};
    const dtTileCache& cache = *scene.System<Navigation>().DetourTileCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(Vec3(c.footprint.x, 0, c.footprint.y)));
        EXPECT_EQ(NavMeshSurface::ObstacleBoxes(c.footprint, {}), c.boxes);
        Ref<NavMeshObstacle> box = Box({0, 0, 0}, {c.footprint.x, 2, c.footprint.y});
        scene.Step(Step);
        int used = 0;
        for (int i = 0; i < cache.getObstacleCount(); ++i) {
            used += cache.getObstacle(i)->state != DT_OBSTACLE_EMPTY ? 1 : 0;
        }
        EXPECT_EQ(used, c.boxes) << "as many as the navigation carves";
        scene.Destroy(box->GetObject());
        scene.Step(Step);
    }
    EXPECT_EQ(NavMeshSurface::ObstacleBoxes({std::numeric_limits<float>::quiet_NaN(), 3}, {}), 0);
}

TEST_F(ObstacleCarvingTest, PiecesWithoutRoomAreCarvedOnceRoomIsMade) {
    // Fill the tile cache but for four boxes, in small obstacles along the map's south edge.
    std::vector<Ref<NavMeshObstacle>> small;
    for (int i = 0; i < Navigation::MaxObstacles - 4; ++i) {
        const float x = -58.f + static_cast<float>(i % 100) * 1.1f;
        const float z = -58.f + static_cast<float>(i / 100) * 0.5f;
        small.push_back(Box({x, 0, z}, {0.2f, 1, 0.2f}));
    }
    scene.Step(Step);
    LogCapture log;
    Ref<NavMeshObstacle> wide = Box({10, 0, 20}, {30, 2, 30});  // nine boxes
    scene.Step(Step);
    EXPECT_FALSE(wide->IsCarved());
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_GT(OpenPoints(-4.9f, 24.9f, 5.1f, 34.9f), 0) << "partly carved at most";

    for (int i = 0; i < 5; ++i) {
        scene.Destroy(small[static_cast<std::size_t>(i)]->GetObject());
    }
    scene.Step(Step);  // the freed boxes come out...
    scene.Step(Step);  // ...and the missing pieces go in
    EXPECT_TRUE(wide->IsCarved());
    EXPECT_EQ(OpenPoints(-4.9f, 24.9f, 5.1f, 34.9f), 0);
    EXPECT_EQ(log.Warnings().size(), 1u) << "warned once";
}

TEST_F(ObstacleCarvingTest, ObstaclesKeepCarvingAfterTheDestructionOfMostOthers) {
    // Enough of them that the navigation's list closes its holes on the way.
    const int bare = OpenPoints(-46, 46, -21, 17);
    std::vector<Ref<NavMeshObstacle>> boxes;
    std::vector<Vec3> at;
    for (int i = 0; i < 90; ++i) {
        at.push_back({-45.f + 5.f * static_cast<float>(i % 18), 0,
                      -20.f + 8.f * static_cast<float>(i / 18)});
        boxes.push_back(Box(at.back(), {1, 2, 1}));
    }
    scene.Step(Step);
    const auto destroy = [&](auto doomed) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i] && doomed(i)) {
                scene.Destroy(boxes[i]->GetObject());
            }
        }
        scene.Step(Step);
    };
    destroy([](std::size_t i) { return i % 3 != 2; });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(Open(at[i].x, at[i].z), i % 3 != 2) << i;
    }
    // Then a third of the survivors, and the rest still answer for their own boxes: moved, each
    // carves at its new place only.
    const auto moved = [](std::size_t i) { return i % 3 == 2 && i % 9 != 2; };
    destroy([](std::size_t i) { return i % 9 == 2; });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (moved(i)) {
            boxes[i]->GetTransform().SetPosition(at[i] + Vec3(0, 0, 4));
        }
    }
    scene.Step(Step);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(Open(at[i].x, at[i].z)) << i;
        EXPECT_EQ(Open(at[i].x, at[i].z + 4.f), !moved(i)) << i;
        EXPECT_EQ(boxes[i] && boxes[i]->IsCarved(), moved(i)) << i;
    }
    destroy([](std::size_t) { return true; });
    EXPECT_EQ(OpenPoints(-46, 46, -21, 17), bare) << "nothing left carved";
}
