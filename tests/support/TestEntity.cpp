/*
 * Whatever owner Init is given is in place before the entity registers.
 */
#include "support/TestEntity.h"

namespace VellmoorApp::Rts::Testing {

void TestEntity::Init(float ringRadius, std::shared_ptr<PlayerState> owner) {
    SetOwner(std::move(owner));
    RegisterEntity(ringRadius);
}

}  // namespace VellmoorApp::Rts::Testing
