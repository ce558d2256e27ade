/*
 * Once a use has computed its hits, its targets are pushed cell by cell, and the collisions that
 * follow become damage, log lines and presentation records. One function moves the units and notes
 * in a plan where each started and what stopped it. The caller then walks that plan outward from
 * the target and charges both units of each bump. The set of fallen units is shared by the pushes
 * of one use, so a unit felled by one collision still takes part in the next push. The same
 * movement function serves as a trial for the usefulness check, which puts the rectangles back
 * afterwards.
 */
#include "battle/kinds/knockback.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/kind_records.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/conditions.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/numeric.h"
#include "foundation/util/points.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t row_line_kind = 6;
// A unit with this passive is refused as a target, and when it stands in the way it takes over no
// momentum.
constexpr std::int32_t no_push_passive = 136;
constexpr std::int32_t collision_passive = 7;
constexpr std::int32_t damage_reaction_passive = 55;
constexpr gameid::CONDITION_ID shown_passive_key = 0x24000007;
constexpr double default_share = 0.01;
/// The removal marker of a unit felled by a collision.
constexpr std::int32_t collision_fall = 1;

enum message : std::int32_t {
    damage_line = 14,
    pushed_ally = 204,
    pushed_other = 205,
    crashed_into = 206,
    crashed_into_wall = 207,
    shoved_along = 208,
};

// Config keys for the share of maximum hit points that one collision costs, picked by the side of
// the victim; default_share is the fallback passed along with them.
enum share_id : std::int32_t { player_share = 65, companion_share = 66, enemy_share = 67, key_enemy_share = 68 };

bool speaks(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::speaks);
}

// Null covers three cases alike: no extra, an extra of another type, and a knocked subject whose
// collision has not been recorded.
const collision_record_t* record_of(const act::subject_t& subject) {
    const auto* extra = dynamic_cast<const knocked_subject_t*>(subject.subject_extra.get());
    return extra ? extra->damage.get() : nullptr;
}

follow_up_t* follow_up_of(act::pileup_t& record) {
    return dynamic_cast<follow_up_t*>(record.extra.get());
}

/// The follow-up record of the unit in the subject's chain, or null.
act::pileup_t* chain_record(act::subject_t& subject, gameid::UNIT_ID id) {
    for (act::pileup_t* record = subject.pileups.get(); record; record = record->pileups.get()) {
        if (record->id == id) {
            return record;
        }
    }
    return nullptr;
}

// The walk holds a pointer to the owning link rather than to a record, so an empty chain and the
// tail of a long one are filled by the same assignment.
void append_to_chain(act::subject_t& subject, std::shared_ptr<act::pileup_t> record) {
    std::shared_ptr<act::pileup_t>* end = &subject.pileups;
    while (*end) {
        end = &(*end)->pileups;
    }
    *end = std::move(record);
}

/// Rolls the victim's passive-55 entries that react to damage; true when a condition went.
bool damage_reaction(const unit::unit_t& any, unit::unit_t& victim) {
    const std::uint32_t foe = second_side_byte(victim);
    // The rank picks the column of the chance: bit 2 of the second side byte gives 2, any other
    // nonzero value gives 1, and zero gives 0.
    const std::size_t rank = (foe & 2u) != 0 ? 2 : (foe != 0 ? 1 : 0);
    const auto word = foe != 0 ? data::dungeon_word_t::cure_foe : data::dungeon_word_t::cure_friend;
    bool changed = false;
    for (const auto& [record, count] : victim.passive_value(damage_reaction_passive)) {
        const gameid::CONDITION_ID condition = record->params[0];
        // An entry held several times gets that many tries, but the rolls stop as soon as the
        // condition is gone, so the number of random draws depends on the outcome.
        for (std::int32_t i = 0; i < count && victim.has_condition(condition); ++i) {
            if (random_chance(data::dungeon_word(word), record->values[rank])) {
                // The removal stands before the "or" so that it still runs when an earlier entry
                // has already set the flag.
                changed = unit::remove_conditions_from(victim, condition).changed || changed;
            }
        }
    }
    (void)any;
    return changed;
}

