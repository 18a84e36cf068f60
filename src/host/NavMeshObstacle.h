#pragma once
// A box that carves its footprint out of the walkable surface while enabled. The tiles it touches
// are rebuilt within the frame's navigation step after it is added, moved, enabled or disabled.
#include "host/Component.h"
#include "host/Math.h"

namespace VellmoorApp::Host {

class NavMeshObstacle final : public Component {
public:
    Vec3 Center() const { return _center; }  // local to the object
    Vec3 Size() const { return _size; }
    bool Carving() const { return _carving; }
    void SetCenter(Vec3 c);
    void SetSize(Vec3 s);
    void SetCarving(bool carving);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Vec3 _center{0.f};
    Vec3 _size{1.f};
    bool _carving = false;
};

}  // namespace VellmoorApp::Host
