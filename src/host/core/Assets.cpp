/*
 * Keeps run-time assets alive in one shared list; destroying an asset drops the list's shared_ptr
 * to it.
 */
#include "host/core/Assets.h"

#include <algorithm>

namespace VellmoorApp::Host {

std::vector<std::shared_ptr<Asset>>& Assets::Store() {
    static std::vector<std::shared_ptr<Asset>> store;
    return store;
}

void Assets::Destroy(const Ref<Asset>& asset) {
    Asset* target = asset.Get();
    // An absent Ref, for instance to an asset already destroyed, changes nothing.
    if (!target) {
        return;
    }
    auto& store = Store();
    store.erase(
        std::remove_if(store.begin(), store.end(),
                       [target](const std::shared_ptr<Asset>& a) { return a.get() == target; }),
        store.end());
}

}  // namespace VellmoorApp::Host
