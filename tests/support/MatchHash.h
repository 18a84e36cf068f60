#pragma once
// A fingerprint of a match: two matches with the same fingerprint agree, bit for bit, on every
// registered entity's kind and position (in registration order), each worker's state and cargo,
// each node's amount, each building's progress and queue, and the player's economy.
#include <cstdint>
#include <string_view>

#include "data/Types.h"

namespace VellmoorApp::Rts {
class GameWorld;
}

namespace VellmoorApp::Rts::Testing {

class MatchHash {
public:
    static std::uint64_t Of(const GameWorld& world);

    void Add(std::uint64_t value);  // FNV-1a over the value's eight bytes
    void Add(float value);          // its bits: -0 and 0 differ, as do NaNs
    void Add(Vec3 value);
    void Add(std::string_view text);
    std::uint64_t Value() const { return _value; }

private:
    std::uint64_t _value = 14695981039346656037ull;
};

}  // namespace VellmoorApp::Rts::Testing
