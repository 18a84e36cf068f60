/*
 * Turns the colliders under an object into compressed tile-cache layers with Recast. Collect walks
 * the hierarchy and appends one box of triangles per collider; Prepare then lowers and bounds that
 * geometry, drops needless faces, marks slopes and sizes the tile grid; BuildTile afterwards
 * voxelises one tile per call. The order matters, because BuildTile reads the areas, rectangles
 * and bounds that Prepare leaves. Both Fill methods take their origin from the same bounds, so
 * they belong after Prepare too.
 */
#include "host/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <memory>

#include "host/core/Object.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/SphereCollider.h"

namespace VellmoorApp::Host::detail {

namespace {

// Recast objects freed on scope exit.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Maps the unit cube around the origin onto the collider: scaled by size, moved to center, then
// taken through the object's world matrix. With size (2, 1, 4) the corner (0.5, 0.5, 0.5) lands at
// center + (1, 0.5, 2) in the object's space, so the object's own scale still applies on top.
Mat4 BoxMatrix(const Transform& t, Vec3 center, Vec3 size) {
    return glm::scale(glm::translate(t.LocalToWorld(), center), size);
}

}  // namespace

namespace {

// Bounds the settings that the rest divides by or narrows. Cell sizes stay above zero, and a tile
// of at most 240 cells lets a layer's width and height fit the one-byte fields of the tile header.
NavMeshSurface::Settings Sane(NavMeshSurface::Settings s) {
    s.cellSize = std::max(s.cellSize, 0.01f);
    s.cellHeight = std::max(s.cellHeight, 0.01f);
    s.tileSize = std::clamp(s.tileSize, 8, 240);
    return s;
}

}  // namespace

// Tiles needed to cover extent, at least 1: 25 units with tiles of 9.6 give 2.6, so 3. An extent
// that is too large gives MaxTilesPerSide + 1 as a marker instead of a real count.
int NavMeshBuilder::TilesAlong(float extent, float tileWorld) {
    const float tiles = std::ceil(extent / tileWorld);
    // Written as a negated comparison so that NaN, which compares false, also takes this branch
    // and is never cast to int.
    if (!(tiles <= static_cast<float>(MaxTilesPerSide))) {
        return MaxTilesPerSide + 1;
    }
    return tiles >= 1.f ? static_cast<int>(tiles) : 1;  // a negative extent: no cast of -inf
}

float NavMeshBuilder::TileWorld(const NavMeshSurface::Settings& settings) {
    // Goes through the same clamping as the constructor, so that the result agrees with the tiles
    // a builder makes from these settings.
    const NavMeshSurface::Settings s = Sane(settings);
    return static_cast<float>(s.tileSize) * s.cellSize;
}

NavMeshBuilder::NavMeshBuilder(const NavMeshSurface::Settings& settings)
    : _settings(Sane(settings)) {
    // Agent sizes in whole cells, rounded to the strict side: height and radius up, climb down.
    // With cells 0.2 wide and 0.25 high, an agent of height 2, climb 0.4 and radius 0.5 gets 8, 1
    // and 3. Recast accepts no walkable height below 3 cells.
    _walkableHeight =
        std::max(3, static_cast<int>(std::ceil(_settings.agentHeight / _settings.cellHeight)));
    _walkableClimb =
        std::max(0, static_cast<int>(std::floor(_settings.agentMaxClimb / _settings.cellHeight)));
    _walkableRadius =
        std::max(0, static_cast<int>(std::ceil(_settings.agentRadius / _settings.cellSize)));
    // Margin of extra cells around a tile: the erosion radius plus 3, so that erosion at the
    // tile's edge sees the ground beyond it. A radius of 3 cells gives 6.
    _borderSize = _walkableRadius + 3;
}

// Depth-first walk with its own stack instead of recursion. Testing ActiveSelf is enough below
// root, since a skipped object never pushes its children; the ancestors of root are not looked at.
void NavMeshBuilder::Collect(const Object& root) {
    std::vector<const Object*> stack{&root};
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (!o->ActiveSelf() || o->DestroyRequested()) {
            continue;  // an inactive object hides its children too
        }
        const Transform& t = o->GetTransform();
        for (const Component* c : o->Components()) {
            if (!c->Enabled() || c->DestroyRequested()) {
                continue;
            }
            if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
                AddBox(BoxMatrix(t, box->Center(), box->Size()));
            } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
                // Spheres and capsules enter as their bounding boxes: a sphere of radius 0.5
                // becomes a cube of side 1.
                const float d = 2.f * sphere->Radius();
                AddBox(BoxMatrix(t, sphere->Center(), Vec3(d)));
            } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
                const float d = 2.f * capsule->Radius();
                // A capsule is never shorter than its two end caps: radius 0.5 with height 0.6
                // still gives a box 1 high.
                AddBox(BoxMatrix(t, capsule->Center(), Vec3(d, std::max(capsule->Height(), d), d)));
            }
        }
        const auto& children = t.Children();
        // Pushed in reverse so that the first child is popped first and geometry is appended in
        // hierarchy order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->GetObject());
        }
    }
}

