#pragma once
// The host's store of assets made at run time that can be destroyed (materials). Holders keep
// Refs, which read as absent once the asset is destroyed.
#include <cstddef>
#include <memory>
#include <vector>

#include "host/core/Asset.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Host {

class Assets {
public:
    template <class T>
    static Ref<T> Add(std::shared_ptr<T> asset) {
        Ref<T> ref(asset);
        Store().push_back(std::move(asset));
        return ref;
    }
    static void Destroy(const Ref<Asset>& asset);
    static std::size_t Count() { return Store().size(); }

private:
    static std::vector<std::shared_ptr<Asset>>& Store();
};

}  // namespace VellmoorApp::Host
