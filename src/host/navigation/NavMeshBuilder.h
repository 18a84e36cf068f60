#pragma once
// Internal to the navigation: turns the enabled colliders under a surface's object into world
// triangles and rasterises them, one tile at a time, into tile-cache layers (Recast heightfield
// layers packed by dtBuildTileCacheLayer). Tiles are independent of one another, so they can be
// built on several threads; each thread needs its own Scratch.
#include <vector>

#include "host/core/Math.h"
#include "host/navigation/NavMeshSurface.h"

struct dtTileCacheCompressor;
struct dtTileCacheParams;
struct dtNavMeshParams;

namespace VellmoorApp::Host {
class Object;
}

namespace VellmoorApp::Host::detail {

class NavMeshBuilder {
public:
    // One packed layer, allocated with dtAlloc; the tile cache takes it over (and frees it).
    struct Layer {
        int tx = 0, tz = 0;
        unsigned char* data = nullptr;
        int size = 0;
    };
    // Per-thread working memory, reused from tile to tile.
    struct Scratch {
        std::vector<int> tris;
        std::vector<unsigned char> areas;
    };

    explicit NavMeshBuilder(const NavMeshSurface::Settings& settings);

    // Adds the enabled colliders of root and its descendants (active objects only). Boxes are
    // exact; spheres and capsules are taken as their bounding boxes.
    void Collect(const Object& root);
    void AddBox(const Mat4& boxToWorld);  // the unit cube [-0.5, 0.5]^3 under boxToWorld
    bool Empty() const { return _tris.empty(); }

    // Tiles per side a surface may have: tile and polygon numbers share 22 bits of a Detour
    // reference, and 256 by 256 tiles leave room for 64 polygons in each.
    static constexpr int MaxTilesPerSide = 256;
    // A tile's width in world units, with the settings as the builder takes them.
    static float TileWorld(const NavMeshSurface::Settings& settings);
    // Tile-wide stretches an extent covers: at least 1, and at most MaxTilesPerSide + 1 however
    // large (or not a number) the extent, so that no extent overflows an int.
    static int TilesAlong(float extent, float tileWorld);

    // At most MaxTilesPerSide + 1 each, however large the geometry: beyond the limit is beyond.
    int TilesX() const { return _tilesX; }
    int TilesZ() const { return _tilesZ; }
    float TileWorld() const { return TileWorld(_settings); }
    // The tile grid's corners: from the collected geometry's minimum, TilesX by TilesZ tiles, up
    // to its top. Valid after Prepare.
    Vec3 GridMin() const { return {_bmin[0], _bmin[1], _bmin[2]}; }
    Vec3 GridMax() const;
    // Fixes the tile grid over the collected geometry; call once, after collecting.
    void Prepare();
    // Rasterises tile (tx, tz) and appends its walkable layers to out. False on a Recast failure
    // (the layers appended so far stay in out, for the caller to free).
    bool BuildTile(int tx, int tz, dtTileCacheCompressor& compressor, Scratch& scratch,
                   std::vector<Layer>& out) const;

    void FillTileCacheParams(dtTileCacheParams& params, int maxTiles, int maxObstacles) const;
    void FillNavMeshParams(dtNavMeshParams& params, int maxTiles) const;

private:
    NavMeshSurface::Settings _settings;
    int _walkableHeight = 0, _walkableClimb = 0, _walkableRadius = 0;  // in cells
    int _borderSize = 0;
    std::vector<float> _verts;
    std::vector<int> _tris;
    std::vector<unsigned char> _areas;  // walkable-slope marks, one per triangle
    std::vector<float> _triBounds;      // xz bounds per triangle: minx, minz, maxx, maxz
    float _bmin[3] = {0.f, 0.f, 0.f};
    float _bmax[3] = {0.f, 0.f, 0.f};
    int _tilesX = 0, _tilesZ = 0;
};

}  // namespace VellmoorApp::Host::detail
