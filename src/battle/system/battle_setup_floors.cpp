/*
 * Picks the floor record that each kind of set-up reads. The first question for a kind takes the
 * difficulty's offset for the stage variant, walks from there back to an existing floor and stores
 * the answer in the system's slot. Later questions return the stored answer, so a changed floor or
 * difficulty shows only once the slot is emptied.
 */
#include "battle/system/battle_setup_floors.h"

#include "battle/system/system.h"
#include "data/tables/difficulty.h"
#include "data/tables/floor.h"

#include <array>
#include <optional>

namespace velmora::battle {

namespace {

constexpr std::int32_t floors_per_dungeon = 1000;

struct setup_floors_t {
    // Indexed by setup_floor_t. An empty optional means not asked yet; a held null is an answer
    // too, found without a current floor.
    std::array<std::optional<const info::floorinf_t*>, 4> found;
};

info::by_variant_t<std::int8_t> offsets_of(const info::difficultyinf_t& rules, setup_floor_t kind,
                                           std::int32_t floor_number) {
    switch (kind) {
    // Only the drop offsets also depend on the floor number.
    case setup_floor_t::drop: return info::pick_step_value(floor_number, rules.drop_floor_offsets);
    case setup_floor_t::stop: return rules.stop_floor_offsets;
    case setup_floor_t::reward: return rules.reward_floor_offsets;
    case setup_floor_t::growth: return rules.growth_floor_offsets;
    }
    return {};
}

} // namespace

const info::floorinf_t* floor_at_offset(const info::floorinf_t* current, std::int32_t offset) {
    if (current == nullptr || offset == 0) {
        return current;
    }
    const std::int32_t step = offset > 0 ? -1 : 1;
    // From id 3998 with offset 3 this tries 4001 and 4000, rejects both as dungeon 4, then takes
    // 3999 if it exists. The 64-bit id keeps the sum from overflowing.
    for (std::int64_t id = std::int64_t{current->id} + offset; id != current->id; id += step) {
        const info::floorinf_t* floor = info::find_floorinf_by_id(static_cast<std::int32_t>(id));
        if (floor != nullptr && floor->id / floors_per_dungeon == current->id / floors_per_dungeon) {
            return floor;
        }
    }
    return current;
}

const info::floorinf_t* setup_floor(system_t& system, setup_floor_t kind) {
    if (!system.setup_floors_slot) {
        system.setup_floors_slot = std::make_shared<setup_floors_t>();
    }
    auto& found = static_cast<setup_floors_t*>(system.setup_floors_slot.get())->found[static_cast<std::size_t>(kind)];
    if (!found) {
        const info::floorinf_t* current = system.current_floorinf();
        std::int32_t offset = 0;
        if (current != nullptr && system.difficulty() != nullptr) {
            const auto offsets = offsets_of(*system.difficulty(), kind, info::floor_word::number(current->word));
            offset = offsets[info::stage_variant(current->stage_id)];
        }
        found = floor_at_offset(current, offset);
    }
    return *found;
}

} // namespace velmora::battle
