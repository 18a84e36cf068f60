/*
 * Builds the vertex and index lists of the primitive shapes and serves them from two tables, one
 * for drawing and one with less detail for shadows. Each table is filled whole on the first call
 * that needs it, by running Build over every kind. Build composes a shape from flat quads, rings
 * turned about the Y axis and flat discs, each of which appends its own vertices and then indices
 * relative to where those began. The bounds and radius are worked out from the finished vertices
 * on every call.
 */
#include "host/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace VellmoorApp::Host {

namespace {

// Sides around the vertical axis: the cylinder serves the selection rings, wide flat discs
// where corners show, while bodies stay small on screen (and cast shadows: twice the vertices).
constexpr int CylinderSegments = 16;
constexpr int Segments = 8;
constexpr int CapRings = 2;     // per half sphere of the capsule
// Keep this even: Build halves it, so 8 gives steps -4 to 4, nine rings counting both poles, while
// 7 would give the same sphere as 6.
constexpr int SphereRings = 8;  // pole to pole

template <class F>
std::array<Mesh, Mesh::KindCount> EveryKind(F&& build) {
    // The order must follow the numbers of PrimitiveKind, Sphere 0 to Quad 5, because the tables
    // are indexed by the kind's value.
    return {build(PrimitiveKind::Sphere),   build(PrimitiveKind::Capsule),
            build(PrimitiveKind::Cylinder), build(PrimitiveKind::Cube),
            build(PrimitiveKind::Plane),    build(PrimitiveKind::Quad)};
}

const Mesh& Empty() {
    static const Mesh empty{};
    return empty;
}

}  // namespace

const Mesh& Mesh::Get(PrimitiveKind kind) {
    static const auto meshes = EveryKind([](PrimitiveKind k) {
        return Build(k, {Segments, CylinderSegments, CapRings, SphereRings});
    });
    // The range is checked before indexing, since a kind can hold a number outside the table. The
    // reference stays valid because both the table and the empty mesh are static.
    return Has(kind) ? meshes[static_cast<std::size_t>(kind)] : Empty();
}

const Mesh& Mesh::ShadowCaster(PrimitiveKind kind) {
    // Cylinders drop from 16 sides to 8, capsule caps from 2 rings to 1 and spheres from 8 to 4.
    // Cube, plane and quad ignore the detail and come out the same as in Get.
    static const auto meshes = EveryKind([](PrimitiveKind k) { return Build(k, {8, 8, 1, 4}); });
    return Has(kind) ? meshes[static_cast<std::size_t>(kind)] : Empty();
}

Vec3 Mesh::BoundsMin() const {
    Vec3 lo(0.f);
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        // The first vertex replaces the zero start, so the origin does not count as a corner; zero
        // is returned just for a mesh without vertices.
        lo = i == 0 ? _vertices[i].position : glm::min(lo, _vertices[i].position);
    }
    return lo;
}

Vec3 Mesh::BoundsMax() const {
    Vec3 hi(0.f);
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        hi = i == 0 ? _vertices[i].position : glm::max(hi, _vertices[i].position);
    }
    return hi;
}

float Mesh::Radius() const {
    float r2 = 0.f;
    for (const MeshVertex& v : _vertices) {
        // Squared lengths are compared and one root is taken at the end. A cube corner at (0.5,
        // 0.5, 0.5) gives 0.75, so a radius of about 0.866.
        r2 = std::max(r2, glm::dot(v.position, v.position));
    }
    return std::sqrt(r2);
}

void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Read before the vertices are added, so it is the index of corner a. Indices have 16 bits,
    // which limits a mesh to 65536 vertices; the largest one here, the sphere, has 81.
    const auto base = static_cast<std::uint16_t>(_vertices.size());
    for (Vec3 p : {a, b, c, d}) {
        _vertices.push_back({p, normal});
    }
    // Two triangles, a b c and a c d, sharing the diagonal from a to c.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(static_cast<std::uint16_t>(base + i));
    }
}

