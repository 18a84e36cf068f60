#pragma once
// A box that carves its footprint out of the walkable surface while enabled (and carving, and its
// object active). The tiles it touches are rebuilt within the frame's navigation step after it is
// added, moved, resized, enabled or disabled. The carved box is axis-aligned: its centre is the
// object's transform applied to Center(), its size Size() times the object's world scale (the
// object's rotation is ignored), grown by the surface's agent radius so that agents' bodies, not
// just their centres, keep out of it, and clipped to the baked surface. A box wider than a tile is
// carved as several tile-cache boxes, so that the whole of it is cut out whatever its size. An
// obstacle that does not carve has no effect.
#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace VellmoorApp::Host {

class NavMeshObstacle final : public Component {
public:
    Vec3 Center() const { return _center; }  // local to the object
    Vec3 Size() const { return _size; }
    bool Carving() const { return _carving; }
    void SetCenter(Vec3 c);
    void SetSize(Vec3 s);
    void SetCarving(bool carving);

    // Whether the surface currently has the whole of this obstacle carved in (as of the last
    // navigation step).
    bool IsCarved() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class Navigation;
    Vec3 _center{0.f};
    Vec3 _size{1.f};
    bool _carving = false;
    // One tile-cache box per piece of the carved box, 0 for a piece the tile cache had no room
    // for (tried again each step); empty while nothing is carved.
    std::vector<unsigned int> _boxes;
    Vec3 _carvedMin{0.f}, _carvedMax{0.f};
    int _navigationSlot = -1;  // in Navigation's obstacle list
};

}  // namespace VellmoorApp::Host
