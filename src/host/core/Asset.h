#pragma once
// Base of named data assets: definition records, materials.
#include <string>

namespace VellmoorApp::Host {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

}  // namespace VellmoorApp::Host
