#pragma once
// Authoring metadata of a definition record kind: where the editor offers it, the name a new
// asset gets, its fields in authoring order and the group headings shown above some of them
// (a heading covers its first field and every field after it, up to the next heading).
#include <span>
#include <string_view>

namespace VellmoorApp::Rts {

struct RecordInfo {
    struct Group {
        std::string_view label;
        std::string_view firstField;
    };

    std::string_view menuEntry;
    std::string_view defaultAssetName;
    std::span<const std::string_view> fields;
    std::span<const Group> groups;
};

}  // namespace VellmoorApp::Rts
