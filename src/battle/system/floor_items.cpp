/*
 * Lays a floor's first items and the reward of a fight by one path: a record becomes an item on
 * the battle's item engines, gets a cell and is handed to make_floor_item. The engine states live
 * in the system and are borrowed through item_state_scope_t, which writes them back when it ends.
 * add_initial_items leaves the engines advanced, while add_reward_item saves the states first and
 * puts them back after its work. In the count arrays, index 0 is the total and 1 to 12 are the
 * categories.
 */
#include "battle/system/floor_items.h"

#include "battle/system/floor_makers.h"
#include "battle/system/rewards.h"
#include "battle/system/system.h"
#include "battle/turn/free_cells.h"
#include "battle/turn/item_marks.h"
#include "battle/unit/lower.h"
#include "core/driver/container.h"
#include "data/dungeon_selectors.h"
#include "data/random/draws.h"
#include "data/random/weighted_pick.h"
#include "data/tables/difficulty.h"
#include "data/tables/drops.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "interface/interface.h"
#include "store/items/generation.h"
#include "store/items/item.h"
#include "store/rules/chances.h"
#include "store/state/script_values.h"
#include "stratum/stratum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace velmora::battle {

namespace {

constexpr std::int32_t category_count = 12;
constexpr std::size_t bucket_count = 14;
// Stands for a coordinate that has not been given; in add_reward_item one such coordinate is
// enough to fall back to the first room.
constexpr std::int32_t unplaced = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t last_first_floor = 3;
constexpr std::array<std::int32_t, 8> first_special_items{0x06300001, 0x06300002, 0x06300003, 0x06300004,
                                                          0x06300005, 0x06300006, 0x06300007, 0x06300008};
constexpr std::array<std::int32_t, 2> second_special_items{0x0620000a, 0x0620000b};
constexpr std::int32_t rank_value = 13;
// Presentation times below this count as zero and bring no extra reward items.
constexpr float float_epsilon = 1.1920929e-07f;
// Bounds the gathering of reward candidates, since a slot whose drops have no chance at this level
// would never fill.
constexpr std::int32_t reward_round_limit = 100;
/// The supplies of the last three reward slots.
constexpr std::array<std::int32_t, 3> supply_appearances{info::appearance::food, info::appearance::breakable,
                                                         info::appearance::flammable};

// Without a floor record the first variant's chances apply.
[[nodiscard]] std::size_t variant_of(const system_t& system) {
    const info::floorinf_t* floor = system.current_floorinf();
    return floor != nullptr ? info::stage_variant(floor->stage_id) : 0;
}

// The fallback is static so that the returned reference stays valid after the call.
[[nodiscard]] const info::difficultyinf_t& difficulty_of(const system_t& system) {
    static const info::difficultyinf_t plain{};
    return system.difficulty() != nullptr ? *system.difficulty() : plain;
}

// Null without a hook, and the callers take that differently: add_initial_items gives up,
// collect_drop_candidates turns to the current floor, and make_item passes the null on.
[[nodiscard]] const info::floorinf_t* drop_floor(system_t& system) {
    const auto& hook = reward_hooks().offset_floors;
    return hook ? hook(system).drop : nullptr;
}

[[nodiscard]] const info::floorinf_t* reward_floor(system_t& system) {
    const auto& hook = reward_hooks().offset_floors;
    return hook ? hook(system).reward : nullptr;
}

/// The engines of new items, as the scene keeps them.
class item_state_scope_t {
public:
    // The four states are read in slot order, and the destructor writes them back as seal and
    // level, extra seal, curse, identification. Both orders have to agree, or the sequences would
    // swap places.
    explicit item_state_scope_t(system_t& system)
        : system_(system), engines_{system.acquire_rngs[0], system.acquire_rngs[1], system.acquire_rngs[2],
                                    system.acquire_rngs[3]} {}
    // Runs on every way out of the scope. Anything written to acquire_rngs while a scope is open
    // is overwritten here, so two scopes must not overlap and a restore of saved states has to
    // wait until the scope has ended.
    ~item_state_scope_t() {
        system_.acquire_rngs = {engines_.seal_and_level, engines_.extra_seal, engines_.curse, engines_.identification};
    }
    // A copy would write its states back a second time.
    item_state_scope_t(const item_state_scope_t&) = delete;
    item_state_scope_t& operator=(const item_state_scope_t&) = delete;

