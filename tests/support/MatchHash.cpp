/*
 * Folds the state of a match into one 64-bit number, so that two runs can be compared with a
 * single equality. Of walks the entities in the world's order and then adds the player's totals,
 * while the other Add overloads break their input down for the 64-bit one. Each step builds on the
 * value so far, so order counts, and fingerprints compare only between runs of the same sequence
 * of Adds.
 */
#include "support/MatchHash.h"

#include <bit>
#include <memory>

#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"

namespace VellmoorApp::Rts::Testing {

void MatchHash::Add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        // Shifting takes the lowest byte first whatever the machine's byte order: 0x0102 feeds 02,
        // 01 and then six zeros.
        _value ^= (value >> (8 * i)) & 0xFFu;
        _value *= 1099511628211ull;
    }
}

void MatchHash::Add(float value) {
    Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)));
}

void MatchHash::Add(Vec3 value) {
    Add(value.x);
    Add(value.y);
    Add(value.z);
}

void MatchHash::Add(std::string_view text) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" differ.
    Add(static_cast<std::uint64_t>(text.size()));
    for (char c : text) {
        // Going through unsigned char avoids sign extension, so bytes above 127 hash alike whether
        // char is signed or not.
        Add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
    }
}

std::uint64_t MatchHash::Of(const GameWorld& world) {
    MatchHash h;
    for (const Host::Ref<Entity>& ref : world.Entities()) {
        const Entity* e = ref.Get();
        if (!e) {
            // An empty entry still leaves a mark, so it is not the same as having no entry.
            h.Add(std::uint64_t{0});
            continue;
        }
        h.Add(e->DisplayName());
        h.Add(e->GetTransform().Position());
        if (const auto* w = dynamic_cast<const Worker*>(e)) {
            h.Add(static_cast<std::uint64_t>(w->CurrentState()));
            h.Add(static_cast<std::uint64_t>(w->Carried()));
            h.Add(static_cast<std::uint64_t>(w->CarriedType()));
        }
        if (const auto* n = dynamic_cast<const ResourceNode*>(e)) {
            h.Add(static_cast<std::uint64_t>(n->Remaining()));
        }
        if (const auto* b = dynamic_cast<const Building*>(e)) {
            h.Add(static_cast<std::uint64_t>(b->IsComplete()));
            h.Add(b->Progress01());
            h.Add(b->TrainProgress01());
            h.Add(static_cast<std::uint64_t>(b->Queue().size()));
            for (const auto& queued : b->Queue()) {
                h.Add(queued->displayName);
            }
        }
    }
    if (const PlayerState* p = world.Player().get()) {
        h.Add(static_cast<std::uint64_t>(p->Minerals()));
        h.Add(static_cast<std::uint64_t>(p->Gas()));
        h.Add(static_cast<std::uint64_t>(p->SupplyUsed()));
        h.Add(static_cast<std::uint64_t>(p->SupplyCap()));
    }
    return h.Value();
}

}  // namespace VellmoorApp::Rts::Testing
