/*
 * Decides what a battle pays and which drops a fall gives. Amounts start from btConfig values or
 * from 1 and pass through one shared scaling step. The drop functions run their refusals first and
 * draw from a dungeon random word late, so that a refused drop leaves the generator as it was. The
 * boss list and the fallen families live in the system's reward state, while the deviltry view
 * sits in a static cache. The floors and the opened kotodama come through reward_hooks, and
 * without those hooks the drops answer 0.
 */
#include "battle/system/rewards.h"

#include "battle/system/notifications.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/difficulty.h"
#include "data/tables/floor.h"
#include "data/tables/master.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "interface/interface.h"
#include "platform/math/convert.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {

namespace {

constexpr std::int32_t boss_factor_id = 52;
constexpr std::int32_t rate_factor_base_id = 56;
constexpr std::int32_t rate_factor_stride = 3;
constexpr std::int32_t youkon_cap_id = 187;
constexpr std::int32_t default_youkon_cap = 999;
constexpr std::int32_t record_cap_count_id = 198;
constexpr std::int32_t first_record_cap_id = 199;
constexpr std::int32_t kotodama_chance_id = 43;
constexpr std::int32_t kotodama_name_group = 1;
constexpr double living_hp = 1.0;
constexpr float special_percent = 100;

/// Ids 49 and 50 pay the same whether or not a boss stands.
[[nodiscard]] bool ignores_boss(std::int32_t id) {
    return id == 49 || id == 50;
}

[[nodiscard]] std::int32_t family_of(std::int32_t id) {
    // Integer division drops the last digit: 50 to 59 all give 50, the family's base id.
    return id / 10 * 10;
}

/// Read at each reward, so that it follows btConfig when a new run reads the file again.
[[nodiscard]] double boss_factor() {
    return config_double_or(boss_factor_id, 1.0);
}

[[nodiscard]] double rate_factor(reward_state_t& rewards) {
    const std::int32_t r = rewards.rate_index;
    if (r < 0) {
        return 1.0;
    }
    // Index 2 reads btConfig id 56 + 3 * 2 = 62. The one-entry cache spares that lookup until the
    // index changes; a negative index returns before the cache is touched.
    if (!rewards.rate_cache || rewards.rate_cache->first != r) {
        rewards.rate_cache.emplace(r, config_double_or(rate_factor_base_id + rate_factor_stride * r, 1.0));
    }
    return rewards.rate_cache->second;
}

[[nodiscard]] double reward_factor(const system_t& system) {
    const info::difficultyinf_t* difficulty = system.difficulty();
    return difficulty != nullptr ? difficulty->reward_factor : info::difficultyinf_t{}.reward_factor;
}

[[nodiscard]] std::int32_t scaled_reward(system_t& system, double value, bool boss_test) {
    if (boss_test && has_live_boss(system)) {
        value *= boss_factor();
    }
    value *= rate_factor(system.rewards);
    // Adding one half before the conversion rounds to the nearest whole number: a value of 3, a
    // boss factor of 2, a rate factor of 1.25 and a reward factor of 1 make 7.5, then 8.
    return math::to_int(reward_factor(system) * value + 0.5);
}

[[nodiscard]] offset_floors_t offset_floors(system_t& system) {
    const auto& hook = reward_hooks().offset_floors;
    return hook ? hook(system) : offset_floors_t{};
}

/// 1 + special on success; the record counts as changed whether or not a draw is needed.
[[nodiscard]] std::int32_t drop_by_chance(data::dungeon_word_t word, double chance, bool special) {
    auto& engine = data::dungeon_word(word);
    const std::int32_t kind = 1 + (special ? 1 : 0);
    return random_chance(engine, chance) ? kind : 0;
}

/// The most records of one race that the store keeps before no more drop.
[[nodiscard]] std::int32_t record_cap() {
    const std::int32_t count = config_int_or(record_cap_count_id, 0);
    std::int32_t cap = 0;
    // With a count of 3 the ids read are 199, 201 and 203, and the largest value wins. A count of
    // 0 leaves the cap at 0, which a stock of 0 already meets, so no record drops.
    for (std::int32_t i = 0; i < count; ++i) {
        cap = std::max(cap, config_int_or(first_record_cap_id + 2 * i, 0));
    }
    return cap;
}

struct deviltry_cache_t {
    std::uint32_t counter = 0;
    // Differs from the counter's starting 0, so the first request works out the level.
    std::uint32_t seen = ~0u;
    std::int32_t level = -1;
    /// The deviltry table's storage that the view points into; a reset of the game state loads it anew.
    const info::deviltryinf_t* records = nullptr;
    std::size_t record_count = 0;
    std::shared_ptr<const info::deviltry_view_t> view;
};

deviltry_cache_t& deviltry_cache() {
    static deviltry_cache_t cache;
    return cache;
}

/// Companions that count toward the party's deviltry level: lasting ones whose race is no spoofer.
[[nodiscard]] std::int32_t deviltry_level() {
    std::int32_t level = 0;
    for (const auto& [id, valet] : data::dvalet_table()) {
        if (valet.temporary) {
            continue;
        }
        const info::unitinf_t* record = info::find_unitinf(id);
        if (record == nullptr || !record->has(info::unit_flag_t::spoofer)) {
            ++level;
        }
    }
    return level;
}

/// A key enemy's fall rolls once for each companion of the roster (and as often as the rolls' cell says): the family
/// enters the registry on the first roll, and the same fall answers so for the rest of them.
bool last_of_family_fell(system_t& system, const unit::unit_t& unit) {
    auto& rewards = system.rewards;
    // Once the family is registered, register_last_of_family answers false for a second roll of
    // the same fall, so the remembered id has to be tested first. Id 0 is the field's starting
    // value and means that no fall is remembered.
    if (unit.id() != 0 && rewards.special_record_fall == unit.id()) {
        return true;
    }
    if (!register_last_of_family(system, rewards.families[1], unit)) {
        return false;
    }
    rewards.special_record_fall = unit.id();
    return true;
}

} // namespace