    [[nodiscard]] data::item_engines_t& engines() { return engines_; }

private:
    system_t& system_;
    data::item_engines_t engines_;
};

[[nodiscard]] bool is_plain_item(info::unit_kind_t kind) {
    return kind == info::unit_kind_t::consumable || kind == info::unit_kind_t::material ||
           kind == info::unit_kind_t::valuable;
}

/// A new item of the record, set up as the drop floor makes it.
[[nodiscard]] data::item_record_t make_item(system_t& system, const info::unitinf_t& record,
                                            data::item_engines_t& engines) {
    data::item_record_t item = data::make_item_view(record);
    // Consumables, materials and valuables are set up without a floor; for the other kinds the
    // drop floor goes along, which may itself be null.
    const info::floorinf_t* floor = is_plain_item(record.kind) ? nullptr : drop_floor(system);
    data::init_item(item, floor, engines, {.difficulty = difficulty_of(system).id});
    return item;
}

/// Lays one item on a cell that the candidates give, and takes that cell out of them. The picker only looks for
/// units in the way, so a cell that keeps its place would take every item of the floor.
bool place_initial_item(system_t& system, std::int32_t id, std::vector<std::int32_t>& candidates,
                        data::item_engines_t& engines) {
    const info::unitinf_t* record = info::find_unitinf(id);
    if (record == nullptr || system.floor() == nullptr) {
        return false;
    }
    math::point_t cell{unplaced, unplaced};
    std::int32_t direction = 0;
    if (!system.locate_cell(*record, cell, direction, candidates, 0.0)) {
        return false;
    }
    // Candidates are cell numbers, row by row: on a floor 30 wide, {5, 2} is 65. The cell is gone
    // from the list even if making the item fails below.
    std::erase(candidates, cell.x + system.floor()->width() * cell.y);
    return make_floor_item(system, record, cell, 0, make_item(system, *record, engines), nullptr).object != nullptr;
}

// Starts behind index 0, which holds the total and not a category.
[[nodiscard]] std::int32_t sum_of_categories(const std::array<std::int32_t, 13>& counts) {
    return std::accumulate(counts.begin() + 1, counts.end(), 0);
}

// Draws from the engine only when a range is really open. {2, 5} gives 5 with `fill` and a drawn
// count without; {4, 2} gives 4 both ways, without a draw. A negative count becomes 0.
[[nodiscard]] std::int32_t count_from(const info::count_range_t& pair, bool fill, Xorshift::xorshift_t<64>& engine) {
    std::int32_t count = pair.low;
    if (fill) {
        count = std::max<std::int32_t>(pair.low, pair.high);
    } else if (pair.low < pair.high) {
        count = random_int_between(engine, pair.low, pair.high);
    }
    return std::max(count, 0);
}

} // namespace

