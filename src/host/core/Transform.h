#pragma once
// Placement of an object: local position, rotation and scale under an optional parent.
// World values are worked out from the parent chain on each read; nothing is cached.
#include <vector>

#include "host/core/Math.h"

namespace VellmoorApp::Host {

class Object;

class Transform {
public:
    Object& GetObject() const { return *_object; }

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    void SetLocalRotation(Quat q) { _localRotation = q; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    // Re-parents (nullptr: to the top level). With keepWorld the world placement stays as it
    // was; without it the local values stay and the world placement follows the new parent.
    // Under a parent whose destruction is being carried out, the object is destroyed with it.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class Object;
    friend class Scene;
    explicit Transform(Object& object) : _object(&object) {}
    void DetachChildren();

    Object* _object;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{0.f};
    Quat _localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 _localScale{1.f};
};

}  // namespace VellmoorApp::Host
