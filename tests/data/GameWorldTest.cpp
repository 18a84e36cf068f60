/*
 * Pins down how a game world behaves over its lifetime: it becomes the current world on creation,
 * keeps the registry of entities, passes on posted messages, caches one material per colour and
 * takes its materials along when it is destroyed. Nearly all tests use the fixture's scene, config
 * and world and add entities with Spawn, which leaves them registered. Destruction is deferred, so
 * a test requests it with scene.Destroy and calls scene.Step before it expects a reference to test
 * false. The teardown test at the end builds a scene of its own, because it has to outlive that
 * scene.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "host/core/Assets.h"
#include "host/core/LogCapture.h"
#include "host/core/Scene.h"
#include "host/render/Material.h"
#include "host/render/Shader.h"
#include "support/WorldFixture.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;
using Rts::Testing::StaleEntity;
using Rts::Testing::TestEntity;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class GameWorldTest : public Rts::Testing::WorldFixture {};

// Takes a host shader away for one test.
class ShaderMissing {
public:
    explicit ShaderMissing(std::string name) : _name(std::move(name)) {
        Host::Shader::SetAvailable(_name, false);
    }
    // Runs also when a failed assertion leaves the test early, so the shader is available again
    // for the tests that follow in the same process.
    ~ShaderMissing() { Host::Shader::SetAvailable(_name, true); }

private:
    std::string _name;
};

}  // namespace

TEST_F(GameWorldTest, CreateMakesTheCurrentWorldOnItsOwnObject) {
    ASSERT_TRUE(world);
    EXPECT_EQ(GameWorld::Current(), world);
    EXPECT_EQ(world->GetObject().Name(), "GameWorld");
    // The world sits at the root of the scene, not below another object.
    EXPECT_EQ(world->GetTransform().Parent(), nullptr);
    EXPECT_EQ(world->Config(), config);
    EXPECT_EQ(world->Player(), nullptr);
    EXPECT_FALSE(world->Surface());
    EXPECT_TRUE(world->Selection().Items().empty());
    EXPECT_TRUE(world->Entities().empty());

    // The player starts out null and is shared: the world hands back the very pointer it was
    // given.
    auto player = std::make_shared<PlayerState>(nullptr);
    world->SetPlayer(player);
    EXPECT_EQ(world->Player(), player);
}

TEST_F(GameWorldTest, TheWorldIsCurrentFromItsCreationCallbackWhileConfigIsAbsent) {
    // Adding the component directly bypasses Create, so nothing sets a config. The world must be
    // current all the same, which ties that step to the component's creation and not to Create.
    Host::Ref<GameWorld> bare = scene.CreateObject("GameWorld")->AddComponent<GameWorld>();
    EXPECT_EQ(GameWorld::Current(), bare);
    EXPECT_EQ(bare->Config(), nullptr);
    // Without a configuration the material cache still works; the map bounds are empty.
    EXPECT_TRUE(bare->GetMaterial({1, 0, 0, 1}));
    EXPECT_EQ(bare->MapBounds(), (RectF{0, 0, 0, 0}));
}

TEST_F(GameWorldTest, OnlyTheCurrentWorldClearsCurrentWhenDestroyed) {
    Host::Ref<GameWorld> second = GameWorld::Create(scene, config);
    EXPECT_EQ(GameWorld::Current(), second) << "the newest world replaces the current one";

    // The older world goes first. Its teardown has to compare before it clears, since the current
    // world is already another one; clearing blindly would lose the second world.
    scene.Destroy(world->GetObject());
    scene.Step(0.1f);
    EXPECT_FALSE(world);
    EXPECT_EQ(GameWorld::Current(), second);

    scene.Destroy(second->GetObject());
    scene.Step(0.1f);
    EXPECT_FALSE(GameWorld::Current());
}

TEST_F(GameWorldTest, RegistryHoldsEachEntityOnceInRegistrationOrder) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    // Spawn has already registered this entity, so a second call must add nothing. The null
    // reference on the next line is ignored as well.
    world->Register(a);
    world->Register(Host::Ref<Entity>());
    EXPECT_EQ(world->Entities(), (std::vector<Host::Ref<Entity>>{a, b}));

    Host::Ref<TestEntity> stranger = Spawn();
    world->Unregister(stranger);
    // The first call removed the entry that Spawn made. The repeat and the null reference find
    // nothing and must leave the other entries in place.
    world->Unregister(stranger);
    world->Unregister(Host::Ref<Entity>());
    EXPECT_EQ(world->Entities(), (std::vector<Host::Ref<Entity>>{a, b}));
    world->Unregister(a);
    EXPECT_EQ(world->Entities(), (std::vector<Host::Ref<Entity>>{b}));
}

namespace {
// A subtype, so that a query for the base type has to return it while a query for this type leaves
// plain TestEntity objects out.
class OtherTestEntity final : public TestEntity {};
}  // namespace

TEST_F(GameWorldTest, EntitiesOfFollowsTheRegistryInOrder) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<OtherTestEntity> other = Spawn<OtherTestEntity>();
    Host::Ref<TestEntity> b = Spawn();
    using Others = std::vector<Host::Ref<OtherTestEntity>>;
    EXPECT_EQ(world->EntitiesOf<TestEntity>(), (std::vector<Host::Ref<TestEntity>>{a, other, b}));
    EXPECT_EQ(world->EntitiesOf<OtherTestEntity>(), Others{other});

    Host::Ref<OtherTestEntity> late = Spawn<OtherTestEntity>();
    EXPECT_EQ(world->EntitiesOf<OtherTestEntity>(), (Others{other, late}));
    scene.Destroy(other->GetObject());
    // A step of zero length is enough to carry out the destruction, after which the typed view no
    // longer lists the entity.
    scene.Step(0.f);
    EXPECT_EQ(world->EntitiesOf<OtherTestEntity>(), Others{late});

    // Registered again after leaving: at the end.
    Host::Ref<OtherTestEntity> pushed = Spawn<OtherTestEntity>();
    world->Unregister(pushed);
    EXPECT_EQ(world->EntitiesOf<OtherTestEntity>(), Others{late});
    world->Register(pushed);
    EXPECT_EQ(world->EntitiesOf<OtherTestEntity>(), (Others{late, pushed}));

    world->DestroyAllEntities();
    EXPECT_TRUE(world->EntitiesOf<OtherTestEntity>().empty());
}

TEST_F(GameWorldTest, AWalkOverEntitiesOfSurvivesRegistrationsAndNestedWalks) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    using List = std::vector<Host::Ref<TestEntity>>;
    List walked;
    List added;
    // The range expression is evaluated once, so the loop keeps walking the two entries it started
    // with.
    for (const Host::Ref<TestEntity>& e : world->EntitiesOf<TestEntity>()) {
        walked.push_back(e);
        // Registering rebuilds the view; a nested walk sees the new entry.
        added.push_back(Spawn());
        // EntitiesOf is called twice here, once for begin and once for end. Both iterators must
        // belong to the same list, so a second call with no registration in between has to return
        // the same view.
        List inner(world->EntitiesOf<TestEntity>().begin(), world->EntitiesOf<TestEntity>().end());
        // In the first pass one entity has been added, so the nested walk sees 3 entries; in the
        // second pass it sees 4.
        EXPECT_EQ(inner.size(), 2u + added.size());
        EXPECT_EQ(inner.back(), added.back());
    }
    EXPECT_EQ(walked, (List{a, b})) << "the outer walk keeps its snapshot";
    EXPECT_EQ(world->EntitiesOf<TestEntity>(), (List{a, b, added[0], added[1]}));
}

TEST_F(GameWorldTest, AWalkOverEntitiesSurvivesRegistrations) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    using List = std::vector<Host::Ref<Entity>>;
    List walked;
    List expected{a, b};
    for (const Host::Ref<Entity>& e : world->Entities()) {
        // Two passes of 40 leave 2 + 80 = 82 entries. The reference e must stay valid through that
        // growth, which elements of a plain vector would not do once it reallocates.
        for (int i = 0; i < 40; ++i) {
            expected.push_back(Spawn());  // the registry grows far past its first capacity
        }
        walked.push_back(e);  // read after the registrations
    }
    EXPECT_EQ(walked, (List{a, b})) << "the entities registered meanwhile wait for the next walk";
    EXPECT_EQ(world->Entities(), expected);
}

TEST_F(GameWorldTest, ReadingTheRegistryChangesNothingAnEarlierViewShows) {
    using List = std::vector<Host::Ref<Entity>>;
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    Host::Ref<TestEntity> c = Spawn();
    const GameWorld& reader = *world;
    const auto& view = world->Entities();
    // Moved to the third entry before b, the second, is unregistered. If the removal or the read
    // after it closed the gap, this iterator would no longer stand on c.
    auto at = view.begin();
    ++at;
    ++at;
    ASSERT_EQ(*at, c);
    world->Unregister(b);
    EXPECT_EQ(reader.Entities(), (List{a, c}));
    EXPECT_EQ(*at, c) << "a read moves no entry";
    EXPECT_EQ(view, (List{a, c})) << "an entity that unregisters leaves the earlier view too";
    EXPECT_EQ(view.size(), 2u);

    // Many gaps, while a view is held and after: the order of registration stays.
    List all;
    for (int i = 0; i < 100; ++i) {
        all.push_back(Spawn());
    }
    List kept{a, c};
    {
        const auto& held = world->Entities();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Keeps the indices 3, 13 and so on up to 93, so 10 of the 100 stay and 90 go. With a
            // and c in front, kept holds 12 entries.
            if (i % 10 == 3) {
                kept.push_back(all[i]);
            } else {
                world->Unregister(all[i]);
            }
        }
        EXPECT_EQ(held, kept);
        EXPECT_EQ(reader.Entities(), kept);
    }
    world->Unregister(c);  // the gaps can close now
    kept.erase(kept.begin() + 1);
    Host::Ref<TestEntity> late = Spawn();
    kept.push_back(late);
    EXPECT_EQ(world->Entities(), kept);
    // By now kept starts with a and the survivors 3, 13 and 23, so index 3 is all[23]. Removing an
    // entry from the middle shows that lookups still match after the many removals.
    world->Unregister(kept[3]);  // each entry is still found where it is
    kept.erase(kept.begin() + 3);
    // Still registered from its Spawn at the start, so this must neither add an entry nor move the
    // existing one to the end.
    world->Register(a);
    EXPECT_EQ(world->Entities(), kept) << "held once";
    EXPECT_EQ(world->Entities().size(), kept.size());
    EXPECT_EQ(world->Entities().back(), late);

    const auto& beforeTeardown = world->Entities();
    world->DestroyAllEntities();
    Host::Ref<TestEntity> next = Spawn();
    EXPECT_TRUE(beforeTeardown.empty()) << "emptied, and later entities are for later walks";
    EXPECT_EQ(world->Entities(), (List{next}));
}

TEST_F(GameWorldTest, PostDropsAbsentAndEmptyMessages) {
    world->Post("Not enough minerals");  // no listener: nothing happens

    std::vector<std::string> first, second;
    // This subscription's token is kept because it is the one that is cancelled below; the second
    // listener stays to the end.
    auto a = world->MessagePosted().Subscribe([&](const std::string& m) { first.push_back(m); });
    world->MessagePosted().Subscribe([&](const std::string& m) { second.push_back(m); });

    // Both nullopt entries and the empty string are dropped. A lone space or newline still counts
    // as a message: nothing is trimmed, so three of the six posts arrive.
    const std::optional<std::string> posts[] = {
        std::nullopt, "", " ", "Can't reach the build site", std::nullopt, "\n"};
    for (const auto& message : posts) {
        world->Post(message);
    }
    world->Post(std::string_view("Not enough gas"));
    const std::vector<std::string> expected{" ", "Can't reach the build site", "\n",
                                            "Not enough gas"};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);

    world->MessagePosted().Unsubscribe(a);
    world->Post("later");
    // The cancelled listener has stopped at the four expected messages, while the other one still
    // receives the fifth.
    EXPECT_EQ(first.size(), expected.size());
    EXPECT_EQ(second.back(), "later");
}

TEST_F(GameWorldTest, OneMaterialPerExactColour) {
    const Rgba grey{0.5f, 0.5f, 0.5f, 1.f};
    Host::Ref<Host::Material> m = world->GetMaterial(grey);
    // Counted after the first request, so that any growth seen below can only come from a repeated
    // request making another material.
    const std::size_t assets = Host::Assets::Count();
    EXPECT_EQ(world->GetMaterial(grey), m);
    EXPECT_EQ(world->GetMaterial({0.5f, 0.5f, 0.5f, 1.f}), m);
    EXPECT_EQ(Host::Assets::Count(), assets) << "a cached colour creates nothing";
    EXPECT_EQ(m->Color(), grey);
    EXPECT_EQ(m->GetShader(), Host::Shader::Find("Standard"));

    struct Case {
        Rgba color;
        bool sameAsGrey;
    };
    // There is no tolerance: a difference of 0.01 in one component, alpha included, already asks
    // for another material.
    const Case cases[] = {{{0.5f, 0.5f, 0.5f, 0.99f}, false},
                          {{0.5f, 0.5f, 0.51f, 1.f}, false},
                          {{0.5f, 0.5f, 0.5f, 1.f}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(world->GetMaterial(c.color) == m, c.sameAsGrey) << c.color.a;
    }
    // -0 and +0 are the same component value.
    EXPECT_EQ(world->GetMaterial({-0.f, 0, 0, 1}), world->GetMaterial({0, 0, 0, 1}));
}

TEST_F(GameWorldTest, ACachedMaterialDestroyedFromOutsideIsReplaced) {
    const Rgba grey{0.5f, 0.5f, 0.5f, 1.f};
    Host::Ref<Host::Material> first = world->GetMaterial(grey);
    Host::Assets::Destroy(first);
    ASSERT_FALSE(first);
    // The key is still known, but its material is gone. The lookup therefore has to test the
    // cached reference too, or it would hand out a dead one.
    Host::Ref<Host::Material> second = world->GetMaterial(grey);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second == first);
    EXPECT_EQ(second->Color(), grey);
    EXPECT_EQ(world->GetMaterial(grey), second) << "the cache holds the new one";
}

TEST_F(GameWorldTest, MaterialsAreCopiesOfTheBaseMaterialWhenOneIsConfigured) {
    Host::Ref<Host::Material> base = Host::Material::Create(Host::Shader::Find("Unlit/Color"));
    base->SetColor({1, 0, 0, 1});
    // Set after the world was created. The config is shared and read when a material is made, so
    // the change counts for every colour not cached yet.
    config->baseMaterial = base;
    const Rgba green{0, 1, 0, 1};
    Host::Ref<Host::Material> m = world->GetMaterial(green);
    EXPECT_FALSE(m == base);
    EXPECT_EQ(m->GetShader(), Host::Shader::Find("Unlit/Color"));
    EXPECT_EQ(m->Color(), green);
    EXPECT_EQ(base->Color(), (Rgba{1, 0, 0, 1})) << "the base is never changed";

    // A base material that is gone falls back to the standard shader.
    Host::Assets::Destroy(base);
    // Asks for blue because green is already cached and would say nothing about the fallback.
    EXPECT_EQ(world->GetMaterial({0, 0, 1, 1})->GetShader(), Host::Shader::Find("Standard"));
}

TEST_F(GameWorldTest, WithoutTheStandardShaderMaterialsUseTheSpriteShader) {
    // In place before the colour is first requested, since a cached material would keep the shader
    // it was made with.
    ShaderMissing missing("Standard");
    EXPECT_EQ(world->GetMaterial({0.1f, 0.2f, 0.3f, 1})->GetShader(),
              Host::Shader::Find("Sprites/Default"));
}

TEST_F(GameWorldTest, DestroyingTheWorldDestroysItsMaterials) {
    Host::Ref<Host::Material> a = world->GetMaterial({1, 0, 0, 1});
    Host::Ref<Host::Material> b = world->GetMaterial({0, 1, 0, 1});
    Host::Assets::Destroy(b);  // already gone: skipped
    // A colour with a NaN component is cached like any other, and destroyed with the rest.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is unequal even to itself, so a cache that compares keys with plain float equality could
    // lose track of such entries. Two colours with the NaN in different components must both be
    // reached at teardown.
    Host::Ref<Host::Material> n1 = world->GetMaterial({nan, 0, 0, 1});
    Host::Ref<Host::Material> n2 = world->GetMaterial({0, 0, 0, nan});
    scene.Destroy(world->GetObject());
    EXPECT_TRUE(a) << "destruction waits for the end of the frame";
    scene.Step(0.1f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(n1);
    EXPECT_FALSE(n2);
}

TEST_F(GameWorldTest, AColourWithANaNComponentGetsOneMaterial) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN of another kind, and negated, so that a cache comparing raw bits could take it for a
    // new colour.
    const float otherNan = -std::numeric_limits<float>::signaling_NaN();
    const Rgba odd{0.5f, nan, 0.5f, 1.f};
    Host::Ref<Host::Material> m = world->GetMaterial(odd);
    const std::size_t assets = Host::Assets::Count();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(world->GetMaterial(odd), m);
    }
    EXPECT_EQ(world->GetMaterial({0.5f, otherNan, 0.5f, 1.f}), m) << "any NaN is the same key";
    EXPECT_EQ(Host::Assets::Count(), assets) << "a cached colour creates nothing";

    // A NaN still differs from every number, and from a NaN in another component.
    EXPECT_FALSE(world->GetMaterial({0.5f, 0.5f, 0.5f, 1.f}) == m);
    EXPECT_FALSE(world->GetMaterial({0.5f, 0.5f, nan, 1.f}) == m);
    // Four NaN components form a key of their own: it differs from the colour with a single NaN,
    // yet asking for it twice gives the same material.
    EXPECT_FALSE(world->GetMaterial({nan, nan, nan, nan}) == m);
    EXPECT_EQ(world->GetMaterial({nan, nan, nan, nan}), world->GetMaterial({nan, nan, nan, nan}));
}

TEST_F(GameWorldTest, MapBoundsFollowTheMapSize) {
    struct Case {
        Vec2 mapSize;
        RectF bounds;
    };
    // The map is centred on the origin: the corner lies at minus half the size, and width and
    // height are kept. For 100 by 80 that gives (-50, -40, 100, 80).
    const Case cases[] = {{{120, 120}, {-60, -60, 120, 120}},
                          {{100, 80}, {-50, -40, 100, 80}},
                          {{0, 0}, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        // The same world is asked each time, so the bounds must be worked out from the config on
        // each call and not stored at creation.
        config->mapSize = c.mapSize;
        EXPECT_EQ(world->MapBounds(), c.bounds) << c.mapSize.x << "x" << c.mapSize.y;
    }
}

TEST_F(GameWorldTest, DestroyAllEntitiesClearsSelectionAndRegistry) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    Host::Ref<TestEntity> c = Spawn();
    // Stays in the registry after its object is destroyed, so the teardown below meets a dead
    // reference next to three live ones and has to skip it.
    Host::Ref<StaleEntity> gone = Spawn<StaleEntity>();
    Host::Ref<Host::Object> bystander = scene.CreateObject("Bystander");
    scene.Destroy(gone->GetObject());
    scene.Step(0.1f);
    ASSERT_FALSE(gone);
    ASSERT_EQ(world->Entities().size(), 4u) << "a stale entry";
    world->Selection().Set({a, b, c});
    // Subscribed after Set, so that only the notification caused by the teardown is counted.
    int changes = 0;
    world->Selection().Changed().Subscribe([&] { ++changes; });

    world->DestroyAllEntities();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(world->Selection().Items().empty());
    EXPECT_TRUE(world->Entities().empty());
    // Before the next step the entities still exist: they are deselected and marked at once, but
    // destroyed only by Step.
    for (const auto& e : {a, b, c}) {
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->Selected());
        EXPECT_TRUE(e->GetObject().DestroyRequested());
    }
    // Only registered entities are marked. Another object of the scene and the world's own object
    // must be left alone.
    EXPECT_FALSE(bystander->DestroyRequested());
    EXPECT_FALSE(world->GetObject().DestroyRequested());

    scene.Step(0.1f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_TRUE(bystander);
    EXPECT_TRUE(world->Entities().empty());
}

TEST_F(GameWorldTest, EntitiesOutliveTheWorldQuietly) {
    Host::Ref<TestEntity> a = Spawn();
    Host::Ref<TestEntity> b = Spawn();
    // Started before any destruction, so that a message logged by an entity that finds no world
    // during its teardown would be caught.
    Host::LogCapture log;
    scene.Destroy(world->GetObject());
    scene.Destroy(b->GetObject());  // in the same flush, after the world
    scene.Step(0.1f);
    ASSERT_FALSE(world);
    EXPECT_FALSE(GameWorld::Current());
    // This entity has already lived through a step without a world; its own teardown must then
    // cope with there being no current one.
    scene.Destroy(a->GetObject());
    scene.Step(0.1f);
    EXPECT_FALSE(a);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(GameWorldTeardownTest, SceneTeardownTakesTheWorldAndItsEntitiesAlong) {
    // Declared outside the block so that it can be read after the scene is gone. Holding the
    // reference does not keep the material alive.
    Host::Ref<Host::Material> material;
    {
        Host::Scene scene;
        Host::Ref<GameWorld> world = GameWorld::Create(scene, std::make_shared<GameConfig>());
        auto player = std::make_shared<PlayerState>(nullptr);
        Host::Ref<Host::Object> o = scene.CreateObject("Entity");
        // Set up by hand, because this test runs without the fixture and its Spawn.
        o->AddComponent<TestEntity>()->Init(0.8f, player);
        world->SetPlayer(player);
        material = world->GetMaterial({0.2f, 0.2f, 0.2f, 1});
        EXPECT_EQ(GameWorld::Current(), world);
    }
    // No step has run in between, so leaving the block alone must destroy the world, clear the
    // current one and free the cached material.
    EXPECT_FALSE(GameWorld::Current());
    EXPECT_FALSE(material);
}
