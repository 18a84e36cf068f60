#pragma once
#include "host/core/Component.h"

namespace VellmoorApp::Host {

// A body the physics leaves alone when kinematic: its transform is moved by other code.
class Rigidbody final : public Component {
public:
    bool IsKinematic() const { return _kinematic; }
    bool UseGravity() const { return _gravity; }
    void SetKinematic(bool k) { _kinematic = k; }
    void SetUseGravity(bool g) { _gravity = g; }

private:
    bool _kinematic = false;
    bool _gravity = true;
};

}  // namespace VellmoorApp::Host
