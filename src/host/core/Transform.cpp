/*
 * Stores only the local pose; world values are recomputed up the parent chain on every call, so
 * moving an ancestor needs no invalidation. World setters convert back through the parent.
 * SetParent keeps _parent and the parent's _children in step.
 */
#include "host/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "host/core/Object.h"
#include "host/core/Scene.h"

namespace VellmoorApp::Host {

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Mat4 Transform::LocalToWorld() const {
    return _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

// With scale 2, no rotation and position (1,0,0), local (3,0,0) gives (7,0,0) before the parent is
// applied.
Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, rotate, translate up the chain: the same as the matrices, without building them
    // (obstacles and entities ask every frame).
    const Vec3 p = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

Vec3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

Quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

// A per-axis product that ignores rotations, so it is inexact under a rotated child of an unevenly
// scaled parent.
Vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(Vec3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

// Solves parent * local = world; quaternions do not commute, so the inverse must stand on the
// left.
void Transform::SetRotation(Quat world) {
    _localRotation = _parent ? glm::inverse(_parent->Rotation()) * world : world;
}

// A transform counts as its own child, so SetParent also refuses itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // A cycle would make the recursive world queries endless.
    if (parent == _parent || (parent && parent->IsChildOf(*this))) {
        return;
    }
    // Read before relinking, as these go through the old parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
        // Children go with their parents. One that joins a parent whose destruction is already
        // under way was not marked with it and would be cut loose as a top-level object.
        if (_parent->_object->_destroyed && !_object->_destroyRequested) {
            // This only queues the object; the flush under way picks it up in its next round.
            _object->GetScene().Destroy(*_object);
        }
    }
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = _parent ? _parent->LossyScale() : Vec3(1.f);
        // World scale 6 under parent scale 2 gives local 3; a flattened parent axis gives 0
        // instead of dividing by zero.
        _localScale = Vec3(parentScale.x != 0.f ? worldScale.x / parentScale.x : 0.f,
                           parentScale.y != 0.f ? worldScale.y / parentScale.y : 0.f,
                           parentScale.z != 0.f ? worldScale.z / parentScale.z : 0.f);
    }
}

// Children keep their local values, so their world pose may jump. Calling SetParent here would
// erase from the list being walked.
void Transform::DetachChildren() {
    for (Transform* child : _children) {
        child->_parent = nullptr;
    }
    _children.clear();
}

}  // namespace VellmoorApp::Host
