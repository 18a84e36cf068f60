#pragma once
// Base of the physics colliders. A disabled collider is skipped by ray casts and by baking.
#include "host/Component.h"

namespace VellmoorApp::Host {

class Collider : public Component {
public:
    bool IsEnabled() const { return Enabled(); }
};

}  // namespace VellmoorApp::Host