reward_hooks_t& reward_hooks() {
    static reward_hooks_t hooks;
    return hooks;
}

save_point_hooks_t& save_point_hooks() {
    static save_point_hooks_t hooks;
    return hooks;
}

void note_boss(system_t& system, const std::shared_ptr<unit::unit_t>& unit) {
    if (unit && (unit->type & unit::type_bit::boss) != 0) {
        system.rewards.bosses.push_back(unit);
    }
}

bool has_live_boss(system_t& system) {
    auto& bosses = system.rewards.bosses;
    // Only the back entry is tested. A fallen boss below a living one stays listed until those
    // above it are popped, which does not change the answer.
    while (!bosses.empty()) {
        if (const auto boss = bosses.back().lock(); boss && boss->hp() >= living_hp) {
            return true;
        }
        bosses.pop_back();
    }
    return false;
}

std::int32_t reward_amount(system_t& system, std::int32_t config_id) {
    return scaled_reward(system, config_int_or(config_id, 1), !ignores_boss(config_id));
}

std::int32_t turn_reward_amount(system_t& system) {
    return scaled_reward(system, 1, true);
}

std::int32_t youkon_drop_kind(system_t& system, bool special, bool alternative) {
    // The cap is tested before anything is drawn. A negative configured value counts as 0, and a
    // stock of 0 then already gives no drop.
    if (data::ivalue_at(data::ivalue::youkon) >= std::max(config_int_or(youkon_cap_id, default_youkon_cap), 0)) {
        return 0;
    }
    const bool enabled = special ? system.boss_grab_canceller_2 : system.zako_youkon_canceller;
    const info::floorinf_t* floor = offset_floors(system).reward;
    if (!enabled || floor == nullptr) {
        return 0;
    }
    const float percent = special ? special_percent : floor->reward_percents[alternative ? 1 : 0];
    return drop_by_chance(data::dungeon_word_t::youkon, percent * 0.01, special);
}

std::int32_t reward_floor_value(system_t& system, std::int32_t kind) {
    if (kind == 0) {
        return 0;
    }
    const info::floorinf_t* floor = offset_floors(system).reward;
    if (floor == nullptr) {
        return 1;
    }
    return floor->reward_counts[kind == 2 ? 1 : 0];
}

std::int32_t record_drop_kind(system_t& system, gameid::UNIT_ID race_id, const unit::unit_t* unit, bool alternative) {
    const info::unitinf_t* record = race_id != 0 ? info::find_unitinf(race_id) : nullptr;
    if (record == nullptr || record->has(info::unit_flag_t::temporary)) {
        return 0;
    }
    const auto& counts = data::bexp_table();
    const auto found = counts.find(race_id);
    if ((found != counts.end() ? found->second : 0) >= record_cap()) {
        return 0;
    }
    constexpr std::uint32_t special_bits =
        unit::type_bit::enemy_transformed | unit::type_bit::player_transformed | unit::type_bit::companion_transformed;
    // last_of_family_fell changes the registry, so its place matters: it runs only when the race,
    // the cap and the type bits have not settled the matter, yet before the switch and the floor
    // are tested. A fall can therefore enter its family even when no record drops.
    const bool special = unit != nullptr && ((unit->type & special_bits) != 0 || last_of_family_fell(system, *unit));
    const bool enabled = special ? system.switch_6 : system.zako_youriki_canceller;
    const info::floorinf_t* floor = offset_floors(system).growth;
    if (!enabled || floor == nullptr) {
        return 0;
    }
    const float percent = special ? special_percent : floor->reward_percents[alternative ? 1 : 0];
    return drop_by_chance(data::dungeon_word_t::record, percent * 0.01, special);
}

