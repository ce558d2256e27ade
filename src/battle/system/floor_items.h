#pragma once

#include "data/random/xorshift.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmora::info {
struct unitinf_t;
}
namespace velmora::data {
struct item_engines_t;
}

/// The items that scripts lay on a floor: its first items, drawn from its drop lists, and the reward of a fight with
/// its presentation.
namespace velmora::battle {

class system_t;

/// Places the floor's first items from the drop floor's counts; with `fill` every count is its most and only the
/// special and fixed items are placed. True when one was placed.
bool add_initial_items(system_t& system, bool fill);

/// The counts of categories 1 to 12 brought within the total, one unit at a time, as the floor's rules draw them.
/// `first_floors` is true on floors 1 to 3 of a normal stage.
void reduce_item_counts(std::array<std::int32_t, 13>& counts, bool first_floors,
                        Xorshift::xorshift_t<64>& setup_engine);

/// The reward of a fight: items of the rank's slots laid around the cell (none given: the middle of the first room)
/// from `start` (0 to 7, else 4), each lifted and let down, and with `seconds` the difficulty's extra special items.
/// The item engine and item state are as they were before. The answer: for a requesting unit, the kotodama slot
/// that it gives, else minus the reward floor's special count when a special youkon drops, else 0.
std::int32_t add_reward_item(system_t& system, math::point_t cell, std::int32_t start, std::int32_t request,
                             bool exclude, float seconds);

/// The eight slots of a reward, each a list of candidate items.
using reward_slots_t = std::array<std::vector<const info::unitinf_t*>, 8>;

/// Adds to the slots the drop candidates that pass their chance at the drop floor's level.
void collect_drop_candidates(system_t& system, reward_slots_t& slots, bool exclude);

/// Rolls new items on the battle's item engines; they keep where the roll left them, as the saved battle does.
void roll_on_item_engines(system_t& system, const std::function<void(data::item_engines_t&)>& roll);

} // namespace velmora::battle
