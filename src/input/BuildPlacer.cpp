#include "input/BuildPlacer.h"

#include <cmath>
#include <vector>

#include "data/BuildingDef.h"
#include "data/GameWorld.h"
#include "entities/ResourceNode.h"
#include "entities/Visuals.h"
#include "entities/Worker.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "input/RtsCamera.h"
#include "orders/Placement.h"

namespace VellmoorApp::Rts {

namespace {

constexpr float GeyserSnapRadius = 4.f;

// The nearest multiple of 0.5, a tie going to the whole number: 2v is rounded to the nearest
// integer, halves to even (the default rounding mode), in single precision.
float SnapToHalf(float v) {
    return std::nearbyint(2.f * v) / 2.f;
}

}  // namespace

void BuildPlacer::Init(Host::Ref<GameWorld> world, Host::Ref<RtsCamera> camera) {
    _world = std::move(world);
    _camera = std::move(camera);
}

void BuildPlacer::Begin(std::shared_ptr<BuildingDef> def) {
    Cancel();
    if (!def) {
        return;
    }
    _def = std::move(def);
    _active = true;
    _ghost = Visuals::Primitive(PrimitiveKind::Cube, GetTransform(), "BuildGhost", Vec3(0.f),
                                _def->size, ValidColor, false);
    // The primitive's collider goes at the end of the frame; until then it must not catch rays.
    if (auto collider = _ghost->GetComponent<Host::Collider>()) {
        collider->SetEnabled(false);
    }
    _ghostRenderer = _ghost->GetComponent<Host::MeshRenderer>();
    if (_ghostRenderer) {
        _ghostRenderer->SetCastShadows(false);
    }
    UpdatePointer(_camera ? _camera->Focus() : Vec3(0.f));
}

void BuildPlacer::UpdatePointer(Vec3 ground) {
    if (!_active || !_world) {
        return;
    }
    Vec3 site;
    if (_def->isRefinery) {
        _geyser = Placement::FindGeyserNear(ground, GeyserSnapRadius);
        site = _geyser ? _geyser->GetTransform().Position() : ground;
    } else {
        _geyser.Reset();
        site = {SnapToHalf(ground.x), 0.f, SnapToHalf(ground.z)};
    }
    _position = site;
    _error = Placement::Refusal(*_def, _position, _geyser);
    _isValid = !_error;

    if (_ghost) {
        _ghost->GetTransform().SetPosition(
            {_position.x, _position.y + _def->size.y * 0.5f, _position.z});
    }
    if (_ghostRenderer) {
        _ghostRenderer->SetSharedMaterial(
            _world->GetMaterial(_isValid ? ValidColor : InvalidColor));
    }
}

GameCommands::Result BuildPlacer::Confirm() {
    if (!_active || !_world) {
        return std::nullopt;
    }
    // Whatever their owner: the command keeps only the issuer's present workers.
    const std::vector<Host::Ref<Worker>> workers = _world->Selection().Workers();
    GameCommands::Result result =
        GameCommands::Build(_world->Player(), workers, _def, _position, _geyser);
    if (!result) {
        Cancel();
    }
    return result;
}

void BuildPlacer::Cancel() {
    _active = false;
    _def.reset();
    if (_ghost) {
        GetScene().Destroy(_ghost);
    }
    _ghost.Reset();
}

}  // namespace VellmoorApp::Rts