void Mesh::AddLathe(const std::vector<Ring>& rings, int segments) {
    // Rings run from the bottom up; each ring repeats its first vertex at the seam so the
    // indices stay a plain grid.
    const auto base = static_cast<std::uint16_t>(_vertices.size());
    for (const Ring& ring : rings) {
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const float cx = std::cos(a), sz = std::sin(a);
            _vertices.push_back({{ring.radius * cx, ring.y, ring.radius * sz},
                                 glm::normalize(Vec3(ring.normalRadial * cx, ring.normalY,
                                                     ring.normalRadial * sz))});
        }
    }
    const int stride = segments + 1;
    // Written as r + 1 < size because size() - 1 would wrap around for an empty list.
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 lie on the lower ring, j0 and j1 right above them. With base 0 and 8
            // segments the stride is 9, so r = 1, s = 2 gives 11, 12, 20 and 21.
            const int i0 = base + static_cast<int>(r) * stride + s;
            const int i1 = i0 + 1;
            const int j0 = i0 + stride;
            const int j1 = j0 + 1;
            // Angle grows from +X toward +Z, which is clockwise seen from above: wind to match.
            // At a pole (a ring of radius 0) one of the two triangles has no area: left out.
            if (rings[r].radius > 0.f) {
                for (int i : {i0, j0, i1}) {
                    _indices.push_back(static_cast<std::uint16_t>(i));
                }
            }
            if (rings[r + 1].radius > 0.f) {
                for (int i : {i1, j0, j1}) {
                    _indices.push_back(static_cast<std::uint16_t>(i));
                }
            }
        }
    }
}

void Mesh::AddDisc(float radius, float y, bool up, int segments) {
    const auto center = static_cast<std::uint16_t>(_vertices.size());
    const Vec3 normal(0.f, up ? 1.f : -1.f, 0.f);
    _vertices.push_back({{0.f, y, 0.f}, normal});
    for (int s = 0; s < segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
        _vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, normal});
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = static_cast<std::uint16_t>(center + 1 + s);
        // The rim has no repeated seam vertex, so the last side wraps: with 16 segments, s = 15
        // joins center + 16 to center + 1.
        const auto j = static_cast<std::uint16_t>(center + 1 + (s + 1) % segments);
        if (up) {
            _indices.insert(_indices.end(), {center, j, i});
        } else {
            _indices.insert(_indices.end(), {center, i, j});
        }
    }
}

Mesh Mesh::Build(PrimitiveKind kind, const Detail& detail) {
    Mesh m;
    switch (kind) {
        case PrimitiveKind::Cube: {
            const float h = 0.5f;
            m.AddQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
            m.AddQuad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
            m.AddQuad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
            m.AddQuad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
            m.AddQuad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
            m.AddQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
            break;
        }
        case PrimitiveKind::Plane:
            m.AddQuad({-5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, {5.f, 0.f, 5.f}, {5.f, 0.f, -5.f},
                      {0, 1, 0});
            break;
        case PrimitiveKind::Quad:
            m.AddQuad({-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f},
                      {0.5f, -0.5f, 0.f}, {0, 0, -1});
            break;
        case PrimitiveKind::Cylinder:
            // The side has level normals, and the discs bring rim vertices of their own, so the
            // edge is lit as a sharp corner.
            m.AddLathe({{0.5f, -1.f, 1.f, 0.f}, {0.5f, 1.f, 1.f, 0.f}}, detail.cylinderSegments);
            m.AddDisc(0.5f, 1.f, true, detail.cylinderSegments);
            m.AddDisc(0.5f, -1.f, false, detail.cylinderSegments);
            break;
        case PrimitiveKind::Sphere:
        case PrimitiveKind::Capsule: {
            // Half spheres of radius 0.5, pulled apart by 1 for the capsule (2 tall in all).
            const bool capsule = kind == PrimitiveKind::Capsule;
            // Must not come out as 0, since phi divides by it.
            const int half = capsule ? detail.capRings : detail.sphereRings / 2;
            const float offset = capsule ? 0.5f : 0.f;
            std::vector<Ring> rings;
            for (int i = -half; i <= half; ++i) {
                // For the capsule's i = 1 of 2, phi is 45 degrees: radius 0.354, height 0.354 +
                // 0.5 = 0.854.
                const float phi = glm::half_pi<float>() * static_cast<float>(i) / half;
                const float r = std::cos(phi), y = std::sin(phi);
                const float shift = i < 0 ? -offset : i > 0 ? offset : 0.f;
                // The capsule's middle step gives two rings, at -0.5 and 0.5, and the band between
                // them is its straight side.
                if (i == 0 && capsule) {
                    rings.push_back({0.5f, -offset, 1.f, 0.f});
                    rings.push_back({0.5f, offset, 1.f, 0.f});
                    continue;
                }
                // At the poles the radial part vanishes; keep the normal straight up or down.
                const bool pole = i == -half || i == half;
                // The pole radius is an exact 0 because a rounded cosine may not be, and AddLathe
                // tests it to leave out the flat triangles.
                rings.push_back({pole ? 0.f : 0.5f * r, 0.5f * y + shift, pole ? 0.f : r, y});
            }
            m.AddLathe(rings, detail.segments);
            break;
        }
    }
    return m;
}

}  // namespace VellmoorApp::Host
