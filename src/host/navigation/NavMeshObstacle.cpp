#include "host/navigation/NavMeshObstacle.h"

#include <algorithm>

#include "host/core/Scene.h"
#include "host/navigation/Navigation.h"

namespace VellmoorApp::Host {

// The navigation step compares each obstacle's wanted box with the carved one, so the setters
// and the enable callbacks need do nothing more than change the fields.
void NavMeshObstacle::SetCenter(Vec3 c) {
    _center = c;
}
void NavMeshObstacle::SetSize(Vec3 s) {
    _size = s;
}
void NavMeshObstacle::SetCarving(bool carving) {
    _carving = carving;
}

bool NavMeshObstacle::IsCarved() const {
    return !_boxes.empty() && std::find(_boxes.begin(), _boxes.end(), 0u) == _boxes.end();
}

void NavMeshObstacle::OnCreate() {
    GetScene().System<Navigation>().AddObstacle(*this);
}

void NavMeshObstacle::OnDestroy() {
    if (Navigation* nav = GetScene().FindSystem<Navigation>()) {
        nav->RemoveObstacle(*this);
    }
}

}  // namespace VellmoorApp::Host
