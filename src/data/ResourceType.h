#pragma once
#include <cstdint>

namespace VellmoorApp::Rts {

// The kind of a resource node, of a worker's cargo and of a gathered amount. The numbers are
// stored in records and must not change.
enum class ResourceType : std::int32_t { Minerals = 0, Gas = 1 };

}  // namespace VellmoorApp::Rts
