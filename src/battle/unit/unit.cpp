/*
 * Models one battle unit: its stats, hit points, passives, attack choice, holds on other units,
 * placement and saving. Most answers come from passives, which are drawn from three sources: the
 * unit's holder, its timed conditions and an append set that units share. The passive list depends
 * on the attack entry and the attack entry on the passives, so both are cached per unit and a
 * nesting counter ends the recursion. clear_caches must run when the race record changes, as
 * change_race does. Work that belongs to other parts of the program goes through the unit_hooks
 * table, and most hooks are tested before use.
 */
#include "battle/unit/unit.h"

#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/tables/companion.h"
#include "data/tables/condition.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/points.h"
#include "klib/kdl_writer.h"
#include "store/passives/timed.h"
#include "store/valets/growth.h"
#include "store/valets/valets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>

namespace velmora::battle::unit {

namespace {

// Names ending in _cell are positions in the configuration table, and the default beside each is
// handed over as the fallback for that cell.
constexpr std::int32_t pinch_ratio_cell = 26;
constexpr double default_pinch_ratio = 0.2;
constexpr std::int32_t whole_unit_cell = 115;
constexpr std::int32_t default_whole_unit = 10000;
constexpr gameid::CONDITION_ID silenced = 0x24000005;
constexpr gameid::ITEM_ID bare_attack_item = 0x220000f1;
constexpr gameid::ITEM_ID no_attack_item = 0x22000001;
constexpr std::int32_t attack_skill_passive = 94;
constexpr std::int32_t stat_bonus_passive = 1;
constexpr std::int32_t immunity_passive = 32;
constexpr std::int32_t attack_entries_passive = 86;
constexpr std::int32_t aura_passive = 119;
constexpr std::int32_t shown_aura_passive = 95;
constexpr std::int32_t place_search_rings = 8;

// The index is a direction as direction_of returns it, so the order here and the formula there
// must agree. Opposite directions lie four apart, which begin_hold_facing_back relies on.
constexpr std::array<math::point_t, 8> direction_offsets{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// The count is reduced first and 0 returns early, because shifting a 32-bit value by 32 is
// undefined in C++.
std::uint32_t rotate_left(std::uint32_t value, std::uint32_t bits) {
    bits %= 32;
    return bits == 0 ? value : (value << bits) | (value >> (32 - bits));
}

double pinch_ratio() {
    return config_double_or(pinch_ratio_cell, default_pinch_ratio);
}

/// The direction 0 to 7 of an offset, y growing downwards: up is 0, then clockwise. Worked in single precision, and
/// halves go to the even one.
std::int32_t direction_of(float dx, float dy) {
    // Centres that coincide, or one that is undefined, face up.
    if (!(dx * dx + dy * dy > 0.01f)) {
        return 0;
    }
    // atan2 gives 0 for right and -pi/2 for up, so a quarter turn is added to make up 0. Right (1,
    // 0) becomes pi/2, which is 2 eighths; left (-1, 0) becomes 3*pi/2, which is 6.
    constexpr float pi = 3.14159265358979f;
    float angle = std::atan2(dy, dx) + pi / 2;
    angle = std::fmod(angle, 2 * pi);
    // Up-left (-1, -1) gives -3*pi/4 + pi/2 = -pi/4; a full turn more makes it 7*pi/4, direction
    // 7.
    if (angle < 0) {
        angle += 2 * pi;
    }
    const float eighths = std::nearbyint(8 * angle / (2 * pi));
    // An angle just short of a full turn rounds to 8, which the remainder brings back to 0, up.
    return static_cast<std::int32_t>(eighths) % 8;
}

// Right and bottom are exclusive: size 1 at (3, 4) gives {3, 4, 4, 5}.
cell_rect_t rect_at(math::point_t position, std::int32_t size) {
    return {position.x, position.y, position.x + size, position.y + size};
}

// Weak, so the set lives just as long as some unit or caller holds it; once the last owner lets
// go, the next passive_set call builds a new one.
std::weak_ptr<const data::append_conditions_t>& shared_append_set() {
    static std::weak_ptr<const data::append_conditions_t> shared;
    return shared;
}

// The deleter does nothing because the object is a static that the pointer does not own.
const std::shared_ptr<const data::append_conditions_t>& empty_append_set() {
    static const data::append_conditions_t empty;
    static const std::shared_ptr<const data::append_conditions_t> pointer(&empty, [](const auto*) {});
    return pointer;
}

} // namespace

// A direction outside 0 to 7, such as the -1 that begin_hold_facing_back can return, gives the
// default point instead of reading past the table.
math::point_t direction_offset(std::int32_t dir) {
    return dir >= 0 && dir < 8 ? direction_offsets[static_cast<std::size_t>(dir)] : math::point_t{};
}

unit_ref_t unit_ref_t::of(const std::shared_ptr<unit_t>& unit) {
    return unit ? unit_ref_t{unit->id(), unit} : unit_ref_t{};
}

// Until the holder leaves its starting cell, the held unit stays where it was seized; after that
// it sits one step from the holder in direction dir. With a start of (5, 5), dir 2 and the holder
// now at (8, 5), the answer is (9, 5).
math::point_t hug_t::held_position() const {
    if (holder_now == holder_start) {
        return held_at;
    }
    return holder_now + direction_offset(dir);
}

// The size is read from the held unit while it still exists; once it is gone, the area shrinks to
// a single cell.
cell_rect_t hug_t::held_area() const {
    const math::point_t at = held_position();
    if (const std::shared_ptr<unit_t> unit = held.lock()) {
        return {at.x, at.y, at.x + unit->rect.width(), at.y + unit->rect.height()};
    }
    return rect_at(at, 1);
}

// Takes the next serial for the id and advances the caller's counter, so each call uses up one
// serial. A template, if given, passes on its log, controllers, attachment, accumulator and hold;
// race, place, direction and type come from the arguments.
unit_params_t unit_params_t::make(system_t* main, std::int32_t& serial, const info::unitinf_t* race,
                                  math::point_t position, std::int32_t dir, std::uint32_t type,
                                  const std::array<std::uint32_t, 4>& seed_source, const unit_t* template_unit) {
    unit_params_t params;
    params.main = main;
    params.id = unit_id_for_serial(serial);
    ++serial;
    params.race = race;
    params.position = position;
    params.dir = dir;
    params.type = type;
    const auto id = static_cast<std::uint32_t>(params.id);
    // The two seed words pick their source word and rotation by different divisors of the id. For
    // id 100, q is 14: high is word 2 rotated by 14 and low is word 0 rotated by 100 % 31 = 7. The
    // same id and source give the same seeds.
    const std::uint32_t q = id / 7;
    const std::uint32_t high = rotate_left(seed_source[q % 4], q % 32);
    const std::uint32_t low = rotate_left(seed_source[id % 4], id % 31);
    // A xorshift generator whose state is all zero yields zeros for good, so that one case takes
    // the default seed, split low word first like the other branch.
    if (high == 0 && low == 0) {
        params.seeds = {static_cast<std::uint32_t>(default_unit_seed),
                        static_cast<std::uint32_t>(default_unit_seed >> 32)};
    } else {
        params.seeds = {low, high};
    }
    if (template_unit) {
        params.log = template_unit->log;
        params.ai = template_unit->ai;
        params.pc = template_unit->pc;
        params.attachment = template_unit->attachment();
        params.general = template_unit->general;
        params.hold = template_unit->holding();
    }
    return params;
}

// Holds values worked out on demand by const methods. The stats are keyed by type and level and
// are left alone by clear_caches; the passive lists, attack entry and append set are dropped
// there.
struct unit_t::passive_cache_t {
    struct records_t {
        bool key = false;
        passive_records_t list;
        bool built = false;
    };
    void drop_records() { records = {}; }

