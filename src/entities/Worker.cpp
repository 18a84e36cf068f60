// replaced by the worker state machine
// A stand-in so that Unit::Spawn can make workers before the real worker lands: it builds the
// hidden cargo marker and otherwise behaves as a plain unit that never takes a gather or build
// order.
#include "entities/Worker.h"

#include "data/UnitDef.h"
#include "entities/Visuals.h"
#include "host/Object.h"

namespace VellmoorApp::Rts {

// replaced by the worker state machine
void Worker::OnInitialized() {
    const float top = Def() ? Def()->visualSize.y : 1.f;
    _carryMarker =
        Visuals::Primitive(PrimitiveKind::Cube, GetTransform(), "Cargo", {0.f, top + 0.25f, 0.f},
                           {0.35f, 0.35f, 0.35f}, {1.f, 1.f, 1.f, 1.f}, false);
    _carryMarker->SetActive(false);
}

// replaced by the worker state machine
void Worker::Update() {}

// replaced by the worker state machine
void Worker::OrderGather(const Host::Ref<ResourceNode>&) {}

// replaced by the worker state machine
void Worker::OrderBuild(std::shared_ptr<BuildingDef>, Vec3, Host::Ref<ResourceNode>) {}

// replaced by the worker state machine
void Worker::CancelOrders() {
    Unit::CancelOrders();
}

// replaced by the worker state machine
bool Worker::IsIdle() const {
    return _state == State::Idle && !IsMoving();
}

// replaced by the worker state machine
std::string Worker::StatusText() const {
    return Unit::StatusText();
}

}  // namespace VellmoorApp::Rts
