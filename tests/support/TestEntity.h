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

}  // namespace VellmoorApp::Rts::Testing
