/*
 * Enters the light in its scene's RenderRegistry on creation and takes it out again on
 * destruction.
 */
#include "host/render/Light.h"

#include "host/core/Scene.h"
#include "host/render/RenderRegistry.h"

namespace VellmoorApp::Host {

void Light::OnCreate() {
    GetScene().System<RenderRegistry>().Add(*this);
}

void Light::OnDestroy() {
    GetScene().System<RenderRegistry>().Remove(*this);
}

}  // namespace VellmoorApp::Host
