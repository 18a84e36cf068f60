#include "host/core/Ref.h"

#include <cstdio>
#include <cstdlib>

namespace VellmoorApp::Host::detail {

void DereferencedAbsentRef(const std::type_info& type) {
    // No Log: a capture installed by a test must not swallow this.
    std::fprintf(stderr, "fatal: dereferenced an absent Ref<%s>\n", type.name());
    std::fflush(stderr);
    std::abort();
}

}  // namespace VellmoorApp::Host::detail
