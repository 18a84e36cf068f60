/*
 * Enters the renderer in its scene's RenderRegistry on creation, so that it is collected, and
 * removes it on destruction.
 */
#include "host/render/MeshRenderer.h"

#include "host/core/Scene.h"
#include "host/render/RenderRegistry.h"

namespace VellmoorApp::Host {

void MeshRenderer::OnCreate() {
    GetScene().System<RenderRegistry>().Add(*this);
}

void MeshRenderer::OnDestroy() {
    GetScene().System<RenderRegistry>().Remove(*this);
}

}  // namespace VellmoorApp::Host
