#pragma once
// The built-in content, made in code: a worker and a soldier, a main base, a supply tower, a
// refinery and a barracks, a race tying them together and a configuration for that race. Its
// config can stand where an authored configuration would. Each call makes new records; they
// live as long as someone holds them.
#include <memory>
#include <string>

#include "data/DefaultDefSet.h"

namespace VellmoorApp::Rts {

class DefaultDefs {
public:
    DefaultDefs() = delete;

    static DefaultDefSet Create();

private:
    // A record with its defaults and the asset name `name` (not its display name).
    template <class T>
    static std::shared_ptr<T> New(std::string name);
};

}  // namespace VellmoorApp::Rts