// Leaves counts[0] alone and draws nothing when the sum already fits. The total must not be
// negative: with every category at zero there would be no entry left to draw from and the sum
// would still be too high. add_initial_items ensures this by returning early on a total below 1.
void reduce_item_counts(std::array<std::int32_t, 13>& counts, bool first_floors,
                        Xorshift::xorshift_t<64>& setup_engine) {
    const std::int32_t total = counts[0];
    std::int32_t sum = sum_of_categories(counts);
    if (first_floors) {
        // Each pass deals a fresh list and then draws from it without putting entries back, so
        // within one pass a category loses at most as many units as it has entries.
        while (sum > total) {
            std::vector<std::int32_t> draws;
            for (std::int32_t c = 1; c <= category_count; ++c) {
                if (counts[c] <= 0) {
                    continue;
                }
                const bool once = c <= 5 || c == 7;
                // Categories 1 to 5 and 7 get one entry whatever their count, the others three, or
                // two when a single unit is left. Counts of 4 in category 1, 1 in category 6 and 5
                // in category 8 deal 1, 6, 6, 8, 8, 8, so the first draw hits category 8 half the
                // time.
                const std::int32_t entries = once ? 1 : counts[c] > 1 ? 3 : 2;
                draws.insert(draws.end(), static_cast<std::size_t>(entries), c);
            }
            // A list of one entry leaves nothing to draw: take from it until the sum fits.
            if (draws.size() == 1) {
                // A single entry means that one category holds the whole sum: 6 units against a
                // total of 4 lose 2 at once. Without this branch the loop below, which needs two
                // entries, would never run and the outer loop would not end.
                const std::int32_t taken = std::min(sum - total, counts[draws.front()]);
                counts[draws.front()] -= taken;
                sum -= taken;
                continue;
            }
            while (draws.size() > 1 && sum > total) {
                const std::size_t index = setup_engine.next() % draws.size();
                const std::int32_t c = draws[index];
                --counts[c];
                --sum;
                // A category at zero loses all its remaining entries, or a later draw in this pass
                // would take its count below zero.
                if (counts[c] == 0) {
                    std::erase(draws, c);
                } else {
                    draws.erase(draws.begin() + static_cast<std::ptrdiff_t>(index));
                }
            }
        }
        return;
    }
    // The shuffle runs on a copy, so the caller's engine moves by exactly one step for each unit
    // removed. The copy is made once and carries on from round to round.
    Xorshift::xorshift_t<64> shuffle_engine = setup_engine;
    while (sum > total) {
        std::vector<std::int32_t> draws;
        for (std::int32_t c = 1; c <= category_count; ++c) {
            if (counts[c] > 0) {
                // Dealt anew for every unit. Counts of 5 and 1 in categories 1 and 2 give 1, 1, 1,
                // 2, 2, so category 1 loses the unit three times in five.
                draws.insert(draws.end(), counts[c] > 1 ? 3u : 2u, c);
            }
        }
        // The order decides which category a drawn index falls on, so leaving out the shuffle
        // would give other counts for the same seed.
        random_shuffle(shuffle_engine, draws);
        const std::int32_t c = draws[setup_engine.next() % draws.size()];
        --counts[c];
        --sum;
    }
}

