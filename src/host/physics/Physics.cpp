/*
 * Answers ray casts by testing the ray against each registered collider in turn and sorting the
 * hits by distance. RaycastAll makes the direction unit length once, so the distances Intersect
 * returns are world units and compare directly with maxDistance. Intersect picks the test for the
 * collider's shape; each test returns -1 for a miss and 0 for a ray that starts inside. Nothing is
 * kept between calls, and transforms are read at query time.
 */
#include "host/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/SphereCollider.h"

namespace VellmoorApp::Host {

namespace {

constexpr float Parallel = 1e-12f;

// Entry distance of a ray (unit direction) into a box given by its local-to-world matrix, centre
// and size, or -1 on a miss. Works in the box's local space, where the ray parameter is the same
// as in world space; zero-thickness boxes (planes) still answer.
float RayBox(const Ray& ray, const Mat4& localToWorld, Vec3 center, Vec3 size) {
    const float det = glm::determinant(localToWorld);
    // The negated comparison also rejects a NaN determinant, before the matrix is inverted.
    if (!(std::abs(det) > Parallel)) {
        return -1.f;  // scaled to nothing
    }
    const Mat4 inv = glm::inverse(localToWorld);
    const Vec3 o = Vec3(inv * glm::vec4(ray.origin, 1.f)) - center;
    // Not normalised again: its length carries the scale, which keeps t in world units. With x
    // scaled by 2, size 1 and a ray from x = -5 along +x, o is -2.5 and d is 0.5, so t1 = 4, where
    // the world box begins at x = -1.
    const Vec3 d = Vec3(inv * glm::vec4(ray.direction, 0.f));
    const Vec3 half = glm::abs(size) * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces lies between them for its whole length or never,
        // and dividing by d would blow up.
        if (std::abs(d[axis]) < Parallel) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) {
                return -1.f;
            }
            continue;
        }
        float t1 = (-half[axis] - o[axis]) / d[axis];
        float t2 = (half[axis] - o[axis]) / d[axis];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        // Strict, so a box of no thickness, where tmin equals tmax, still counts as hit.
        if (tmin > tmax) {
            return -1.f;
        }
    }
    if (tmax < 0.f) {
        return -1.f;
    }
    return std::max(tmin, 0.f);
}

// Entry distance into a sphere, 0 when the ray starts inside, -1 on a miss.
float RaySphere(const Ray& ray, Vec3 center, float radius) {
    const Vec3 oc = ray.origin - center;
    const float c = glm::dot(oc, oc) - radius * radius;
    if (c <= 0.f) {
        return 0.f;
    }
    const float b = glm::dot(oc, ray.direction);
    const float disc = b * b - c;
    // With the origin outside, b > 0 means the ray is heading away from the centre.
    if (disc < 0.f || b > 0.f) {
        return -1.f;
    }
    // The nearer root of t*t + 2bt + c. A centre 5 ahead with radius 1 gives b = -5, c = 24, disc
    // = 1 and t = 4.
    return -b - std::sqrt(disc);
}

float SegmentDistanceSq(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment; a segment of no length falls back to a.
    const float t = len > 0.f ? std::clamp(glm::dot(p - a, ab) / len, 0.f, 1.f) : 0.f;
    const Vec3 q = a + ab * t - p;
    return glm::dot(q, q);
}

// Entry distance into the capsule around segment a-b, 0 when the ray starts inside, -1 on a miss.
float RayCapsule(const Ray& ray, Vec3 a, Vec3 b, float radius) {
    // Must come first, as the tests below look only for entry points from outside.
    if (SegmentDistanceSq(ray.origin, a, b) <= radius * radius) {
        return 0.f;
    }
    float best = -1.f;
    // Keeps the smallest distance so far and ignores the -1 of a miss.
    const auto take = [&best](float t) {
        if (t >= 0.f && (best < 0.f || t < best)) {
            best = t;
        }
    };
    const Vec3 ba = b - a;
    const Vec3 oa = ray.origin - a;
    const float baba = glm::dot(ba, ba);
    if (baba > 0.f) {
        const float bard = glm::dot(ba, ray.direction);
        const float baoa = glm::dot(ba, oa);
        const float k2 = baba - bard * bard;
        const float k1 = baba * glm::dot(oa, ray.direction) - baoa * bard;
        const float k0 = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
        // k2 nears zero when the ray runs along the axis; it can then enter only through a cap.
        if (k2 > Parallel) {
            const float h = k1 * k1 - k2 * k0;
            if (h >= 0.f) {
                const float t = (-k1 - std::sqrt(h)) / k2;
                const float y = baoa + t * bard;
                // y is the hit's position along the axis, from 0 at a to baba at b. Beyond either
                // end the endless cylinder is not part of the capsule, and the spheres decide.
                if (y > 0.f && y < baba) {
                    take(t);
                }
            }
        }
    }
    // Whole spheres can stand in for the caps: their inner halves lie within the capsule, so they
    // never give a nearer entry than the true one.
    take(RaySphere(ray, a, radius));
    take(RaySphere(ray, b, radius));
    return best;
}

float MaxAbs(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Distance along the ray at which it enters the collider, or -1 when it does not.
float Intersect(const Collider& collider, const Ray& ray) {
    const Transform& t = collider.GetTransform();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        return RayBox(ray, t.LocalToWorld(), box->Center(), box->Size());
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float radius = std::abs(sphere->Radius()) * MaxAbs(t.LossyScale());
        return RaySphere(ray, t.TransformPoint(sphere->Center()), radius);
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const Vec3 scale = t.LossyScale();
        const float radius =
            std::abs(capsule->Radius()) * std::max(std::abs(scale.x), std::abs(scale.z));
        const float height = std::abs(capsule->Height() * scale.y);
        // Distance from the centre to each cap's centre: height 2 and radius 0.5 give 0.5. A
        // height below the diameter gives 0, which leaves a sphere.
        const float half = std::max(height * 0.5f - radius, 0.f);
        const Vec3 axis = glm::normalize(t.Rotation() * Vec3(0.f, 1.f, 0.f));
        const Vec3 c = t.TransformPoint(capsule->Center());
        return RayCapsule(ray, c - axis * half, c + axis * half, radius);
    }
    return -1.f;
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(Scene& scene, const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    RaycastAll(scene, ray, maxDistance, hits);
    return hits;
}

void Physics::RaycastAll(Scene& scene, const Ray& ray, float maxDistance,
                         std::vector<RaycastHit>& hits) {
    hits.clear();
    const PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
    const float length = glm::length(ray.direction);
    // Leaves the list empty for a zero, infinite or NaN direction and for a negative or NaN
    // distance; an infinite maxDistance is accepted.
    if (!world || !(length > 0.f) || !std::isfinite(length) || !(maxDistance >= 0.f)) {
        return;
    }
    const Ray unit{ray.origin, ray.direction / length};
    for (const Ref<Collider>& ref : world->Colliders()) {
        const Collider* collider = ref.Get();
        if (!collider || !collider->IsEnabled() || !collider->GetObject().ActiveInHierarchy()) {
            continue;
        }
        const float distance = Intersect(*collider, unit);
        if (distance >= 0.f && distance <= maxDistance) {
            hits.push_back(RaycastHit{ref, distance, unit.At(distance)});
        }
    }
    // Insertion sort: stable (equal distances keep the colliders' order) and allocation-free.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        for (std::size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) {
            std::swap(hits[j], hits[j - 1]);
        }
    }
}

}  // namespace VellmoorApp::Host