    bool has_stats = false;
    std::uint32_t stats_type = 0;
    std::int32_t stats_level = 0;
    stat_block_t stats{};

    bool has_entry = false;
    bool entry_key = false;
    attack_entry_t entry;

    // Slot 0 serves outer calls of passive_records and slot 1 calls made while another one is
    // still running; nesting counts the running ones.
    std::array<records_t, 2> records;
    std::int32_t nesting = 0;
    /// Held by the unit, since the lists point at them.
    std::array<info::ranged_entry_t, 2> redirected{};
    std::unique_ptr<info::ranged_entry_t> granted;

    std::shared_ptr<const data::append_conditions_t> append_set;
};

// A hold taken from a template arrives with the holder's side alone: no unit's held_by_ is set
// here, and relink has to rebuild the pair. A missing race, or a size below 1, counts as size 1,
// so the rectangle is never empty.
unit_t::unit_t(unit_params_t&& params)
    : object_t(params.main, params.id, params.race, std::move(params.attachment)), log(std::move(params.log)),
      ai(std::move(params.ai)), pc(std::move(params.pc)), general(params.general), holding_(std::move(params.hold)),
      passive_cache_(std::make_unique<passive_cache_t>()) {
    size = params.race ? std::max(1, params.race->size) : 1;
    rect = rect_at(params.position, size);
    dir = params.dir;
    seeds = Xorshift::xorshift_t<64>::from_words(params.seeds[0], params.seeds[1]);
    type = params.type;
}

unit_t::~unit_t() = default;

// Speech.

std::vector<speech_entry_t> unit_t::speech(std::int32_t kind, std::int32_t arg) const {
    return can_speak(kind) ? object_t::speech(kind, arg) : std::vector<speech_entry_t>{};
}

void unit_t::append_speech(std::vector<speech_entry_t>& list, std::int32_t kind, std::int32_t arg) const {
    if (can_speak(kind)) {
        object_t::append_speech(list, kind, arg);
    }
}

// Kinds 16 and 17 skip the hit point test, so a unit below 1 hit point can still speak them unless
// silenced. Other kinds need at least 1 hit point, and kind 22 then passes even when silenced.
bool unit_t::can_speak(std::int32_t kind) const {
    if (kind != 16 && kind != 17) {
        if (hp() < 1.0) {
            return false;
        }
        if (kind == 22) {
            return true;
        }
    }
    return !has_condition(silenced);
}

// Hit points.

std::int32_t unit_t::race_kind() const {
    return record() ? record()->race_kind : 0;
}

// Less than one hit point counts as none, so 0.9 gives 0; other values are cut off at the limit.
double unit_t::hp_capped(double limit) const {
    const double now = hp();
    return now < 1.0 ? 0.0 : std::min(now, limit);
}

double unit_t::effective_hp() const {
    const double now = hp();
    return now < 1.0 ? 0.0 : std::min(now, max_hp());
}

// Works out the whole stat block, passives and equipment included, on each call; keep the result
// when it is needed more than once. Element 0 is the maximum and stats keeps it at 1 or more.
double unit_t::max_hp() const {
    stat_block_t block;
    stats(block);
    return block[0];
}

// The limit itself counts: with the default ratio of 0.2, a unit with 40 of 200 hit points is in a
// pinch and one with 41 is not.
bool unit_t::in_pinch() const {
    if (hp() < 1.0) {
        return true;
    }
    const double m = std::max(1.0, max_hp());
    return hp_capped(m) / m <= pinch_ratio();
}

// Stats.

void unit_t::base_stats(stat_block_t& out) const {
    // The cached block stands until the type bits or the level differ from those it was made with.
    // Type is part of the key because its bits choose the growth options below.
    passive_cache_t& cache = *passive_cache_;
    const std::int32_t now_level = level();
    if (!cache.has_stats || cache.stats_type != type || cache.stats_level != now_level) {
        // Without an origin record the block stays all zero, and that result is cached too.
        stat_block_t block{};
        if (const info::unitinf_t* race = origin_record()) {
            data::growth_options_t options;
            options.boosted = (type & (type_bit::player_transformed | type_bit::companion_transformed)) != 0;
            options.special = (type & type_bit::enemy_transformed) != 0;
            options.level_includes_bonus = (type & type_bit::stat_flag) != 0;
            const data::parameters_t values = data::unit_growth_values(*race, now_level, options);
            for (std::size_t i = 0; i < block.size(); ++i) {
                block[i] = values[i];
            }
        }
        cache.stats = block;
        cache.stats_type = type;
        cache.stats_level = now_level;
        cache.has_stats = true;
    }
    out = cache.stats;
}

// Passive and equipment bonuses are both given the untouched base, so a passive's rate works on
// the base value and does not compound with other passives.
void unit_t::stats(stat_block_t& out) const {
    stat_block_t base;
    base_stats(base);
    stat_block_t bonus;
    passive_stat_bonus(bonus, base);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = base[i] + bonus[i];
    }
    add_equipment_stats(out, base);
    // At least one hit point; a damaged table's NaN counts as none.
    if (!(out[0] >= 1.0)) {
        out[0] = 1.0;
    }
}

void unit_t::passive_stat_bonus(stat_block_t& out, const stat_block_t& base) const {
    out.fill(0);
    if (!has_passive(stat_bonus_passive)) {
        return;
    }
    // The filter adds up as it goes and returns false for each record, so that no record ends the
    // search early. With a base of 200, a rate of 0.25 and an amount of 5, a record adds 0.25 *
    // 200 + 5 = 55.
    test_passive(stat_bonus_passive, [&](const info::passiveinf_t& record) {
        const std::int32_t index = record.params[0];
        // Values outside the four stats come from damaged tables; they add nothing.
        if (index >= 0 && index < static_cast<std::int32_t>(out.size())) {
            const auto i = static_cast<std::size_t>(index);
            out[i] += static_cast<double>(record.rate()) * base[i] + static_cast<double>(record.amount());
        }
        return false;
    });
}

// The base chance comes from the attempt number, then a factor scales it by how far the target's
// hit points are above the pinch ratio. The product itself is not clamped.
double unit_t::capture_chance(const info::captureinf_t& capture, std::int32_t attempt, double hp_now,
                              double hp_max) const {
    const double ratio = std::clamp(hp_now / std::max(1.0, hp_max), 0.0, 1.0);
    const double pinch = pinch_ratio();
    // A configured pinch ratio of 1 or more would make the span zero or negative; the tiny floor
    // keeps it a valid divisor.
    const double span = std::max(1.0 - pinch, DBL_MIN);
    const double a = capture.first_chance;
    const double b = capture.last_chance;
    double base = b;
    // The climb from first to last chance applies while find_valet has nothing for the companion;
    // otherwise last_chance is used at once.
    if (!data::find_valet(capture.companion_id)) {
        if (a == b) {
            base = a;
        } else {
            // A certain_attempt of 1 would divide by zero, so it counts as the end of the climb.
            // With chances 0.2 and 1.0 and certain_attempt 5, attempt 3 gives t = 0.5 and a base
            // of 0.6; the clamp holds later attempts at 1.0.
            const double t = capture.certain_attempt == 1
                                 ? 1.0
                                 : static_cast<double>(attempt - 1) / static_cast<double>(capture.certain_attempt - 1);
            base = std::clamp(a + (b - a) * t, std::min(a, b), std::max(a, b));
        }
    }
    if (ratio <= pinch) {
        return base;
    }
    const float c1 = capture.full_hp_factor;
    const float c2 = capture.pinch_factor;
    float factor = c2;
    if (c1 != c2) {
        // Runs from pinch_factor at the pinch ratio to full_hp_factor at full hit points. With
        // pinch 0.2, ratio 0.6 and factors 1.0 and 0.5, it is halfway, 0.75. The bounds are sorted
        // because either factor may be the larger and std::clamp needs low before high.
        factor = static_cast<float>(c2 + (ratio - pinch) / span * (c1 - c2));
        factor = std::clamp(factor, std::min(c1, c2), std::max(c1, c2));
    }
    return factor * base;
}

// Attacks.

void unit_t::normal_attack(attack_desc_t& out, std::int32_t& extra) {
    // A resolved skill record supplies the line check, range and selector id. Without one, the
    // attack falls back to the bare item and extra is 0.
    const attack_entry_t& entry = attack_entry();
    if (entry.skill) {
        extra = entry.skill->selector_id;
        out = {entry.skill->has(info::skill_flag_t::line_check), entry.skill->range_id, attack_passives(*entry.skill),
               false, true};
        return;
    }
    extra = 0;
    const info::skillinf_t* again = info::skillinf_lookup(entry.skill_id);
    out = {true, bare_attack_item, again ? attack_passives(*again) : data::passive_counts_t{}, false, true};
}

void unit_t::normal_attack(attack_desc_t& out) {
    std::int32_t extra = 0;
    normal_attack(out, extra);
}

// Returns null when no hook is installed, so callers must test the result.
std::unique_ptr<advance_conditions_result_t> unit_t::advance_conditions() {
    const auto& hook = unit_hooks().advance_conditions;
    return hook ? hook(*this) : nullptr;
}

bool unit_t::change_race(const info::unitinf_t* race, bool /*kind_flag*/, bool forced, std::int32_t /*arg*/) {
    bool changed = false;
    if (race != record()) {
        set_record(race);
        changed = true;
    }
    if (forced != forced_active) {
        forced_active = forced;
        changed = true;
    }
    // The passive lists and the attack entry are built from the record, so after a change they
    // would still describe the old race. An unchanged call keeps the caches and returns false.
    if (changed) {
        clear_caches();
    }
    return changed;
}

// Tests.

bool unit_t::is_inanimate() const {
    return record() && record()->has(info::unit_flag_t::inanimate);
}

// Appends to out without clearing it and may add the same id more than once; condition_entries
// sorts and removes the repeats. Each record carries up to two ids, with 0 for an empty place.
void unit_t::immunities(std::vector<gameid::CONDITION_ID>& out) const {
    if (!has_passive(immunity_passive)) {
        return;
    }
    test_passive(immunity_passive, [&](const info::passiveinf_t& record) {
        for (const std::int32_t id : {record.params[0], record.params[1]}) {
            if (id != 0) {
                out.push_back(id);
            }
        }
        return false;
    });
}

// Drops this unit's own reference to the append set; the next passive_set call takes up the shared
// one if it is still alive.
void unit_t::clear_caches() {
    passive_cache_t& cache = *passive_cache_;
    cache.drop_records();
    cache.has_entry = false;
    cache.entry = {};
    cache.append_set.reset();
}

// Passives.

std::shared_ptr<const data::append_conditions_t> unit_t::passive_set() const {
    // Looks first at the unit's own reference, then at the set other units still hold, and only
    // then builds one through the hook. An inanimate unit gets the empty set and leaves the shared
    // one alone.
    passive_cache_t& cache = *passive_cache_;
    if (cache.append_set) {
        return cache.append_set;
    }
    if (is_inanimate()) {
        cache.append_set = empty_append_set();
        return cache.append_set;
    }
    if (std::shared_ptr<const data::append_conditions_t> shared = shared_append_set().lock()) {
        cache.append_set = std::move(shared);
        return cache.append_set;
    }
    const auto& hook = unit_hooks().append_set;
    auto made = std::make_shared<const data::append_conditions_t>(hook ? hook(main()) : data::append_conditions_t{});
    shared_append_set() = made;
    cache.append_set = std::move(made);
    return cache.append_set;
}

// Forgets the shared set for later lookups only. A unit that already holds one goes on using it
// until its clear_caches runs.
void unit_t::reset_passive_set_cache() {
    shared_append_set().reset();
}

bool unit_t::has_passive(std::int32_t kind) const {
    // The local copy of the pointer keeps the set alive during the query, even if the caches are
    // cleared meanwhile.
    const std::shared_ptr<const data::append_conditions_t> set = passive_set();
    if (data::passive_in_either(kind, passive_holder(), conditions())) {
        return true;
    }
    return set->contains(kind);
}

data::passive_counts_t unit_t::passive_value(std::int32_t kind) const {
    const std::shared_ptr<const data::append_conditions_t> set = passive_set();
    return data::passive_query(kind, passive_holder(), &conditions(), set.get());
}

// True when the filter accepts a record of this kind from any of the three sources. Methods here
// also use it as a plain loop, with a filter that collects and returns false.
bool unit_t::test_passive(std::int32_t kind, const data::passive_filter_t& filter) const {
    const std::shared_ptr<const data::append_conditions_t> set = passive_set();
    return data::passive_any(kind, passive_holder(), &conditions(), set.get(), filter);
}

namespace {

// Gives 0 when the first passive is absent or when the second has a record of value 0 or less.
// Otherwise 1 if the first has such a record, and -1 if all its values are positive: first 5 with
// second 3 gives -1, first 0 with second 3 gives 1.
std::int32_t pair_state(const unit_t& unit, std::int32_t first, std::int32_t second) {
    if (!unit.has_passive(first)) {
        return 0;
    }
    // A record's value is its first parameter word.
    const auto non_positive = [](const info::passiveinf_t& record) { return record.params[0] <= 0; };
    if (unit.has_passive(second) && unit.test_passive(second, non_positive)) {
        return 0;
    }
    return unit.test_passive(first, non_positive) ? 1 : -1;
}

} // namespace

std::int32_t unit_t::pair_state_27_28() const {
    return pair_state(*this, 27, 28);
}

std::int32_t unit_t::pair_state_28_27() const {
    return pair_state(*this, 28, 27);
}

// Skills without the takes_attack_passives flag get an empty result, whatever passives the unit
// has.
data::passive_counts_t unit_t::attack_passives(const info::skillinf_t& skill) const {
    return skill.has(info::skill_flag_t::takes_attack_passives) ? passive_value(attack_entries_passive)
                                                                : data::passive_counts_t{};
}

data::passive_counts_t unit_t::attack_passives() const {
    const attack_entry_t& entry = attack_entry();
    const info::skillinf_t* skill = entry.skill ? entry.skill : info::skillinf_lookup(entry.skill_id);
    return skill ? attack_passives(*skill) : data::passive_counts_t{};
}

bool unit_t::has_condition(gameid::CONDITION_ID id) const {
    const data::timed_passive_map& table = conditions();
    return std::any_of(table.begin(), table.end(),
                       [&](const data::timed_passive_t& entry) { return entry.passive.id == id; });
}

std::vector<gameid::CONDITION_ID> unit_t::condition_ids() const {
    std::vector<gameid::CONDITION_ID> ids;
    for (const data::timed_passive_t& entry : conditions()) {
        ids.push_back(entry.passive.id);
    }
    return ids;
}

std::vector<gameid::CONDITION_ID> unit_t::condition_values() const {
    return data::timed_passive_ids(conditions());
}

std::vector<std::int32_t> unit_t::condition_entries() const {
    std::vector<std::int32_t> icons;
    immunities(icons);
    std::sort(icons.begin(), icons.end());
    icons.erase(std::unique(icons.begin(), icons.end()), icons.end());
    return icons;
}

// Merges the flags of the conditions found and passes over unknown ids. Byte 0 becomes the lowest
// byte whatever the machine's byte order: bytes {1, 0, 2, 0} give 0x00020001.
std::uint32_t unit_t::condition_flags(const std::vector<gameid::CONDITION_ID>& ids) {
    std::uint32_t flags = 0;
    for (const gameid::CONDITION_ID id : ids) {
        if (const info::conditioninf_t* condition = info::find_conditioninf(id)) {
            flags |= static_cast<std::uint32_t>(condition->flags.bytes[0]) |
                     static_cast<std::uint32_t>(condition->flags.bytes[1]) << 8 |
                     static_cast<std::uint32_t>(condition->flags.bytes[2]) << 16 |
                     static_cast<std::uint32_t>(condition->flags.bytes[3]) << 24;
        }
    }
    return flags;
}

// Picks the attack skill: first a non-zero id from passive 94, then the race's master entry for
// the maximum level. The reference points into the cache, so its content changes when the entry is
// rebuilt or cleared.
const attack_entry_t& unit_t::attack_entry() const {
    passive_cache_t& cache = *passive_cache_;
    const bool key = has_passive(attack_skill_passive);
    // The presence of passive 94 is the whole key; a change of the id it carries is not noticed
    // until clear_caches runs.
    if (cache.has_entry && cache.entry_key == key) {
        return cache.entry;
    }
    gameid::SKILL_ID skill_id = 0;
    if (key) {
        for (const auto& [record, count] : passive_value(attack_skill_passive)) {
            if (record->params[0] != 0) {
                skill_id = record->params[0];
                break;
            }
        }
    }
    if (skill_id == 0 && record()) {
        if (const info::masterinf_t* master = info::find_masterinf(record()->id)) {
            const std::int32_t top = max_level();
            for (const info::ranged_entry_t& entry : master->entries) {
                // The range includes from and excludes to: an entry from 10 to 20 fits a top level
                // of 19 but not 20. The first fitting entry wins.
                if (entry.id != 0 && entry.from <= top && top < entry.to) {
                    skill_id = entry.id;
                    break;
                }
            }
        }
    }
    const info::skillinf_t* skill = info::skillinf_lookup(skill_id);
    cache.entry = {skill_id, skill, skill ? skill->range_id : no_attack_item};
    cache.entry_key = key;
    cache.has_entry = true;
    return cache.entry;
}

std::array<float, 2> unit_t::passives_119() const {
    if (!has_passive(aura_passive)) {
        return {1.0f, 1.0f};
    }
    // Amount and rate are maximised separately, so the pair may come from two different records.
    // Starting from 0 means negative values come out as 0, while a unit without the passive gets 1
    // and 1.
    std::array<float, 2> largest{0.0f, 0.0f};
    test_passive(aura_passive, [&](const info::passiveinf_t& record) {
        largest[0] = std::max(largest[0], record.amount());
        largest[1] = std::max(largest[1], record.rate());
        return false;
    });
    return largest;
}

// The filter keeps a reference to out, so it must not outlive that vector; a and b are copied into
// each entry. Records whose first parameter is 0 are passed over.
data::passive_filter_t entry_collector(std::vector<passive_entry_t>& out, std::int32_t a, std::int32_t b) {
    return [&out, a, b](const info::passiveinf_t& record) {
        if (record.params[0] != 0) {
            out.push_back({record.params[0], a, b});
        }
        return false;
    };
}

std::vector<passive_entry_t> unit_t::passive_entries(std::int32_t kind, std::int32_t a, std::int32_t b) const {
    std::vector<passive_entry_t> entries;
    if (has_passive(kind)) {
        (void)test_passive(kind, entry_collector(entries, a, b));
    }
    return entries;
}

std::vector<passive_entry_t> unit_t::aura_entries() const {
    return passive_entries(shown_aura_passive, 0, 0);
}

passive_display_t unit_t::passive_display() const {
    return {condition_values(), aura_entries()};
}

namespace {

constexpr gameid::SKILL_ID plain_attack_skill = 0x10000001;
constexpr std::array<gameid::SKILL_ID, 4> rank_passives{0x100801b4, 0x100801b5, 0x100801b6, 0x100801b7};

bool is_attack_skill(std::int32_t id) {
    if (id == plain_attack_skill) {
        return true;
    }
    const info::skillinf_t* skill = info::skillinf_lookup(id);
    return skill && skill->has(info::skill_flag_t::normal_attack);
}

/// Each remover of an entry's id takes the entry that it names out of the list; the walk begins again after each.
void apply_removers(passive_records_t& list) {
    for (bool removed = true; removed;) {
        removed = false;
        for (const info::entry_ref_t& entry : list) {
            for (const info::removerinf_t& remover : info::remover_table.equal_range(entry.entry->id)) {
                const auto victim = std::find_if(list.begin(), list.end(), [&](const info::entry_ref_t& other) {
                    return other.entry->id == remover.removed_id;
                });
                if (victim != list.end()) {
                    list.erase(victim);
                    removed = true;
                    break;
                }
            }
            if (removed) {
                break;
            }
        }
    }
}

} // namespace

// Builds the list in a fixed order: entries for the level, the attack swapped in by passive 94,
// removers, the boss's rank passive, then the cut for bogey units. The reference points into the
// unit's cache and lasts until that slot is rebuilt or cleared.
const passive_records_t& unit_t::passive_records() const {
    passive_cache_t& cache = *passive_cache_;
    struct nesting_t {
        std::int32_t& depth;
        explicit nesting_t(std::int32_t& d) : depth(d) { ++depth; }
        ~nesting_t() { --depth; }
    };
    // Read before the counter goes up. A nested call asks neither for passive 94 nor for the
    // attack entry, which is what stops the recursion.
    const bool outer = cache.nesting == 0;
    const nesting_t nested(cache.nesting);
    // Asking for passive 94 makes the holder, which asks for this list again: that build uses the second cache.
    const bool key = outer ? has_passive(attack_skill_passive) : false;
    passive_cache_t::records_t& slot = cache.records[outer ? 0 : 1];
    if (slot.built && slot.key == key) {
        return slot.list;
    }
    // Marks the slot as not built while work goes on; the list is stored and built set at the very
    // end, so a half-made list is not handed out.
    slot = {};
    slot.key = key;
    passive_records_t list =
        record() ? info::master_entries_for_level(record()->id, max_level_for_attack(), passive_level_value())
                 : passive_records_t{};
    // Later steps read through the entry pointer without testing it, so empty references must go
    // first.
    std::erase_if(list, [](const info::entry_ref_t& entry) { return entry.entry == nullptr; });
    if (key && outer) {
        const auto first = std::find_if(
            list.begin(), list.end(), [](const info::entry_ref_t& entry) { return is_attack_skill(entry.entry->id); });
        if (first != list.end()) {
            // The entry is copied into the unit before its id is changed, so the record it came
            // from keeps its own id. This happens before the removers run, so they match the new
            // id.
            info::ranged_entry_t& held = cache.redirected[0];
            held = *first->entry;
            held.id = attack_entry().skill_id;
            first->entry = &held;
        }
    }
    apply_removers(list);
    // Added after the removers, so they can neither take this passive out nor be triggered by it.
    // Rank 2 takes the first id and rank 5 the fourth; other ranks, and a missing hook, add
    // nothing.
    if ((type & type_bit::boss) != 0) {
        const std::int32_t rank = unit_hooks().stage_rank ? unit_hooks().stage_rank(main()) : 1;
        if (rank >= 2 && rank <= 5) {
            cache.granted = std::make_unique<info::ranged_entry_t>(
                info::ranged_entry_t{rank_passives[static_cast<std::size_t>(rank - 2)], 0, 32767, 100.0f});
            list.push_back({cache.granted.get(), 0, true});
        }
    }
    if ((type & type_bit::bogey) != 0) {
        // An outer call keeps just the unit's own attack if it is in the list. A nested call
        // passes 0, which matches nothing, and so keeps the entries flagged as normal attacks.
        const gameid::SKILL_ID attack = outer ? attack_entry().skill_id : 0;
        const auto own = std::find_if(list.begin(), list.end(), [&](const info::entry_ref_t& entry) {
            return attack != 0 && entry.entry->id == attack;
        });
        if (own != list.end()) {
            list = {*own};
        } else {
            std::erase_if(list, [](const info::entry_ref_t& entry) {
                const info::skillinf_t* skill = info::skillinf_lookup(entry.entry->id);
                return !(skill && skill->has(info::skill_flag_t::normal_attack));
            });
        }
    }
    slot.list = std::move(list);
    slot.built = true;
    return slot.list;
}

// Busy token, positions and holds.

std::shared_ptr<unsigned int> unit_t::busy_token() {
    if (std::shared_ptr<unsigned int> token = busy_.lock()) {
        return token;
    }
    auto token = std::make_shared<unsigned int>(1);
    busy_ = token;
    return token;
}

// The latest position source that still exists sets the top left corner, with the unit's own size.
// Expired sources are dropped from the back until a live one is found; with none left, the real
// rectangle is used.
cell_rect_t unit_t::apparent_area() {
    while (!positions_.empty()) {
        if (const std::shared_ptr<const math::point_t> source = positions_.back().lock()) {
            return {source->x, source->y, source->x + rect.width(), source->y + rect.height()};
        }
        positions_.pop_back();
    }
    return rect;
}

// 1 means held by another unit, -1 holding one, 0 neither; being held is tested first.
std::int32_t unit_t::hold_state() const {
    if (const std::shared_ptr<hug_t> hug = held_by_.lock()) {
        return 1;
    }
    return holding_ ? -1 : 0;
}

bool unit_t::in_hold() const {
    return holding_ != nullptr || !held_by_.expired();
}

// The holder owns the hold through holding_ and the held unit has a weak link, so the hold ends
// with the holder's side unless a caller keeps it. Both units must already be owned by a
// shared_ptr, since shared_from_this is used. Earlier links of the two units are cut first.
std::shared_ptr<hug_t> unit_t::begin_hold(unit_t& holder, unit_t& held) {
    holder.holding_.reset();
    holder.held_by_.reset();
    held.holding_.reset();
    held.held_by_.reset();
    auto hug = std::make_shared<hug_t>();
    hug->holder = {holder.id(), std::static_pointer_cast<unit_t>(holder.shared_from_this())};
    hug->held = {held.id(), std::static_pointer_cast<unit_t>(held.shared_from_this())};
    hug->holder_start = hug->holder_now = holder.position();
    // The apparent area is used, so the hold starts from where the held unit seems to be, which
    // can differ from its rect.
    const cell_rect_t held_area = held.apparent_area();
    hug->held_at = {held_area.left, held_area.top};
    const math::vec2_t from = ::rect_center(holder.rect);
    const math::vec2_t to = ::rect_center(held_area);
    hug->dir = direction_of(to.x - from.x, to.y - from.y);
    holder.holding_ = hug;
    held.held_by_ = hug;
    return hug;
}

// The second value is the direction opposite to the hold, from the held unit towards the holder: 2
// (right) gives 6 (left).
std::pair<std::shared_ptr<hug_t>, std::int32_t> unit_t::begin_hold_facing_back(unit_t& holder, unit_t& held) {
    std::shared_ptr<hug_t> hug = begin_hold(holder, held);
    const std::int32_t back = hug->dir >= 0 && hug->dir < 8 ? (hug->dir + 4) % 8 : -1;
    return {std::move(hug), back};
}

unit_t::release_t unit_t::release_hold() {
    if (!holding_) {
        return {};
    }
    release_t released;
    released.holder = holding_->holder.lock();
    released.held = holding_->held.lock();
    // Read before holding_ is reset below, since the position comes from the hold itself. The
    // holder or held pointer in the result is null if that unit no longer exists.
    released.position = holding_->held_position();
    released.released = true;
    if (released.held) {
        released.held->held_by_.reset();
    }
    holding_.reset();
    return released;
}

// Rebuilds a hold carried over from another set of units, whose ids are mapped to the restored
// ones. It acts only if this unit has a hold and is not held itself. The old hold is dropped even
// when the relink then fails and returns false.
bool unit_t::relink(const object_map_t& restored) {
    if (!holding_ || !held_by_.expired()) {
        return false;
    }
    // Copied before the reset, which may destroy the original. The direction and positions are
    // kept; only the two unit references are replaced.
    hug_t saved = *holding_;
    holding_.reset();
    const auto remap = [&](gameid::UNIT_ID old_id) {
        const auto found = restored.find(old_id);
        // An id without a restored unit stays as it is and is looked up unchanged.
        return found != restored.end() && found->second ? found->second->id() : old_id;
    };
    const gameid::UNIT_ID holder_id = remap(saved.holder.id);
    const gameid::UNIT_ID held_id = remap(saved.held.id);
    std::shared_ptr<unit_t> held;
    if (holder_id == id() && unit_hooks().find_unit) {
        held = unit_hooks().find_unit(main(), held_id);
    }
    if (!held || held.get() == this) {
        return false;
    }
    auto hug = std::make_shared<hug_t>(saved);
    hug->holder = {id(), std::static_pointer_cast<unit_t>(shared_from_this())};
    hug->held = {held->id(), held};
    holding_ = hug;
    held->held_by_ = hug;
    return true;
}

// Accumulator and places.

std::int32_t split_whole(std::int32_t& accumulator) {
    std::int32_t whole_unit = config_int_or(whole_unit_cell, default_whole_unit);
    // A damaged or missing cell of 0 would divide by zero.
    if (whole_unit <= 0) {
        whole_unit = default_whole_unit;
    }
    const std::int32_t whole = accumulator / whole_unit;
    accumulator -= whole * whole_unit;
    return whole;
}

std::int32_t unit_t::split_whole() {
    return unit::split_whole(general);
}

math::vec2_t unit_t::area_center() const {
    return ::rect_center(rect);
}

// Tries the wanted cell, then up to eight rings around the unit's own rectangle, not around the
// wanted cell. A nearer ring wins even if a farther one has a cell closer to the target. When
// nothing fits, it returns the present position and false.
unit_t::place_t unit_t::find_place_near(math::point_t wanted, const can_stand_t& can_stand) const {
    if (can_stand(*this, wanted)) {
        return {wanted, true};
    }
    const math::vec2_t c = area_center();
    const auto wx = static_cast<float>(wanted.x);
    const auto wy = static_cast<float>(wanted.y);
    float px = wx;
    float py = wy;
    if (wx != c.x || wy != c.y) {
        // The target is pushed 0.1 outwards and turned by one degree about the unit's centre, so
        // cells that would lie equally far from it on either side get a definite order.
        const double r = std::hypot(static_cast<double>(wx) - c.x, static_cast<double>(wy) - c.y) + 0.1;
        const double a = std::atan2(static_cast<double>(wy) - c.y, static_cast<double>(wx) - c.x) + 0.017453292;
        px = static_cast<float>(c.x + r * std::cos(a));
        py = static_cast<float>(c.y + r * std::sin(a));
    }
    for (std::int32_t k = 1; k <= place_search_rings; ++k) {
        std::multimap<double, math::point_t> ring;
        // Worked in 64 bits so that growing the ring near the ends of the coordinate range cannot
        // overflow; cells that do not fit 32 bits are skipped below.
        const std::int64_t left = static_cast<std::int64_t>(rect.left) - k;
        const std::int64_t right = static_cast<std::int64_t>(rect.right) - 1 + k;
        const std::int64_t top = static_cast<std::int64_t>(rect.top) - k;
        const std::int64_t bottom = static_cast<std::int64_t>(rect.bottom) - 1 + k;
        for (std::int64_t y = top; y <= bottom; ++y) {
            for (std::int64_t x = left; x <= right; ++x) {
                // Keeps the border cells only, as inner ones belong to the unit or to earlier
                // rings. A one-cell unit has 8 cells in ring 1 and 16 in ring 2.
                if (y != top && y != bottom && x != left && x != right) {
                    continue;
                }
                if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
                    continue;
                }
                const double dx = static_cast<double>(x) - px;
                const double dy = static_cast<double>(y) - py;
                // The map sorts by squared distance, which orders cells as the true distance
                // would; cells at equal distance keep their row by row order.
                ring.emplace(dx * dx + dy * dy,
                             math::point_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
            }
        }
        for (const auto& [distance, cell] : ring) {
            if (can_stand(*this, cell)) {
                return {cell, true};
            }
        }
    }
    return {position(), false};
}

// Saving.

void unit_t::save(kdl_writer_t& writer) const {
    object_t::save(writer);
    writer.key("x").put_int(rect.left);
    writer.key("z").put_int(rect.top);
    writer.key("dir").put_int(dir);
    writer.key("seeds").put_uint(seeds.state());
    writer.key("type").put_uint(type);
    const auto& hooks = unit_hooks();
    // The pc and ai keys are written only when the unit has that part and its hook is installed,
    // so a reader must accept their absence.
    if (pc && hooks.save_pc) {
        kdl_writer_t array = writer.key("pc").begin_array();
        hooks.save_pc(*pc, array);
    }
    if (ai && hooks.save_ai) {
        kdl_writer_t array = writer.key("ai").begin_array();
        hooks.save_ai(*ai, array);
    }
    writer.key("general").begin_array().put_int(general);
    if (holding_) {
        const hug_t& hug = *holding_;
        // Written from the holder's side only; a held unit saves nothing about its hold. The nine
        // numbers have no names, so their order is the format: held id, holder id, direction, then
        // the x and y of the holder's start, the holder's present cell and the held unit's first
        // cell.
        writer.key("hug2")
            .begin_array()
            .put_int(hug.held.id)
            .put_int(hug.holder.id)
            .put_int(hug.dir)
            .put_int(hug.holder_start.x)
            .put_int(hug.holder_start.y)
            .put_int(hug.holder_now.x)
            .put_int(hug.holder_now.y)
            .put_int(hug.held_at.x)
            .put_int(hug.held_at.y);
    }
}

} // namespace velmora::battle::unit

namespace velmora::battle::unit {

// One table for the whole program, built on the first call, so hooks can be installed even while
// other statics are being set up. Entries left empty make the methods here fall back, for example
// to a null result or an empty set.
unit_hooks_t& unit_hooks() {
    static unit_hooks_t hooks;
    return hooks;
}

} // namespace velmora::battle::unit
