#pragma once
// The smallest concrete entity: a name and nothing else overridden. Init does what a kind's
// initialiser does (owner, then registration with its ring).
#include <memory>
#include <string>

#include "data/PlayerState.h"
#include "entities/Entity.h"

namespace VellmoorApp::Rts::Testing {

class TestEntity : public Entity {
public:
    void Init(float ringRadius, std::shared_ptr<PlayerState> owner = nullptr);
    std::string DisplayName() const override { return "Test Entity"; }
};

// A blocking entity that leaves the scene without unregistering, as one destroyed while another
// world is current does: its registry entry stays behind, absent.
class StaleEntity final : public TestEntity {
public:
    bool BlocksPlacement() const override { return true; }
    Vec2 FootprintHalfSize() const override { return {1.f, 1.f}; }

protected:
    void OnDestroy() override {}
};

}  // namespace VellmoorApp::Rts::Testing