/// Puts the fallen units back on their feet and into the unit map for a push, and takes them out again after it.
class scratch_state_t {
public:
    scratch_state_t(kind_floor_t& floor, unit_set_t& fallen) : floor_(floor) {
        for (unit::unit_t* unit : fallen) {
            // The hit points and the map membership must be noted before the next lines change
            // both. Only units that were missing from the map are taken out again; one that was
            // still in it stays.
            saved_.push_back({unit, unit->hp(), !floor.in_unit_map(unit->id())});
            // One hit point is enough to pass the "hp below 1" test with which the push skips
            // units lying in the way.
            unit->set_hp(1.0, false);
            if (saved_.back().put_back) {
                floor.insert_unit(std::static_pointer_cast<unit::unit_t>(unit->shared_from_this()));
            }
        }
    }
    // A copy would restore the units a second time when it is destroyed, so copying is ruled out.
    scratch_state_t(const scratch_state_t&) = delete;
    scratch_state_t& operator=(const scratch_state_t&) = delete;
    ~scratch_state_t() {
        for (const auto& entry : saved_) {
            entry.unit->set_hp(entry.hp, false);
            if (entry.put_back) {
                floor_.erase_unit(entry.unit->id());
            }
        }
    }

private:
    struct saved_t {
        unit::unit_t* unit;
        double hp;
        bool put_back;
    };
    kind_floor_t& floor_;
    std::vector<saved_t> saved_;
};