void NavMeshBuilder::AddBox(const Mat4& m) {
    // Index of this box's first corner; _verts holds three floats per vertex, so the second box
    // starts at 8.
    const int base = static_cast<int>(_verts.size() / 3);
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side in x, y and z: corner 5 is (0.5, -0.5, 0.5). The
        // table of faces below relies on this numbering.
        const Vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners[i] = Vec3(m * glm::vec4(local, 1.f));
        _verts.insert(_verts.end(), {corners[i].x, corners[i].y, corners[i].z});
    }
    const Vec3 centre = Vec3(m * glm::vec4(0.f, 0.f, 0.f, 1.f));
    // Faces as corner quads; each triangle is wound so that its normal points out of the box
    // (Recast judges walkable slopes by the normal), whatever mirroring the matrix holds.
    static constexpr int Faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : Faces) {
        const int quad[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& tri : quad) {
            const Vec3 a = corners[tri[0]], b = corners[tri[1]], c = corners[tri[2]];
            const Vec3 n = glm::cross(b - a, c - a);
            // A box is convex, so the way from its centre to a triangle's middle points outward,
            // and a normal against it means the last two corners must be swapped. On an unmirrored
            // box the top triangle 2, 3, 7 has its normal down and is stored as 2, 7, 3.
            const bool outward = glm::dot(n, (a + b + c) / 3.f - centre) >= 0.f;
            const int i0 = base + tri[0];
            const int i1 = base + (outward ? tri[1] : tri[2]);
            const int i2 = base + (outward ? tri[2] : tri[1]);
            _tris.insert(_tris.end(), {i0, i1, i2});
        }
    }
}