bool add_initial_items(system_t& system, bool fill) {
    const info::floorinf_t* floor = drop_floor(system);
    if (floor == nullptr) {
        return false;
    }
    std::array<std::int32_t, 13> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // The total and all categories are rolled before the total is looked at, so the item
        // engine advances even on a floor that ends up without items.
        counts[i] = count_from(floor->item_counts[i], fill, system.item_rng);
    }
    // A total below 1 also keeps out the special and fixed items, which do not depend on the
    // counts otherwise.
    if (counts[0] < 1) {
        return false;
    }
    const std::uint32_t word = system.floor_context.state_word;
    const bool first_floors = info::floor_word::kind(word) == 0 && info::floor_word::number(word) >= 1 &&
                              info::floor_word::number(word) <= last_first_floor;
    // Draws from the trap engine, not the item engine, so a change in the number of units removed
    // shifts what later comes from trap_rng.
    reduce_item_counts(counts, first_floors, system.trap_rng);

    std::vector<std::int32_t> candidates = system.locate_candidates(0, false, false, true, nullptr);
    // Open until the function returns, so the items share one run of the engines and the advanced
    // states go back to the system.
    item_state_scope_t state(system);
    bool placed = false;
    const auto place = [&](std::int32_t id) {
        // The call stands left of the `||` on purpose: the other way round, nothing more would be
        // laid after the first success.
        placed = place_initial_item(system, id, candidates, state.engines()) || placed;
    };

    // The special items: whether they come is the store's to decide, so that their streaks stay fair.
    const info::difficultyinf_t& difficulty = difficulty_of(system);
    const std::size_t variant = variant_of(system);
    if (data::rdrp_roll(data::rdrp_roll_t::first, difficulty.first_special_item_chances[variant])) {
        place(first_special_items[random_below(system.item_rng, first_special_items.size())]);
    }
    // Rolled whatever the first roll gave, so a floor can get one special item of each list.
    // Neither uses up any of the counts.
    if (data::rdrp_roll(data::rdrp_roll_t::second, difficulty.second_special_item_chances[variant])) {
        place(second_special_items[random_below(system.item_rng, second_special_items.size())]);
    }
    for (const std::int32_t id : info::collect_other_drops(floor->level, difficulty.id)) {
        place(id);
    }
    if (!fill) {
        std::array<weighted_list_t<std::int32_t>, bucket_count> buckets;
        for (const auto& entry : info::build_drop_list(floor->level, difficulty.id).entries) {
            // An id without a record lands in bucket 0. Buckets 0 and 13 are filled but not drawn
            // from, as the loop below covers 1 to 12.
            const info::unitinf_t* record = info::find_unitinf(entry.value);
            const int category = record != nullptr ? info::entry_category(*record) : 0;
            buckets[static_cast<std::size_t>(std::clamp(category, 0, 13))].add(entry.weight, entry.value);
        }
        for (std::int32_t c = 1; c <= category_count; ++c) {
            auto& bucket = buckets[static_cast<std::size_t>(c)];
            // The count is one of attempts: an empty bucket ends its category early, and an item
            // that finds no cell is not made up for.
            for (std::int32_t n = 0; n < counts[c] && !bucket.entries.empty(); ++n) {
                place(weighted_pick(system.item_rng, bucket));
            }
        }
    }
    return placed;
}

// One pass over the drop records, each with its own chance. The slots are only added to, so the
// repeated passes of add_reward_item accumulate, and a record that passes twice is listed twice.
void collect_drop_candidates(system_t& system, reward_slots_t& slots, bool exclude) {
    const info::floorinf_t* floor = drop_floor(system);
    // Falls back from the drop floor to the current floor, and then to level 0.
    if (floor == nullptr) {
        floor = system.current_floorinf();
    }
    const std::int32_t level = floor != nullptr ? floor->level : 0;
    const auto category_of_record = [](std::int32_t id) {
        const info::unitinf_t* record = info::find_unitinf(id);
        return record != nullptr ? info::entry_category(*record) : -1;
    };
    // The weapon slots 0 to 2 are defined by the categories of three reference records; -1 stands
    // for a missing one.
    const std::array<int, 3> weapon_categories{category_of_record(10), category_of_record(20), category_of_record(30)};
    for (const info::droppedinf_t* entry : info::drop_records_in_force(difficulty_of(system).id)) {
        // The top byte of the id, so 0x06300001 gives 6 and passes. Ids turned away here take no
        // number from the engine.
        const std::uint32_t kind_byte = static_cast<std::uint32_t>(entry->id) >> 24;
        if (kind_byte != 2 && kind_byte != 3 && kind_byte != 4 && kind_byte != 6) {
            continue;
        }
        // The chance is drawn before the record is looked up and filtered. Moving it below the
        // filters would change how many numbers are used and with them all later rolls.
        if (!random_bool_p(system.item_rng, info::interpolate_rate(*entry, level))) {
            continue;
        }
        const info::unitinf_t* record = info::find_unitinf(entry->id);
        if (record == nullptr || (exclude && record->has(info::unit_flag_t::dungeon_only)) ||
            record->has(info::unit_flag_t::never_identified_by_chance)) {
            continue;
        }
        switch (record->kind) {
        case info::unit_kind_t::weapon:
            for (std::size_t slot = 0; slot < weapon_categories.size(); ++slot) {
                if (info::entry_category(*record) == weapon_categories[slot]) {
                    slots[slot].push_back(record);
                }
            }
            break;
        case info::unit_kind_t::protector: slots[3].push_back(record); break;
        case info::unit_kind_t::accessory: slots[4].push_back(record); break;
        case info::unit_kind_t::material:
            // Food goes to slot 5, breakable to 6 and flammable to 7; other materials are dropped.
            for (std::size_t slot = 5; slot < 8; ++slot) {
                if (record->appearance_id == supply_appearances[slot - 5]) {
                    slots[slot].push_back(record);
                }
            }
            break;
        default: break;
        }
    }
}

