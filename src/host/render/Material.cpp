/*
 * Builds materials and passes each one to Assets::Add, whose Ref is what callers receive.
 */
#include "host/render/Material.h"

#include <memory>

#include "host/core/Assets.h"
#include "host/render/Shader.h"

namespace VellmoorApp::Host {

Ref<Material> Material::Create(const Shader* shader) {
    return Assets::Add(std::make_shared<Material>(shader));
}

Ref<Material> Material::CreateCopy(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    return Assets::Add(std::move(copy));
}

Ref<Material> Material::Default() {
    static Ref<Material> material;
    // Tested on each call, so an empty Ref leads to a new default material being made.
    if (!material) {
        material = Create(Shader::Find("Standard"));
        material->SetName("Default-Material");
    }
    return material;
}

}  // namespace VellmoorApp::Host
