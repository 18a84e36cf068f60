/*
 * Creates the world last, from the already constructed scene and config.
 */
#include "support/WorldFixture.h"

namespace VellmoorApp::Rts::Testing {

WorldFixture::WorldFixture() : world(GameWorld::Create(scene, config)) {}

}  // namespace VellmoorApp::Rts::Testing