bool register_last_of_family(system_t& system, std::set<std::int32_t>& registry, const unit::unit_t& unit) {
    if ((unit.type & unit::type_bit::boss) == 0) {
        return false;
    }
    const info::unitinf_t* record = unit.record();
    // Such a boss counts as the last one at each fall, and its family is not entered in the
    // registry.
    if (record == nullptr || !record->has(info::unit_flag_t::counted_by_family)) {
        return true;
    }
    const std::int32_t family = family_of(record->id);
    if (registry.contains(family)) {
        return false;
    }
    // The fallen unit itself is skipped, and so are objects that are not units and units with any
    // of the low eight type bits set. One remaining member of the family with at least 1 hit point
    // is enough to refuse.
    for (const auto& [id, object] : system.units()) {
        const auto* other = dynamic_cast<const unit::unit_t*>(object.get());
        if (other == nullptr || other == &unit || (other->type & 0xFFu) != 0 || other->record() == nullptr) {
            continue;
        }
        if (family_of(other->record()->id) == family && other->hp() >= living_hp) {
            return false;
        }
    }
    registry.insert(family);
    return true;
}

std::int32_t kotodama_drop(system_t& system, gameid::UNIT_ID race_id, bool scripted) {
    const std::int32_t base = family_of(race_id);
    const auto& ask = reward_hooks().opened_kotodama;
    const std::optional<double> opened = ask ? ask(base) : std::nullopt;
    if (!opened || (*opened != 0 && *opened != 1)) {
        return 0;
    }
    // For race 57 the family is 50: an answer of 0 asks for kotodama_id(50, 1) and an answer of 1
    // for kotodama_id(50, 2).
    const std::int32_t k = kotodama_id(base, static_cast<std::int32_t>(*opened) + 1);
    if (k == 0 || bt_text_find(kotodama_name_group, k) == nullptr) {
        return 0;
    }
    if (scripted) {
        return system.boss_grab_canceller ? k : 0;
    }
    if (!system.zako_kotodama_canceller) {
        return 0;
    }
    auto& engine = data::dungeon_word(data::dungeon_word_t::kotodama);
    // A copy by value, while engine refers to the stored word itself, so assigning it back undoes
    // the draw. A draw that fails returns earlier and stays spent.
    const auto before = engine;
    if (!random_chance(engine, config_double_or(kotodama_chance_id, 0.0))) {
        return 0;
    }
    const info::unitinf_t* record = info::find_unitinf(base);
    if (record == nullptr) {
        record = info::find_unitinf(race_id);
    }
    if (record != nullptr && record->has(info::unit_flag_t::no_kotodama_by_chance)) {
        // This race never drops its kotodama by chance: the draw is taken back.
        engine = before;
        return 0;
    }
    return k;
}

void count_party_change() {
    ++deviltry_cache().counter;
}

std::shared_ptr<const info::deviltry_view_t> deviltry_view() {
    deviltry_cache_t& cache = deviltry_cache();
    const std::span<const info::deviltryinf_t> records = info::deviltry_table.records();
    const bool reloaded = records.data() != cache.records || records.size() != cache.record_count;
    // The roster is counted again only after a party change or a table reload, and the view is
    // built again only when the level differs or the table moved. A party that goes from level 3
    // to 4 and back between two requests thus keeps its view.
    if (cache.seen != cache.counter || !cache.view || reloaded) {
        const std::int32_t level = deviltry_level();
        if (!cache.view || level != cache.level || reloaded) {
            cache.view = std::make_shared<const info::deviltry_view_t>(info::build_deviltry_view(level));
            cache.level = level;
            cache.records = records.data();
            cache.record_count = records.size();
        }
        cache.seen = cache.counter;
    }
    return cache.view;
}

void present_lift_and_subside(Interface::interface_t& facade, const Interface::node_ptr& chain, gameid::UNIT_ID unit,
                              const std::weak_ptr<const void>& watched, double seconds) {
    if (!chain) {
        return;
    }
    constexpr double lift_height = 2.0;
    constexpr double subside_rate = 1.0;
    const Interface::node_ptr lift = facade.launch(unit, lift_height);
    // Each push returns the node that carries the next step, so the steps form one sequence in
    // this order.
    Interface::node_ptr at = chain->push(lift);
    at = at->push(facade.wait_watch(lift));
    at = at->push(facade.wait_watch(watched));
    at = at->push(facade.wait_time(seconds));
    static_cast<void>(at->push(facade.subside(unit, subside_rate)));
}

void connect_rewards() {
    // Without this link the party hook would leave the counter still, and deviltry_view would go
    // on handing out the view of the old level.
    unit::unit_hooks().party_changed = count_party_change;
}

} // namespace velmora::battle
