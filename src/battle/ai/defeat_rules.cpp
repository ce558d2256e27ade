/*
 * Applies the rules of a defeat: experience, race points, gold, DP, drops, marks and granted
 * conditions, plus the record of a lost run. `handle_defeat` is the general path and
 * `on_unit_defeated` a narrower one with its own conditions for each gain; both share the award
 * and drop helpers. Access to the floor and the units goes through the shared `defeat_hooks`,
 * while results are reported through the callbacks passed in. Random draws come from the dungeon's
 * engines, so the order of the rolls is part of the outcome.
 */
#include "battle/ai/defeat_rules.h"

#include "battle/ai/defeat.h"

#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/difficulty.h"
#include "data/tables/drops.h"
#include "data/tables/floor.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/points.h"
#include "store/items/item.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "store/valets/youriki.h"

#include <algorithm>
#include <map>

namespace velmora::battle::ai {

namespace {

using info::unit_flag_t;

/// Passives of a defeat: 125 grants conditions to units of a race, 131 darkens the floor, 134 leaves a replacement.
constexpr std::int32_t condition_passive = 125;
constexpr std::int32_t darkness_passive = 131;
constexpr std::int32_t replacement_passive = 134;

/// Script values that remember where a key unit fell.
constexpr std::uint32_t fall_x_value = 19;
constexpr std::uint32_t fall_y_value = 20;
constexpr std::uint32_t fall_facing_value = 21;

/// The lowest defeat value of a use that yields experience.
constexpr std::int32_t lowest_rewarded_defeat = 1;

// Tested against the low byte of the type, next to the separate test in `special_unit`; either one
// makes a defeat count as special.
constexpr std::uint32_t side_a_special = unit::type_bit::player_transformed | unit::type_bit::companion_transformed;

bool key_unit(const unit::unit_t& unit) {
    return (unit.type & unit::type_bit::boss) != 0;
}

bool special_unit(const unit::unit_t& unit) {
    return (unit.type & unit::type_bit::enemy_transformed) != 0;
}

// The second byte of the type word, with `side_a` as the lowest: type 0x0412 gives side b 0x04 and
// side a 0x12.
std::uint32_t side_b(const unit::unit_t& unit) {
    return unit.type >> 8 & 0xffu;
}

std::uint32_t side_a(const unit::unit_t& unit) {
    return unit.type & 0xffu;
}

bool record_has(const unit::unit_t& unit, unit_flag_t flag) {
    return unit.record() && unit.record()->has(flag);
}

// Taken from the origin record, not from the current one that `record_has` reads, so the two can
// differ. A unit without an origin has race 0.
gameid::RACE_ID race_of(const unit::unit_t& unit) {
    return unit.origin_record() ? unit.origin_record()->id : 0;
}

// Two lookups can each end the matter: kind 0 means no mark, and a slot of 0 or less means there
// is nowhere to store it.
void defeat_mark(const unit::unit_t& defeated, bool flag, std::int32_t mode) {
    const std::int32_t kind = defeat_hooks().defeat_mark_kind(flag, mode);
    if (kind == 0) {
        return;
    }
    if (const std::int32_t slot = defeat_hooks().defeat_mark_slot(kind); slot > 0) {
        defeat_hooks().store_defeat_mark(slot, defeat_hooks().player_centre_cell(defeated));
    }
}

void drop_carried(unit::unit_t& defeated, const placement_callback_t& on_placed) {
    for (const data::item_record_t& item : defeat_hooks().take_carried_items(defeated)) {
        // An id of 0 is an empty entry and is skipped. A failed placement is not retried here.
        if (item.id != 0) {
            drop_near_unit(defeated, item, 5, on_placed);
        }
    }
}

// The chance, the shuffle and the pick all draw from the loot engine in this order. Adding a draw
// or moving one would change the later loot of the same seed. Without a configured value the
// chance is one in ten.
void special_drop_roll(unit::unit_t& defeated, const placement_callback_t& on_placed) {
    data::dungeon_engines_t::engine_t& engine = data::dungeon_word(data::dungeon_word_t::loot);
    if (!random_chance(engine, config_double_or(162, 0.1))) {
        return;
    }
    const info::difficultyinf_t* difficulty = defeat_hooks().difficulty();
    const info::drop_weights_t list =
        info::build_drop_list(defeat_hooks().floor_number(), difficulty ? difficulty->id : 0);
    std::vector<drop_candidate_t> kept;
    for (const auto& [weight, id] : list.entries) {
        const info::unitinf_t* record = info::find_unitinf(id);
        if (record && record->has(unit_flag_t::special_drop)) {
            kept.push_back({weight, id, static_cast<std::int32_t>(record->kind) == 6});
        }
    }
    // The pick below is dereferenced without a null test, so the list must hold at least one
    // candidate by then.
    if (kept.empty()) {
        return;
    }
    shuffle_drops(kept, engine);
    const drop_candidate_t* picked = pick_drop(kept, config_int_or(163, 1), uniform_real_53(engine));
    if (const info::unitinf_t* record = info::find_unitinf(picked->item_id)) {
        data::item_record_t view = data::make_item_view(*record, data::identification_t::undecided);
        defeat_hooks().adjust_drop(view);
        drop_near_unit(defeated, view, 4, on_placed);
    }
}

void token_roll(unit::unit_t& defeated, const placement_callback_t& on_placed) {
    const info::difficultyinf_t* difficulty = defeat_hooks().difficulty();
    if (!difficulty) {
        return;
    }
    const std::int32_t floor = defeat_hooks().floor_id();
    // Chooses among four chances: floor id 0x25100009 gives index 2, and a floor other than the
    // three listed gives index 0. The roll uses the general engine, so it leaves the loot sequence
    // alone.
    const std::size_t variant = floor == 0x25100008 ? 1 : floor == 0x25100009 ? 2 : floor == 0x2510000A ? 3 : 0;
    if (!random_chance(data::dungeon_word(data::dungeon_word_t::general), difficulty->token_chances[variant])) {
        return;
    }
    if (const info::unitinf_t* record = info::find_unitinf(defeat_hooks().token_item())) {
        data::item_record_t view = data::make_item_view(*record, data::identification_t::undecided);
        defeat_hooks().adjust_drop(view);
        drop_near_unit(defeated, view, 4, on_placed);
    }
}

// The grants are made first and gathered per unit, so that each receiver is reported once however
// many passive entries reach it. In an entry, the first parameter is the race and the second the
// condition.
void defeat_conditions(unit::unit_t& defeated, const conditions_callback_t& on_conditions) {
    if (!defeated.has_passive(condition_passive)) {
        return;
    }
    struct granted_t {
        std::vector<gameid::CONDITION_ID> conditions;
        std::vector<std::int32_t> results;
    };
    std::map<gameid::UNIT_ID, std::pair<unit::unit_t*, granted_t>> granted;
    for (const auto& [entry, count] : defeated.passive_value(condition_passive)) {
        (void)count;
        const gameid::CONDITION_ID condition = entry->params[1];
        for (unit::unit_t* unit : defeat_hooks().units()) {
            if (race_of(*unit) != entry->params[0]) {
                continue;
            }
            std::vector<std::int32_t> results;
            if (defeat_hooks().grant_condition(*unit, condition, results)) {
                auto [at, fresh] = granted.try_emplace(unit->id(), unit, granted_t{});
                at->second.second.conditions.push_back(condition);
                // The results of the first successful grant are the ones reported; later grants to
                // the same unit add their condition but not their results.
                if (fresh) {
                    at->second.second.results = std::move(results);
                }
            }
        }
    }
    for (auto& [id, entry] : granted) {
        std::vector<gameid::CONDITION_ID>& conditions = entry.second.conditions;
        // `unique` removes only neighbouring duplicates, so the sort has to come first: grants of
        // 7, 3 and 7 are reported as 3 and 7.
        std::ranges::sort(conditions);
        conditions.erase(std::unique(conditions.begin(), conditions.end()), conditions.end());
        on_conditions(defeated, *entry.first, conditions, entry.second.results);
    }
}

} // namespace

// One instance serves the whole program. It is built on the first call, so use during static
// initialisation does not depend on the order of the source files.
defeat_hooks_t& defeat_hooks() {
    static defeat_hooks_t hooks;
    return hooks;
}

// Returns false for an item without a record and when no place was found; in both cases the
// callback is not called. The counter starts at 0 and is shared by the placement and the callback,
// which ties the placed object to its presentation.
bool drop_near_unit(unit::unit_t& unit, const data::item_record_t& item, std::int32_t mode,
                    const placement_callback_t& on_placed) {
    if (!item.info) {
        return false;
    }
    const auto counter = std::make_shared<int>(0);
    math::point_t cell = unit.position();
    const std::shared_ptr<unit::lower_t> object = defeat_hooks().place_item_near(unit, item, mode, counter, cell);
    if (!object) {
        return false;
    }
    // A defeat outside a use has no presentation to show the landing in.
    if (on_placed) {
        on_placed(unit, object, cell, counter);
    }
    return true;
}

// A key unit pays out to the races of the valet table, any other unit to the races of the
// companions still standing. The second group gets nothing while the `avalet_table` is empty.
void award_race_points(const unit::unit_t& defeated, std::int32_t mode, const race_point_callback_t& on_race_points) {
    if (!key_unit(defeated) && data::avalet_table().empty()) {
        return;
    }
    const std::int32_t rolls = config_int_or(197, 1);
    const auto add = [&](gameid::RACE_ID race) {
        // Each roll adds on its own: with three rolls giving 1, 0 and 2 and reward counts of 2 and
        // 5, the sum is 2 + 5 = 7. Without a floor record a successful roll is worth 1. The sum is
        // 64 bits wide and is clamped when it is narrowed to int.
        std::int64_t count = 0;
        for (std::int32_t i = 0; i < rolls; ++i) {
            const std::int32_t r = defeat_hooks().race_point_roll(race, defeated, mode);
            if (r == 0) {
                continue;
            }
            const info::floorinf_t* record = defeat_hooks().race_point_record();
            if (!record) {
                count += 1;
            } else if (const std::int8_t points = record->reward_counts[r == 2 ? 1 : 0]; points > 0) {
                count += points;
            }
        }
        if (count > 0) {
            const int points = saturating_add(0, count);
            // The callback runs before the stored total is raised, so anything it reads from the
            // store is still the old total.
            on_race_points(race, defeated, points);
            data::set_youriki_by_id(race, saturating_add(data::vyriki_value(race), points));
        }
    };
    if (key_unit(defeated)) {
        // The races are collected before any is awarded, which keeps the walk over the table apart
        // from the writes in `add`. A race without a record is kept; one flagged as temporary is
        // left out.
        std::vector<gameid::RACE_ID> races;
        for (const auto& [race, entry] : data::dvalet_table()) {
            const info::unitinf_t* record = info::find_unitinf(race);
            if (!record || !record->has(unit_flag_t::temporary)) {
                races.push_back(race);
            }
        }
        for (const gameid::RACE_ID race : races) {
            add(race);
        }
    } else {
        for (unit::unit_t* companion : defeat_hooks().companions()) {
            if (companion->hp() >= 1) {
                add(race_of(*companion));
            }
        }
    }
}

// `kind` sets how much a defeat yields. Below 3 it gives everything; from 3 upwards experience,
// race points and gold fall away; 6 also drops the DP, the items and the marks. Conditions from
// passive 125 are still granted for 6.
void handle_defeat(unit::unit_t* killer, unit::unit_t& defeated, const info::skillinf_t* skill, std::int32_t kind,
                   const defeat_callbacks_t& callbacks) {
    // Read before the presentation is handed over, so the answer is that of the unit as it fell.
    // `on_darkness` is then called without a test, so callers must supply it for a unit with this
    // passive.
    const bool darkens = defeated.has_passive(darkness_passive);
    defeat_hooks().hand_presentation(defeated);
    if (darkens) {
        callbacks.on_darkness();
    }
    // An inanimate unit ends here: at most it rolls for a special drop, and none of the gains,
    // carried items or conditions below apply to it.
    if (record_has(defeated, unit_flag_t::inanimate)) {
        defeat_hooks().release_pending();
        if (kind != 6 && !record_has(defeated, unit_flag_t::knocked_out_not_killed)) {
            special_drop_roll(defeated, callbacks.on_placed);
        }
        return;
    }
    if (key_unit(defeated) || defeat_hooks().floor_mode() == 5) {
        const math::vec2_t centre = rect_center(defeated.rect);
        // The centre is truncated first and then moved by two cells: a centre of 12.5 is stored as
        // 10. In floor mode 5 a unit that is not a key unit overwrites these values too.
        data::set_ivalue(fall_x_value, static_cast<std::int32_t>(centre.x) - 2);
        data::set_ivalue(fall_y_value, static_cast<std::int32_t>(centre.y) - 2);
        data::set_ivalue(fall_facing_value, defeated.dir);
    }
    if (kind != 6) {
        if (!key_unit(defeated)) {
            if (const info::unitinf_t* record = defeated.record()) {
                data::edit_kill_table().insert(record->id);
            }
        }
        if (kind < 3) {
            double e = exp_of_defeated(defeated, defeat_hooks().difficulty(), defeat_hooks().floor_number(),
                                       defeat_hooks().floor_id());
            // The bonus applies to a positive amount, but `award_experience` is called even when
            // the amount is 0.
            if (e > 0) {
                e *= 1 + defeat_hooks().passive15_factor();
            }
            award_experience(defeat_hooks().field(), defeat_hooks().difficulty(), killer, defeated, callbacks.on_exp,
                             callbacks.on_level, e);
            // Race points need a killer with a side a bit, whereas the gold below is awarded even
            // without a killer.
            if (killer && side_a(*killer) != 0) {
                award_race_points(defeated, 0, callbacks.on_race_points);
            }
            award_gold(defeated, defeat_hooks().take_gold(defeated), callbacks.on_gold);
        }
        const bool skill_allows = !skill || !skill->has(info::skill_flag_t::no_dp_gain);
        // A defeat without a killer also counts for DP; a killer whose side a byte is 0 does not.
        if (skill_allows && side_b(defeated) != 0 && (!killer || side_a(*killer) != 0) &&
            !record_has(defeated, unit_flag_t::knocked_out_not_killed) &&
            !record_has(defeated, unit_flag_t::inanimate)) {
            // The group picks one of the values 48, 49 or 50. Special units are tested first, so a
            // special unit that is also the last of its group uses 49. A negative result is still
            // reported, since only 0 is left out.
            std::int32_t group = 0;
            if (special_unit(defeated) || (side_a(defeated) & side_a_special) != 0) {
                group = 1;
            } else if (defeat_hooks().last_of_group(race_of(defeated), key_unit(defeated))) {
                group = 2;
            }
            if (const std::int32_t dp = defeat_hooks().dp_gain(48 + group); dp != 0) {
                callbacks.on_dp(dp);
            }
        }
        drop_carried(defeated, callbacks.on_placed);
        // Summoned units still drop what they carry above, but leave no event or mark and skip the
        // late drops.
        const bool summoned = defeated.ai && defeated.ai->summoned;
        if (!summoned) {
            if ((side_b(defeated) & 0x5u) != 0 || (side_a(defeated) & side_a_special) != 0) {
                const bool flag = special_unit(defeated) || (side_a(defeated) & side_a_special) != 0;
                // An event takes the place of the mark: the mark is stored only when the race has
                // no event of its own.
                const std::int32_t event = defeat_hooks().race_defeat_event(race_of(defeated), flag);
                if (event != 0) {
                    defeat_hooks().add_defeat_event(event, defeat_hooks().player_centre_cell(defeated));
                } else {
                    defeat_mark(defeated, flag, 0);
                }
            }
            if (!record_has(defeated, unit_flag_t::no_late_drops)) {
                // Asks the hook for carried items a second time. The `no_late_drops` flag holds
                // back this call and the token roll, not the first drop.
                drop_carried(defeated, callbacks.on_placed);
                if (special_unit(defeated)) {
                    token_roll(defeated, callbacks.on_placed);
                }
            }
        }
    }
    // Stands outside the test for kind 6 and comes after the gains and drops, so conditions are
    // the last thing reported.
    defeat_conditions(defeated, callbacks.on_conditions);
}

void on_unit_defeated(unit::unit_t* killer, unit::unit_t& defeated, std::int32_t value,
                      const defeat_callbacks_t& callbacks) {
    // A carrier of the darkness that falls to a blow takes its side's darkness with it, as one that falls any other
    // way does; the unit has left the floor already, so the darkness is worked out without it.
    if (callbacks.on_darkness && defeated.has_passive(darkness_passive)) {
        callbacks.on_darkness();
    }
    if (record_has(defeated, unit_flag_t::inanimate)) {
        return;
    }
    // A blow's fall leaves the target's down word at 1, the only defeat value that the use's kinds write; a
    // threshold above it would leave every fight in a use without experience.
    if (value >= lowest_rewarded_defeat) {
        // The amount is scaled by config value 25, or left as it is when that is not set. Unlike
        // in `handle_defeat`, an amount of 0 skips the award altogether.
        const double e = exp_of_defeated(defeated, defeat_hooks().difficulty(), defeat_hooks().floor_number(),
                                         defeat_hooks().floor_id());
        if (e > 0) {
            award_experience(defeat_hooks().field(), defeat_hooks().difficulty(), killer, defeated, callbacks.on_exp,
                             callbacks.on_level, e * config_double_or(25, 1.0));
        }
    }
    // This gain does not look at the killer, but it needs an entry in the `avalet_table` and
    // reports positive amounts only.
    if (side_b(defeated) != 0 && !data::avalet_table().empty()) {
        if (const std::int32_t dp = defeat_hooks().dp_gain(51); dp > 0) {
            callbacks.on_dp(dp);
        }
    }
    // The mark, the race points and here also the gold need a killer with a side a bit. Mode 1
    // tells the mark and race point hooks that the defeat came this way; `handle_defeat` passes 0.
    if (killer && side_a(*killer) != 0) {
        defeat_mark(defeated, special_unit(defeated) || (side_a(defeated) & side_a_special) != 0, 1);
        award_race_points(defeated, 1, callbacks.on_race_points);
        award_gold(defeated, defeat_hooks().take_gold(defeated), callbacks.on_gold);
    }
    drop_carried(defeated, callbacks.on_placed);
}

// The presentation is handed over on each call, but the result is written only while it is
// undecided, so the first recorded cause stands. A live killer takes precedence over
// `killer_record`; with neither, the run counts as ended by the player.
void record_run_result(const unit::unit_t* killer, unit::unit_t& player, std::int32_t cause,
                       const info::unitinf_t* killer_record) {
    defeat_hooks().hand_presentation(player);
    if (data::result_table().result == data::result_record_t::undecided) {
        run_killer_t who;
        if (killer) {
            who.type = killer->type;
            who.is_player = killer == &player;
            who.record_id = killer->record() ? killer->record()->id : 0;
        } else if (killer_record) {
            const auto sides = static_cast<std::uint32_t>(killer_record->race_kind);
            // Splits the two low bytes as `run_result_cause` expects them: 0x0402 becomes 2 and 4,
            // which pack to 10.
            who.record_sides =
                std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(sides), static_cast<std::uint8_t>(sides >> 8)};
            who.record_id = killer_record->id;
            who.record_is_player = player.record() && player.record()->id == killer_record->id;
        }
        const run_cause_t result = run_result_cause(who, cause);
        // True when at least one key unit still has 1 hp or more at the moment of the defeat.
        bool key_alive = false;
        for (const unit::unit_t* unit : defeat_hooks().units()) {
            key_alive = key_alive || (key_unit(*unit) && unit->hp() >= 1);
        }
        data::result_record_t& record = data::edit_result_table();
        record.result = 3;
        record.value = result.killer_id;
        // The cause fills the low byte and the result flags the next one: cause bits 0x0A with
        // result 1 are stored as 0x010A.
        record.flags = result.cause | std::uint32_t{result.result} << 8;
        record.flag = key_alive;
    }
}

// Does nothing without passive 134. There is a single request, so a later fall replaces an earlier
// one. The vertical cell goes into `z`, and level and serial keep their defaults when no valet
// record or valet unit is found.
void note_fallen_companion(const unit::unit_t& companion) {
    if (!companion.has_passive(replacement_passive)) {
        return;
    }
    data::replacement_request_t request;
    request.x = companion.rect.left;
    request.z = companion.rect.top;
    request.direction = companion.dir;
    if (const data::valet_record_t* valet = data::find_valet(race_of(companion))) {
        request.level = valet->level;
    }
    request.race_id = race_of(companion);
    // The skill that called it onto the floor: its summon list names who replaces it.
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&companion)) {
        request.serial = valet->valet_serial;
    }
    data::edit_dungeon_data().replacement = request;
}

} // namespace velmora::battle::ai