// Runs once, after the geometry is collected: a second call would lower the vertices again.
// Without geometry it returns early and leaves bounds and tile counts as they were.
void NavMeshBuilder::Prepare() {
    const int nverts = static_cast<int>(_verts.size() / 3);
    int ntris = static_cast<int>(_tris.size() / 3);
    if (nverts == 0) {
        return;
    }
    // Recast rasterises a flat face as a span one cell thick, so the surface would come out up
    // to a cell above the ground. Lowered by half a cell, ground on a cell boundary (the usual
    // y = 0) comes out exactly and other heights within half a cell.
    for (int i = 0; i < nverts; ++i) {
        // With cells 0.2 high, ground at y = 0 moves to -0.1, fills the cell from -0.2 to 0 and so
        // reads 0 again. This has to precede the bounds, which must enclose the lowered vertices.
        _verts[static_cast<std::size_t>(i) * 3 + 1] -= 0.5f * _settings.cellHeight;
    }
    rcCalcBounds(_verts.data(), nverts, _bmin, _bmax);
    // Cell boundaries on world multiples of the cell height, so that the rounding above holds.
    _bmin[1] = (std::floor(_bmin[1] / _settings.cellHeight) - 1.f) * _settings.cellHeight;

    // Faces looking down at the very bottom of the geometry have nothing under them to block;
    // dropping them (the underside of the ground) halves the spans to rasterise and filter.
    const float floorLimit = _bmin[1] + 2.f * _settings.cellHeight;
    std::vector<int> kept;
    kept.reserve(_tris.size());
    for (int i = 0; i < ntris; ++i) {
        const float* a = &_verts[_tris[i * 3] * 3];
        const float* b = &_verts[_tris[i * 3 + 1] * 3];
        const float* c = &_verts[_tris[i * 3 + 2] * 3];
        const Vec3 n = glm::cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                  Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        // True for normals within 60 degrees of straight down; comparing squares (0.25 is the
        // square of cos 60) avoids a root. A triangle without area has a zero normal and is kept.
        const bool down = n.y < 0.f && n.y * n.y > 0.25f * glm::dot(n, n);
        // With cells 0.2 high and an underside at y = -1, the vertices lie at -1.1, the grid
        // starts at -1.4 and the limit is -1.0, so the underside goes. The highest corner decides,
        // so a face that rises above the limit stays.
        if (down && std::max({a[1], b[1], c[1]}) <= floorLimit) {
            continue;
        }
        kept.insert(kept.end(), {_tris[i * 3], _tris[i * 3 + 1], _tris[i * 3 + 2]});
    }
    _tris.swap(kept);
    ntris = static_cast<int>(_tris.size() / 3);
    // Recast sets only the triangles within the slope limit, so the rest must start as unwalkable.
    // Those are still rasterised and block what lies beneath them. Sized after the swap, so that
    // entry i belongs to triangle i of the reduced list.
    _areas.assign(ntris, RC_NULL_AREA);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, _settings.agentMaxSlope, _verts.data(), nverts, _tris.data(),
                            ntris, _areas.data());
    // One rectangle per triangle, stored as min x, min z, max x, max z, so BuildTile can reject
    // far triangles without reading their vertices.
    _triBounds.resize(static_cast<std::size_t>(ntris) * 4);
    for (int i = 0; i < ntris; ++i) {
        float minx = std::numeric_limits<float>::max(), minz = minx;
        float maxx = -minx, maxz = -minx;
        for (int k = 0; k < 3; ++k) {
            const float* v = &_verts[_tris[i * 3 + k] * 3];
            minx = std::min(minx, v[0]);
            maxx = std::max(maxx, v[0]);
            minz = std::min(minz, v[2]);
            maxz = std::max(maxz, v[2]);
        }
        float* b = &_triBounds[static_cast<std::size_t>(i) * 4];
        b[0] = minx;
        b[1] = minz;
        b[2] = maxx;
        b[3] = maxz;
    }
    // Either count may come out as MaxTilesPerSide + 1, which marks geometry too wide for the
    // grid.
    _tilesX = TilesAlong(_bmax[0] - _bmin[0], TileWorld());
    _tilesZ = TilesAlong(_bmax[2] - _bmin[2], TileWorld());
}

// Upper corner of the whole tile grid, usually past the geometry: an extent of 25 covered by 3
// tiles of 9.6 ends at 28.8.
Vec3 NavMeshBuilder::GridMax() const {
    return {_bmin[0] + static_cast<float>(_tilesX) * TileWorld(), _bmax[1],
            _bmin[2] + static_cast<float>(_tilesZ) * TileWorld()};
}