bool wall_at(const floor_grid_t& grid, const unit::unit_t& unit, cell_t next) {
    // The footprint is taken as a square with the width as its side, and at least one cell. A unit
    // of width 2 moving to (3,4) has (3,4), (4,4), (3,5) and (4,5) tested, and one solid cell
    // among them is enough.
    const std::int32_t size = std::max(unit.rect.width(), 1);
    for (std::int32_t y = next.y; y < next.y + size; ++y) {
        for (std::int32_t x = next.x; x < next.x + size; ++x) {
            if (grid.at(cell_t{x, y}).kind == floor_cell_view_t::solid_kind) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// A unit is pushed over many cells but must appear once, because each entry later becomes one
// follow-up record and one pair of collisions.
void push_plan_t::involve(unit::unit_t* unit) {
    if (std::ranges::find(involved, unit) == involved.end()) {
        involved.push_back(unit);
    }
}

// Looks at both places where a push leaves its results: the subject's own record and the two
// records of each link in its chain. If target A was shoved into target B, B is found here through
// A's chain, and so B's own turn as a target does not push it again.
bool collided_in(const act::action_t& order, gameid::UNIT_ID id) {
    for (const auto& subject : order.subjects) {
        if (const auto* record = record_of(subject); record && record->victim == id) {
            return true;
        }
        for (const act::pileup_t* link = subject.pileups.get(); link; link = link->pileups.get()) {
            const auto* extra = dynamic_cast<const follow_up_t*>(link->extra.get());
            if (extra &&
                ((extra->impact && extra->impact->victim == id) || (extra->struck && extra->struck->victim == id))) {
                return true;
            }
        }
    }
    return false;
}

bool knockback_t::after_compute(const snapshots_t& targets, std::int32_t) {
    // Filled before the first push, so that targets already brought down by the hit still act as
    // bodies in the row. Collisions add to the same set as the pushes go on.
    unit_set_t fallen;
    for (const auto* target : targets) {
        if (target->raw && target->raw->hp() < 1.0) {
            fallen.insert(target->raw);
        }
    }
    std::vector<unit::unit_t*> pushed;
    for (auto* target : targets) {
        // The last subject of the unit is the one the presentation shows.
        act::subject_t* subject = nullptr;
        for (auto& candidate : order->subjects) {
            if (target->raw && candidate.id == target->raw->id()) {
                subject = &candidate;
            }
        }
        if (!subject) {
            continue;
        }
        // The unit is noted whether or not the push is then refused, so the turn below also
        // applies to targets that stayed put.
        pushed.push_back(target->raw);
        (void)knockback_unit(*subject, *target, fallen);
    }
    if (definition->params[2] != 0) {
        // The turn waits until every push is done, since a later push may shove an earlier target
        // and set its direction anew. Directions run from 0 to 7 and adding 4 reverses them: 1
        // becomes 5, and 6 becomes 2.
        for (unit::unit_t* unit : pushed) {
            unit->dir = (unit->dir + 4) % 8;
            act::subject_t* last = nullptr;
            for (auto& candidate : order->subjects) {
                if (candidate.id == unit->id()) {
                    last = &candidate;
                }
            }
            if (last) {
                last->facing = unit->dir;
            }
        }
    }
    return true;
}

bool knockback_t::knockback_unit(act::subject_t& subject, unit_snapshot_t& target, unit_set_t& fallen) {
    unit::unit_t& unit = *target.raw;
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    // These checks come before anything is logged or moved, so a refusal leaves no trace. The true
    // result at the end means that the push was carried out, not that the unit changed its cell: a
    // target standing against a wall stays where it is and still takes the collision.
    if (!floor || subject.hit_grade < 2 || unit.is_inanimate() || is_bound(unit) || unit.has_passive(no_push_passive) ||
        collided_in(*order, unit.id())) {
        return false;
    }
    if (unit.has_condition(shown_passive_key)) {
        use_hooks().set_passive_orders(*order, unit, shown_passive_key, 0);
    }
    push_plan_t plan;
    const std::int32_t d = knockback_path(*user->raw, *definition, unit, plan, fallen, nullptr);
    // The unit faces back against the push: direction 6 gives (6 + 4) % 8 = 2. The second addition
    // and modulo keep the result in 0 to 7 even if the direction is negative.
    const std::int32_t facing = ((d + 4) % 8 + 8) % 8;
    log_line(*order, row_line_kind, unit_message(side_byte(unit) != 0 ? pushed_ally : pushed_other, unit).text);
    // Read after the path call, so this is the place where the unit came to rest.
    subject.shown_area = unit.rect;
    subject.facing = facing;

    // The target is handled through its subject and opens the row as the first "prev"; left in the
    // list it would be recorded as running into itself.
    std::erase(plan.involved, &unit);
    const math::vec2_t centre = rect_center(unit.rect);
    const auto distance = [&centre](const unit::unit_t* other) {
        const math::vec2_t c = rect_center(other->rect);
        return (c.x - centre.x) * (c.x - centre.x) + (c.y - centre.y) * (c.y - centre.y);
    };
    // The path notes units in the order in which they move, and the front of a row moves first.
    // For a target T behind A and B that gives B, A, T; sorting by distance from T restores A, B,
    // so that each unit is paired with the one it ran into. Squared distances are enough for
    // comparing.
    std::ranges::stable_sort(plan.involved, {}, distance);

    if (!subject.subject_extra) {
        subject.subject_extra = std::make_unique<knocked_subject_t>();
    }
    auto* own = dynamic_cast<knocked_subject_t*>(subject.subject_extra.get());
    // Finds where the collision that a unit caused is kept: on the subject for the target, on the
    // chain for the others. Null means there is no fitting extra; the damage has then been dealt
    // all the same, and just the record is dropped.
    const auto impact_of = [&](unit::unit_t& victim) -> std::unique_ptr<collision_record_t>* {
        if (&victim == &unit) {
            return own ? &own->damage : nullptr;
        }
        act::pileup_t* record = chain_record(subject, victim.id());
        follow_up_t* extra = record ? follow_up_of(*record) : nullptr;
        return extra ? &extra->impact : nullptr;
    };

    unit::unit_t* prev = &unit;
    // Each step charges the unit behind for running into the next, then the next for being struck.
    // With T, A, B and a wall, T is hurt once, A twice (struck by T, running into B) and B twice
    // (struck by A, running into the wall).
    for (unit::unit_t* shoved : plan.involved) {
        shoved->dir = facing;
        auto record = std::make_shared<act::pileup_t>();
        static_cast<act::detail::pre_unit_t&>(*record) = act::detail::pre_unit_t(*shoved);
        record->facing = facing;
        // The stage carries each unit of the row from where it stood to where the push left it.
        const auto start = plan.starts.find(shoved);
        record->area = start != plan.starts.end() ? start->second : shoved->rect;
        record->shown_area = shoved->rect;
        auto extra = std::make_unique<follow_up_t>();
        extra->mode = speaks(*shoved) ? 12 : 0;
        follow_up_t* follow = extra.get();
        record->extra = std::move(extra);
        act::pileup_t* placed = record.get();
        // The record must hang in the chain before the collisions are computed, because on the
        // following step the lookup finds this unit's record there.
        append_to_chain(subject, std::move(record));

        log_line(*order, row_line_kind, unit_message(crashed_into, *shoved).text);
        act::pileup_t* prev_record = prev == &unit ? nullptr : chain_record(subject, prev->id());
        auto impact = collision_damage(subject, prev_record, *prev,
                                       prev_record ? prev_record->shown_area : subject.shown_area, true, false, fallen);
        if (auto* slot = impact_of(*prev)) {
            *slot = std::move(impact);
        }
        follow->struck = collision_damage(subject, placed, *shoved, placed->shown_area, false, false, fallen);
        log_line(*order, row_line_kind, unit_message(shoved_along, *shoved).text);
        prev = shoved;
    }

    // After the loop "prev" is the far end of the row, or the target itself if nothing was shoved.
    // It takes this last collision if the plan holds an entry for it; a unit that simply ran out
    // of momentum has none.
    if (const auto found = plan.collisions.find(prev); found != plan.collisions.end()) {
        act::pileup_t* prev_record = prev == &unit ? nullptr : chain_record(subject, prev->id());
        if (found->second) {
            log_line(*order, row_line_kind, unit_message(crashed_into, *found->second).text);
        } else {
            const std::uint32_t shown_side = prev_record ? prev_record->shape & 0xffu : subject.shape & 0xffu;
            bt_message_t line{bt_text_expand(crashed_into_wall)};
            // "It" is the unit that hit the wall, coloured by its side as every name of the log is.
            append_text_kind7(line, shown_side != 0 ? text_colour::hero : text_colour::unit);
            log_line(*order, row_line_kind, std::move(line.text));
        }
        // The mark of a unit that falls here goes to the victim's own record: its subject or its follow-up record.
        auto impact = collision_damage(subject, prev_record, *prev,
                                       prev_record ? prev_record->shown_area : subject.shown_area, true, true, fallen);
        if (auto* slot = impact_of(*prev)) {
            *slot = std::move(impact);
        }
    }
    return true;
}

std::int32_t knockback_path(unit::unit_t& user, const info::skillinf_t& line, unit::unit_t& pushed, push_plan_t& plan,
                            unit_set_t& fallen, bool* moved) {
    kind_floor_t* floor = kind_floor_of()(pushed);
    if (!floor) {
        return no_direction;
    }
    // A nonzero first parameter pushes along the user's facing; otherwise the direction is taken
    // from the positions of the two rectangles.
    const std::int32_t d = line.params[0] != 0 ? user.dir : direction_between(user.rect, pushed.rect);
    const cell_t step = direction_step(d);
    // Lives until this function returns, so the fallen have their real hit points back before the
    // caller computes collision damage.
    scratch_state_t scratch(*floor, fallen);

    // At least one cell is owed, even when the parameter is zero or negative.
    const std::int32_t length = std::max(clamp_to_floor(line.params[1], floor->grid()), 1);
    // Each entry stands for one cell of push still owed to the unit it names. Moving a cell spends
    // an entry, and a collision hands entries on to the unit ahead.
    std::list<unit::unit_t*> tokens(static_cast<std::size_t>(length), &pushed);
    const auto has_token = [&tokens](unit::unit_t* unit) { return std::ranges::find(tokens, unit) != tokens.end(); };
    const auto note_start = [&plan](unit::unit_t* unit) { plan.starts.try_emplace(unit, unit->rect); };

    // Every pass moves a unit or ends the push; the cap only guards against a floor that answers inconsistently.
    const std::int32_t pass_limit = 4 * std::max(floor->grid().cell_count(), 1) + length;
    for (std::int32_t pass = 0; pass < pass_limit && !tokens.empty(); ++pass) {
        bool progress = false;
        for (auto token = tokens.begin(); token != tokens.end();) {
            unit::unit_t* p = *token;
            const cell_t next = cell_of(*p) + step;
            if (floor->unit_fits_at(*p, next, 3)) {
                // The first rectangle noted is kept, so this has to run before the unit is placed
                // and has no effect on its later cells.
                note_start(p);
                place_unit(*p, next);
                plan.involve(p);
                // What blocked the unit in an earlier pass no longer counts once it has moved on.
                plan.collisions.erase(p);
                token = tokens.erase(token);
                progress = true;
                if (moved) {
                    *moved = true;
                }
                continue;
            }
            if (wall_at(floor->grid(), *p, next)) {
                // The entry is kept rather than spent, so the unit tries again in the next pass
                // for as long as something else on the floor still moves.
                plan.collisions.try_emplace(p, nullptr);
                ++token;
                continue;
            }
            const std::int32_t size = std::max(p->rect.width(), 1);
            const cell_rect_t ahead = cell_rect_t::at(next, {size, size});
            unit::unit_t* obstacle = nullptr;
            std::list<unit::unit_t*>::iterator first_inserted = tokens.end();
            bool first_pushable = true;
            for (const auto& other : floor->units()) {
                unit::unit_t* q = other.get();
                if (q == p || !rect_overlaps(q->rect, ahead) || q->hp() < 1.0) {
                    continue;
                }
                // An inanimate unit takes no momentum and is just remembered as what was hit; the
                // search goes on, since a wide unit may also have something pushable ahead.
                if (q->is_inanimate()) {
                    obstacle = q;
                    continue;
                }
                // A unit that already holds entries is skipped, which keeps one row from being
                // given the same momentum over and over.
                if (is_bound(*q) || q->has_passive(no_push_passive) || has_token(q)) {
                    continue;
                }
                std::size_t given = 1;
                // The first pushable unit found takes over all later entries of p plus one, while
                // p keeps its current entry. With p at cell 0, q at cell 1 and a length of 3, the
                // list p p p becomes q q q p; on open floor q ends at cell 4 and p follows to cell
                // 1. Further units in the way, possible for a wide p, get one entry each.
                if (first_pushable) {
                    auto later = std::next(token);
                    std::size_t removed = 0;
                    for (auto it = later; it != tokens.end();) {
                        if (*it == p) {
                            it = tokens.erase(it);
                            ++removed;
                        } else {
                            ++it;
                        }
                    }
                    given = removed + 1;
                    first_pushable = false;
                }
                for (std::size_t i = 0; i < given; ++i) {
                    const auto inserted = tokens.insert(token, q);
                    if (first_inserted == tokens.end()) {
                        first_inserted = inserted;
                    }
                }
            }
            // Work resumes at the inserted entries, so the unit ahead moves first and p can step
            // into the freed cell within the same pass. Since p passed its push on, an older
            // collision entry for it is dropped, even if an inanimate unit was also in the way.
            if (first_inserted != tokens.end()) {
                plan.collisions.erase(p);
                token = first_inserted;
                continue;
            }
            if (obstacle) {
                plan.collisions.try_emplace(p, obstacle);
            }
            ++token;
        }
        // If nobody moved in a whole pass, the floor is unchanged and another pass would end the
        // same way.
        if (!progress) {
            break;
        }
    }
    // Entries left over belong to units that were stopped. They join the plan even if they never
    // moved, with their present rectangle as the start, so that a row jammed against a wall is
    // still charged for its collisions.
    for (unit::unit_t* unit : tokens) {
        plan.involve(unit);
        note_start(unit);
    }
    return d;
}

std::unique_ptr<collision_record_t> knockback_t::collision_damage(act::subject_t& subject, act::pileup_t* follow_up,
                                                                  unit::unit_t& victim, const cell_rect_t& shown,
                                                                  bool flag_a, bool flag_b, unit_set_t& fallen) {
    const std::uint32_t side = side_byte(victim);
    const std::int32_t share_id = (side & 1u) != 0                       ? player_share
                                  : (side & 2u) != 0                     ? companion_share
                                  : (second_side_byte(victim) & 2u) != 0 ? key_enemy_share
                                                                         : enemy_share;
    const double share = config_double_or(share_id, default_share);
    const double maximum = victim.max_hp();
    double damage = share * maximum;
    if (victim.has_passive(collision_passive)) {
        // Neither the counts nor the sum of the entries matter: just the largest bonus and the
        // strongest reduction apply. Values 0.5, 0.2 and -0.3 give a factor of 1 + 0.5 - 0.3 =
        // 1.2.
        float largest = 0;
        float smallest = 0;
        bool any_positive = false;
        bool any_negative = false;
        for (const auto& [record, count] : victim.passive_value(collision_passive)) {
            const float value = record->values[1];
            if (value >= 0 && (!any_positive || value > largest)) {
                largest = value;
                any_positive = true;
            } else if (value < 0 && (!any_negative || value < smallest)) {
                smallest = value;
                any_negative = true;
            }
        }
        const float factor = 1.0f + largest + smallest;
        damage *= factor;
    }
    // A collision costs at least 1 point, whatever the factor. A maximum of 250 at a share of 0.01
    // gives 2.5, which rounds to the even 2. NaN is caught apart because clamping would let it
    // through and converting it to an integer is undefined.
    const double rounded = round_half_even(damage);
    const std::int32_t amount =
        std::isnan(rounded) ? 1 : static_cast<std::int32_t>(std::clamp(rounded, 1.0, 2147483647.0));

    auto record = std::make_unique<collision_record_t>();
    record->victim = victim.id();
    record->victim_race = victim.record() ? victim.record()->id : 0;
    record->data = victim.record();
    record->sides = victim.type;
    record->shown_rect = shown;
    record->victim_rect = victim.rect;
    // Must be read before the hit points are set below. The value after the hit is read back from
    // the unit, while the change holds the full amount of the damage.
    record->hp_before = victim.hp();
    record->maximum = maximum;
    (void)victim.set_hp(victim.hp_capped(maximum) - amount, false, maximum);
    record->hp_after = victim.hp();
    record->change = -static_cast<double>(amount);
    record->pinch = victim.in_pinch();
    record->flag_a = flag_a;
    record->flag_b = flag_b;
    if (victim.hp() < 1.0) {
        record->fell = true;
        // Sides are compared by whether the side byte is zero, so two units with different nonzero
        // bytes count as one side.
        const bool same_side = (side_byte(*user->raw) == 0) == (side == 0);
        record->defeat = same_side ? 5 : 0;
        if (speaks(victim)) {
            auto& marks = follow_up && follow_up->id == victim.id() ? follow_up->records
                          : subject.id == victim.id()               ? subject.records
                          : follow_up                               ? follow_up->records
                                                                    : subject.records;
            marks.push_back(same_side ? 16 : 17);
        }
        fallen.insert(&victim);
        // The use's removal check after this hook takes the unit off the floor by its removal marker: the check of
        // the fallen targets ran before the push.
        auto& marks = order->use.marks[victim.id()];
        // A removal marker set earlier in the use is kept.
        if (marks.doa == 0) {
            marks.doa = collision_fall;
        }
        if (subject.id == victim.id()) {
            subject.fate = 1;
        }
        // A unit of the row has no subject of its own: its record names it, so that the check reaches it and the
        // stage shows it falling.
        if (follow_up && follow_up->id == victim.id() && !follow_up->second_link) {
            // Created at the first fall only: a unit of the row can be struck down and then be
            // charged again for running into the next one.
            follow_up->second_link = std::make_unique<act::link_record_t>(
                act::link_record_t{.id = victim.id(), .fate = 1, .cell = cell_of(victim)});
        }
    }
    // The collision's hit points reach the victim's gauges; no other order of the use shows them.
    order->suborders.push_back(std::make_unique<act::show_hp_t>(victim.id(), victim.hp(), maximum, victim.in_pinch()));
    bt_message_t line = unit_message(damage_line, victim);
    put_number_text(line, amount);
    log_line(*order, row_line_kind, std::move(line.text));
    if (damage_reaction(*user->raw, victim)) {
        show_conditions(*order, victim, true);
    }
    return record;
}

namespace {

constexpr std::int32_t darkness_passive = 131;
constexpr std::int32_t tracking_passive = 134;

/// Whether the player keeps track of units that could leave its reach.
bool player_tracks(kind_floor_t& floor, const unit::unit_t& player) {
    for (const gameid::CONDITION_ID id : player.condition_ids()) {
        if (const auto* record = info::find_conditioninf(id); record && record->has(info::condition_flag_t::tracking)) {
            return true;
        }
    }
    // The first passive counts only on units with side bit 2, whatever their hit points; the
    // second counts on a unit of any side, provided it still stands.
    const auto units = floor.units();
    return std::ranges::any_of(
               units,
               [](const auto& unit) { return unit->has_passive(darkness_passive) && (side_byte(*unit) & 2u) != 0; }) ||
           std::ranges::any_of(
               units, [](const auto& unit) { return unit->hp() >= 1.0 && unit->has_passive(tracking_passive); });
}

} // namespace

usefulness_t knockback_useful(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& line) {
    kind_floor_t* floor = kind_floor_of()(user);
    // The question is only asked for users with side bit 2; for others the line always counts as
    // useful.
    if ((side_byte(user) & 2u) == 0 || !floor) {
        return usefulness_t::useful;
    }
    push_plan_t plan;
    unit_set_t fallen;
    bool moved = false;
    (void)knockback_path(user, line, target, plan, fallen, &moved);
    std::vector<std::pair<unit::unit_t*, cell_rect_t>> ends;
    // The trial push has really moved the units, so they are put back before any of the returns
    // below. The end rectangles are kept aside for the reach test.
    for (const auto& [unit, start] : plan.starts) {
        ends.emplace_back(unit, unit->rect);
        unit->rect = start;
    }
    const auto player = floor->player();
    if (!moved || !player || !player_tracks(*floor, *player)) {
        return usefulness_t::useful;
    }
    const info::skillinf_t* attack = player->attack_entry().skill;
    if (!attack) {
        return usefulness_t::useful;
    }
    // Each moved unit is tested alone at its end position while the others stand at their starts.
    // One unit out of reach of the player's attack settles the answer, and its rectangle is
    // restored before the result is looked at.
    for (const auto& [unit, end] : ends) {
        if (end == plan.starts[unit]) {
            continue;
        }
        const cell_rect_t start = unit->rect;
        unit->rect = end;
        const bool reaches = floor->skill_reaches(*player, *unit, *attack);
        unit->rect = start;
        if (!reaches) {
            return usefulness_t::fallback;
        }
    }
    return usefulness_t::useful;
}

} // namespace velmora::battle::logic