std::int32_t add_reward_item(system_t& system, math::point_t cell, std::int32_t start, std::int32_t request,
                             bool exclude, float seconds) {
    const stratum::stratum_t* floor = system.floor().get();
    if (floor == nullptr) {
        return 0;
    }
    // The reward leaves later item draws as they would have been.
    const Xorshift::xorshift_t<64> saved_engine = system.item_rng;
    const auto saved_state = system.acquire_rngs;
    if (cell.x == unplaced || cell.y == unplaced) {
        const math::rect_t room = floor->room_count() > 0 ? floor->room_bounds(0) : math::rect_t{};
        // With edges 10 and 21 the middle is 10 + (21 - 10 - 1) / 2 = 15.
        cell = {room.left + (room.right - room.left - 1) / 2, room.top + (room.bottom - room.top - 1) / 2};
    }
    if (start < 0 || start > 7) {
        start = 4;
    }
    // The clamp also keeps the table index below within 0 to 2.
    const std::int32_t rank = std::clamp(data::ivalue_at(rank_value), 1, 3);
    // One row per rank: how many candidates each slot needs before gathering stops. Each number
    // equals how often the slot appears in the same row of `orders`, so the two tables have to be
    // changed together.
    static constexpr std::array<std::array<std::int32_t, 8>, 3> targets{
        {{3, 0, 0, 2, 1, 1, 1, 1}, {3, 3, 0, 2, 1, 0, 0, 0}, {2, 2, 2, 2, 1, 0, 0, 0}}};
    // The slots in the order in which their items are laid, nine per rank. Rank 3 starts with an
    // accessory, then two entries each for slots 1, 0, 2 and 3.
    static constexpr std::array<std::array<std::int32_t, 9>, 3> orders{
        {{4, 5, 6, 0, 0, 0, 7, 3, 3}, {4, 1, 1, 0, 0, 0, 1, 3, 3}, {4, 1, 1, 0, 0, 2, 2, 3, 3}}};
    const auto& target = targets[static_cast<std::size_t>(rank - 1)];
    reward_slots_t slots;
    // The first check fails for every rank, as the slots start empty, so at least one pass is
    // made. If the limit is reached, the reward is laid from whatever has been gathered.
    for (std::int32_t round = 0; round < reward_round_limit; ++round) {
        bool met = true;
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            met = met && static_cast<std::int32_t>(slots[slot].size()) >= target[slot];
        }
        if (met) {
            break;
        }
        collect_drop_candidates(system, slots, exclude);
    }

    Interface::interface_t& facade = system.facade();
    const auto chain = facade.driver();
    const auto present = [&](const made_t<unit::litem_t>& made) {
        turn::mark_item_known(made.object->item.id);
        // An item without a control of its own gets an empty wait, so that the lift has a node to
        // follow.
        const Interface::node_ptr start_node = made.control ? made.control : chain->push(facade.wait_time(0));
        present_lift_and_subside(facade, start_node, made.object->id(), std::weak_ptr<const void>{}, seconds);
        std::u16string name;
        made.object->display_name(name);
        chain->push(facade.footer_text(made.object->id(), name));
    };
    {
        // The enclosing braces end this scope before acquire_rngs is restored. If it ended later,
        // its write-back would undo the restore.
        item_state_scope_t state(system);
        const logic::placement_query_t query{.mode = 6, .size = 1};
        for (const std::int32_t slot : orders[static_cast<std::size_t>(rank - 1)]) {
            for (const info::unitinf_t* record : slots[static_cast<std::size_t>(slot)]) {
                const logic::cell_result_t free = logic::find_free_cell_around(cell, start, query);
                if (!free.found) {
                    continue;
                }
                const made_t<unit::litem_t> made = make_floor_item(system, record, {free.x, free.y}, 0,
                                                                   make_item(system, *record, state.engines()), chain);
                if (made.object) {
                    present(made);
                    break;
                }
            }
        }
        const info::floorinf_t* current = system.current_floorinf();
        if (seconds >= float_epsilon && current != nullptr) {
            const float v = difficulty_of(system).extra_rewards[variant_of(system)];
            if (v > 0) {
                std::int32_t certain = 0;
                double chance = v;
                // The whole part is a number of sure items and the rest a chance for one more: 2.5
                // gives two and a half chance. The small addition rounds near misses up, so 1.9999
                // gives two sure items and no chance.
                if (v > 0.9999f) {
                    certain = static_cast<std::int32_t>(std::floor(v + 0.00015));
                    chance = v > static_cast<float>(certain) ? v - static_cast<float>(certain) : 0.0;
                }
                const auto place_extra = [&] {
                    // Picked before the search for a cell, so the draw is spent even when nothing
                    // can be laid.
                    const info::unitinf_t* record = info::find_unitinf(
                        first_special_items[random_below(system.item_rng, first_special_items.size())]);
                    const logic::cell_result_t free = logic::find_free_cell_near(cell, start, query, 0, nullptr);
                    if (record == nullptr || !free.found) {
                        return;
                    }
                    const made_t<unit::litem_t> made = make_floor_item(
                        system, record, {free.x, free.y}, 0, make_item(system, *record, state.engines()), chain);
                    if (made.object) {
                        present(made);
                    }
                };
                for (std::int32_t n = 0; n < certain; ++n) {
                    place_extra();
                }
                if (chance > 0) {
                    if (random_bool_p(system.item_rng, chance)) {
                        place_extra();
                    }
                } else {
                    // Without a remaining chance, one number is still taken in place of the roll.
                    static_cast<void>(system.item_rng.next());
                }
            }
        }
    }
    // Put back before the drop questions below, so whatever those draw starts from the states
    // before the reward and is not undone.
    system.item_rng = saved_engine;
    system.acquire_rngs = saved_state;
    std::int32_t answer = 0;
    if (request != 0) {
        // A kotodama goes before a youkon. The slot is bits 20 to 23 of the answer, so 0x00500007
        // gives 5.
        if (const std::int32_t k = kotodama_drop(system, request, true); k != 0) {
            answer = (k >> 20) & 0xF;
        } else if (youkon_drop_kind(system, true, false) == 2) {
            const info::floorinf_t* rewards = reward_floor(system);
            // The sign tells the caller which kind it is: three special rewards answer -3. A
            // missing reward floor counts as one, a count below 1 answers 0.
            answer = rewards == nullptr ? -1 : rewards->reward_counts[1] < 1 ? 0 : -rewards->reward_counts[1];
        }
    }
    return answer;
}

// `roll` must work on the engines that it is given; changes that it makes to acquire_rngs directly
// are overwritten when the scope ends.
void roll_on_item_engines(system_t& system, const std::function<void(data::item_engines_t&)>& roll) {
    item_state_scope_t scope(system);
    roll(scope.engines());
}

} // namespace velmora::battle