// Builds the layers of one tile and appends them to out. Success with nothing appended means an
// empty tile; after a failure, out may still hold layers of this tile finished earlier. The
// members are only read, while scratch is overwritten on each call.
bool NavMeshBuilder::BuildTile(int tx, int tz, dtTileCacheCompressor& compressor, Scratch& scratch,
                               std::vector<Layer>& out) const {
    const float cs = _settings.cellSize;
    const float ch = _settings.cellHeight;
    const float tileWorld = _settings.tileSize * cs;
    const float border = _borderSize * cs;
    // The tile's box widened by the margin on each side. With 48 cells of 0.2, a margin of 6 cells
    // and the grid starting at 0, tile 1 spans 8.4 to 20.4, which is the 60 cells of size.
    float bmin[3] = {_bmin[0] + tx * tileWorld - border, _bmin[1],
                     _bmin[2] + tz * tileWorld - border};
    float bmax[3] = {_bmin[0] + (tx + 1) * tileWorld + border, _bmax[1],
                     _bmin[2] + (tz + 1) * tileWorld + border};
    const int size = _settings.tileSize + _borderSize * 2;

    scratch.tris.clear();
    scratch.areas.clear();
    const int ntris = static_cast<int>(_tris.size() / 3);
    for (int i = 0; i < ntris; ++i) {
        const float* b = &_triBounds[static_cast<std::size_t>(i) * 4];
        // Strict comparisons keep a triangle that only touches the widened box.
        if (b[0] > bmax[0] || b[2] < bmin[0] || b[1] > bmax[2] || b[3] < bmin[2]) {
            continue;
        }
        scratch.tris.insert(scratch.tris.end(), {_tris[i * 3], _tris[i * 3 + 1], _tris[i * 3 + 2]});
        scratch.areas.push_back(_areas[i]);
    }
    if (scratch.areas.empty()) {
        return true;  // nothing over this tile
    }

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, cs, ch)) {
        return false;
    }
    if (!rcRasterizeTriangles(&ctx, _verts.data(), static_cast<int>(_verts.size() / 3),
                              scratch.tris.data(), scratch.areas.data(),
                              static_cast<int>(scratch.areas.size()), *solid, _walkableClimb)) {
        return false;
    }
    // The order counts: this filter may make low steps walkable again, so it runs before the ledge
    // filter, whose verdict on drops would otherwise be undone.
    rcFilterLowHangingWalkableObstacles(&ctx, _walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, _walkableHeight, _walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, _walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, _walkableHeight, _walkableClimb, *solid, *chf)) {
        return false;
    }
    // The compact form holds what the later steps need, so the larger field is freed before they
    // allocate.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
    // its body clear of walls and edges.
    if (!rcErodeWalkableArea(&ctx, _walkableRadius, *chf)) {
        return false;
    }
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    // A tile-cache layer holds one height per cell, so floors above one another are split into
    // separate layers. The margin is cut off here and the layers are back to tileSize cells
    // across.
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, _borderSize, _walkableHeight, *lset)) {
        return false;
    }
    for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile y runs along world z, and so do height, miny and maxy below.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        // Detour allocates the packed bytes and sets data and size; the raw pointer goes into out,
        // so whoever takes the layers has to free them or hand them on.
        Layer packed{tx, tz, nullptr, 0};
        const dtStatus status =
            dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                  &packed.data, &packed.size);
        if (dtStatusFailed(status)) {
            return false;
        }
        out.push_back(packed);
    }
    return true;
}

// Agent sizes go in as world units here, not as the cell counts used for building. Origin and tile
// size must match FillNavMeshParams, or the two grids would not line up.
void NavMeshBuilder::FillTileCacheParams(dtTileCacheParams& params, int maxTiles,
                                         int maxObstacles) const {
    params = dtTileCacheParams{};
    dtVcopy(params.orig, _bmin);
    params.cs = _settings.cellSize;
    params.ch = _settings.cellHeight;
    params.width = _settings.tileSize;
    params.height = _settings.tileSize;
    params.walkableHeight = _settings.agentHeight;
    params.walkableRadius = _settings.agentRadius;
    params.walkableClimb = _settings.agentMaxClimb;
    params.maxSimplificationError = 1.3f;
    params.maxTiles = maxTiles;
    params.maxObstacles = maxObstacles;
}

void NavMeshBuilder::FillNavMeshParams(dtNavMeshParams& params, int maxTiles) const {
    params = dtNavMeshParams{};
    dtVcopy(params.orig, _bmin);
    params.tileWidth = _settings.tileSize * _settings.cellSize;
    params.tileHeight = _settings.tileSize * _settings.cellSize;
    params.maxTiles = maxTiles;
    // Detour's 32-bit polygon references share their bits between tile, polygon and a salt that
    // needs at least 10, which leaves 22 for the first two. For 100 tiles, rounded up to 128, the
    // tile takes 7 bits and 15 remain: 32768 polygons per tile. For 20 tiles 17 would remain,
    // capped at 16.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(maxTiles))));
    params.maxPolys = 1 << std::min(22 - tileBits, 16);
}

}  // namespace VellmoorApp::Host::detail
