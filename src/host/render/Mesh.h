#pragma once
// The triangle meshes of the primitive kinds, made once at the sizes PrimitiveKind states and kept
// for the program's life. Low-poly on purpose: thousands of units go through a software
// rasteriser. Triangles wind counter-clockwise seen from outside; normals point outward.
#include <cstdint>
#include <vector>

#include "host/core/Math.h"
#include "host/render/PrimitiveKind.h"

namespace VellmoorApp::Host {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

class Mesh {
public:
    static constexpr int KindCount = 6;

    // Whether `kind` is one of the KindCount primitives (a record may hold any 32-bit number).
    static constexpr bool Has(PrimitiveKind kind) {
        return static_cast<int>(kind) >= 0 && static_cast<int>(kind) < KindCount;
    }

    // An unknown kind (see Has) gets an empty mesh: nothing to draw, radius 0.
    static const Mesh& Get(PrimitiveKind kind);
    // The same shape with fewer sides, for the shadow map: a shadow's outline needs less
    // detail than the lit surface, and every caster is drawn a second time there.
    static const Mesh& ShadowCaster(PrimitiveKind kind);

    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint16_t>& Indices() const { return _indices; }
    // Smallest and largest corner of the vertices.
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
    float Radius() const;  // of the smallest sphere about the origin holding every vertex

private:
    struct Detail {
        int segments;          // sides of capsules and spheres
        int cylinderSegments;  // sides of cylinders (the selection rings)
        int capRings;          // rings per half sphere of a capsule
        int sphereRings;       // rings of a sphere, pole to pole
    };
    static Mesh Build(PrimitiveKind kind, const Detail& detail);
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);  // a b c d counter-clockwise
    // A solid of revolution about Y: rings of (radius, height, normal's radial and Y parts).
    struct Ring {
        float radius, y, normalRadial, normalY;
    };
    void AddLathe(const std::vector<Ring>& rings, int segments);
    void AddDisc(float radius, float y, bool up, int segments);

    std::vector<MeshVertex> _vertices;
    std::vector<std::uint16_t> _indices;
};

}  // namespace VellmoorApp::Host
