/*
 * Checks the geometry of the shared primitive meshes: bounds, winding, normals, triangle counts,
 * and the empty mesh for values that are no primitive. EveryMesh pairs each kind with its lit and
 * its shadow mesh, so the bounds and winding tests cover both. Meshes come from static getters, so
 * no scene is set up.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <limits>
#include <utility>
#include <vector>

#include "host/render/Mesh.h"
#include "host/render/Primitive.h"

using namespace VellmoorApp::Host;

namespace {

// A kind left out of this list is skipped by each test that walks it, without any failure to show
// for it.
constexpr PrimitiveKind AllKinds[] = {PrimitiveKind::Sphere,   PrimitiveKind::Capsule,
                                      PrimitiveKind::Cylinder, PrimitiveKind::Cube,
                                      PrimitiveKind::Plane,    PrimitiveKind::Quad};

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

// Every kind twice: the lit mesh and the shadow casters' coarser one.
std::vector<std::pair<PrimitiveKind, const Mesh*>> EveryMesh() {
    // Holds addresses, not copies, so it relies on the references from Get and ShadowCaster
    // outliving this call.
    std::vector<std::pair<PrimitiveKind, const Mesh*>> all;
    for (PrimitiveKind kind : AllKinds) {
        all.emplace_back(kind, &Mesh::Get(kind));
        all.emplace_back(kind, &Mesh::ShadowCaster(kind));
    }
    return all;
}

TEST(Mesh, EachKindIsCentredAndSizedLikeItsPrimitive) {
    for (const auto& [kind, each] : EveryMesh()) {
        SCOPED_TRACE(Primitive::Name(kind));
        const Mesh& mesh = *each;
        // A centred shape reaches half its size to each side: a size of 1 gives -0.5 to 0.5. The
        // coarser shadow mesh has to fill the same bounds.
        const Vec3 half = Primitive::Size(kind) * 0.5f;
        ExpectNear(mesh.BoundsMin(), -half, "min");
        ExpectNear(mesh.BoundsMax(), half, "max");
    }
}

TEST(Mesh, TrianglesAreWellFormedAndFaceOutward) {
    for (const auto& [kind, each] : EveryMesh()) {
        SCOPED_TRACE(Primitive::Name(kind));
        const Mesh& mesh = *each;
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        ASSERT_FALSE(idx.empty());
        // Fatal on purpose: the loop below reads i + 1 and i + 2, which a leftover index would
        // push past the end.
        ASSERT_EQ(idx.size() % 3, 0u);
        for (const MeshVertex& vertex : v) {
            EXPECT_NEAR(glm::length(vertex.normal), 1.f, 1e-4f);
        }
        int faces = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            ASSERT_LT(idx[i], v.size());
            ASSERT_LT(idx[i + 1], v.size());
            ASSERT_LT(idx[i + 2], v.size());
            const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                       c = v[idx[i + 2]].position;
            // The length of this cross product is twice the triangle's area, and it is zero when
            // two corners coincide, as happens where a ring collapses into a pole.
            const Vec3 n = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(n), 1e-6f) << "no triangle without area, poles included";
            ++faces;
            // Right-hand face normal agrees with the vertex normals, and points away from the
            // centre on the closed shapes.
            const Vec3 vn = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
            EXPECT_GT(glm::dot(n, vn), 0.f) << "triangle " << i / 3;
            if (kind != PrimitiveKind::Plane && kind != PrimitiveKind::Quad) {
                // A flat shape through the origin has its centroid at right angles to its normal,
                // so this dot product would be 0 there and the check could not hold.
                EXPECT_GT(glm::dot(n, (a + b + c) / 3.f), 0.f) << "triangle " << i / 3;
            }
        }
        EXPECT_GT(faces, 0);
    }
}

TEST(Mesh, RoundShapesStayLowPoly) {
    // Thousands of instanced units on a software rasteriser: a few hundred triangles at most.
    for (PrimitiveKind kind :
         {PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder}) {
        SCOPED_TRACE(Primitive::Name(kind));
        const std::size_t triangles = Mesh::Get(kind).Indices().size() / 3;
        EXPECT_GE(triangles, 24u);  // still reads as round
        EXPECT_LE(triangles, 300u);
    }
    // Six faces of two triangles with three indices each make 36.
    EXPECT_EQ(Mesh::Get(PrimitiveKind::Cube).Indices().size(), 36u);
    for (PrimitiveKind kind :
         {PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder}) {
        EXPECT_LT(Mesh::ShadowCaster(kind).Indices().size(), Mesh::Get(kind).Indices().size());
    }
    EXPECT_EQ(Mesh::Get(PrimitiveKind::Plane).Indices().size(), 6u);
}

TEST(Mesh, FlatShapesFaceTheirStatedWay) {
    for (const MeshVertex& vertex : Mesh::Get(PrimitiveKind::Plane).Vertices()) {
        ExpectNear(vertex.normal, {0.f, 1.f, 0.f}, "plane faces up");
    }
    for (const MeshVertex& vertex : Mesh::Get(PrimitiveKind::Quad).Vertices()) {
        ExpectNear(vertex.normal, {0.f, 0.f, -1.f}, "quad faces -Z");
    }
}

TEST(Mesh, AKindOutsideThePrimitivesHasAnEmptyMesh) {
    for (PrimitiveKind kind : AllKinds) {
        EXPECT_TRUE(Mesh::Has(kind));
    }
    // Get has to answer these with an empty mesh instead of using the value as an index; -1
    // catches a check that tests the upper bound alone.
    for (const int bad : {6, 42, -1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(bad);
        const auto kind = static_cast<PrimitiveKind>(bad);
        EXPECT_FALSE(Mesh::Has(kind));
        for (const Mesh* mesh : {&Mesh::Get(kind), &Mesh::ShadowCaster(kind)}) {
            EXPECT_TRUE(mesh->Vertices().empty());
            EXPECT_TRUE(mesh->Indices().empty());
            EXPECT_EQ(mesh->Radius(), 0.f);
        }
    }
}
