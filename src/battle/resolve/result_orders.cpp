/*
 * Applies the results of a use that put new units in the target's place or take units off the
 * floor. The three replacing functions share one path: maker_t finds a cell and builds each unit
 * while cleared_rect_t hides the target's own cells, and the target is then marked removed and
 * erased, but only if at least one unit was made. What is to be shown is appended to use.order, so
 * the sequence of the suborders is part of the result. The last two functions remove a captured
 * unit, and clear the other side once no living unit holds it.
 */
#include "battle/act/records.h"
#include "battle/ai/defeat_lines.h"
#include "battle/resolve/appearance.h"
#include "battle/resolve/use.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "foundation/strings/counted_string.h"
#include "interface/interface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora::battle::logic::detail {

namespace {

constexpr std::int32_t line_summoned = 170;
constexpr std::int32_t line_split = 163;
constexpr std::int32_t line_replaced = 113;
constexpr std::uint8_t hp_rule_flag = 0x40; // bit 6 of the record's byte 0x45

// Turns a direction by half a circle of eight: 6 gives 10 % 8 = 2. The second + 8 and % 8 bring a
// negative remainder back into 0 to 7, so -5 gives 7.
std::int32_t opposite(std::int32_t direction) {
    return ((direction + 4) % 8 + 8) % 8;
}

/// While new units are placed the target's own cells count as free: its rectangle is an empty one at (0, 0).
class cleared_rect_t {
public:
    // The destructor puts the rectangle back on every way out of the scope, an exception included.
    // A copy would restore it a second time, hence no copying.
    explicit cleared_rect_t(unit::unit_t& target) : target_(target), saved_(target.rect) { target.rect = {0, 0, 0, 0}; }
    ~cleared_rect_t() { target_.rect = saved_; }
    cleared_rect_t(const cleared_rect_t&) = delete;
    cleared_rect_t& operator=(const cleared_rect_t&) = delete;

    // Callers take the starting corner from here, because the target's own rect reads (0, 0) while
    // the guard lives.
    [[nodiscard]] const math::rect_t& saved() const { return saved_; }

private:
    unit::unit_t& target_;
    math::rect_t saved_;
};

struct maker_t {
    use_t& use;
    act::subject_t& subject;
    unit::unit_t& target;
    // One counter serves the units made for one target, and replace_by_units hands the same one to
    // remove_unit.
    std::shared_ptr<int> counter = std::make_shared<int>(0);

    // Null when there is no run, no free cell or the hook builds nothing, so callers must test the
    // result. The new unit takes the target's facing and level, while the cell search is given the
    // opposite direction.
    std::shared_ptr<unit::unit_t> make(const info::unitinf_t& record, math::point_t origin) {
        if (!use.run) {
            return nullptr;
        }
        math::point_t cell;
        if (!use_hooks().find_free_cell_near(*use.run, record, origin, opposite(target.dir), cell)) {
            return nullptr;
        }
        // Keeps bits 9 and 10 of the type, so that the new unit joins the target's side: 0x0204
        // gives 0x0200.
        const std::uint32_t side = target.type & 0x0600u;
        auto unit = use_hooks().make_unit(*use.run, record, cell, target.dir, target.level(), side, counter);
        if (unit && use.floor) {
            use.floor->made_units.push_back(unit);
        }
        return unit;
    }

    // The second argument depends on the record. For 30 HP on a unit with a maximum of 50 it is
    // false, but true when the record has the rule bit, for which 1 HP is enough.
    void set_hp(unit::unit_t& unit, double hp) {
        const bool rule = unit.record() && (unit.record()->flags.bytes[1] & hp_rule_flag) != 0;
        unit.set_hp(hp, rule ? hp >= 1.0 : hp >= unit.max_hp());
    }

    // Call it after the HP is set, since the HP order is built from the values read here.
    void finish(unit::unit_t& unit) {
        auto& added = use.subject_for(unit);
        added.hit_grade = subject.hit_grade;
        use.order->suborders.push_back(
            std::make_unique<act::show_hp_t>(unit.id(), unit.effective_hp(), unit.max_hp(), unit.in_pinch()));
        if (!unit.passive_records().empty()) {
            use_hooks().passive_change_orders(*use.order, unit);
        }
    }

    // Call it only once a successor exists; otherwise the target would vanish with nothing in its
    // place.
    void replaced(std::int32_t line_id) {
        use.marks_of(target.id()).doa = act::removed_now;
        use.order->suborders.push_back(std::make_unique<act::erase_actors_t>(std::vector{target.id()}));
        bt_message_t line{bt_text_expand(line_id)};
        use.log(4, unit::format_unit_name(line, target).text);
    }

    void shake(std::int32_t size) {
        use.order->suborders.push_back(std::make_unique<act::shake_so>(arrival_shake(size)));
    }
};

// Smallest distance over the 16 pairs of corner cells; right and bottom lie one past the area,
// hence the - 1. For {0, 0, 2, 2} and {4, 3, 5, 4} the nearest corners are (1, 1) and (4, 3),
// which gives 3, or 3 + 2 = 5 with manhattan. Inner cells do not count, so the centre of a 3 by 3
// area is 1 away from it.
std::int64_t corner_chebyshev(const math::rect_t& a, const math::rect_t& b, bool manhattan) {
    const std::array<math::point_t, 4> ca{
        {{a.left, a.top}, {a.right - 1, a.top}, {a.left, a.bottom - 1}, {a.right - 1, a.bottom - 1}}};
    const std::array<math::point_t, 4> cb{
        {{b.left, b.top}, {b.right - 1, b.top}, {b.left, b.bottom - 1}, {b.right - 1, b.bottom - 1}}};
    std::int64_t best = INT64_MAX;
    for (const auto& p : ca) {
        for (const auto& q : cb) {
            const std::int64_t dx = std::llabs(std::int64_t{p.x} - q.x);
            const std::int64_t dy = std::llabs(std::int64_t{p.y} - q.y);
            best = std::min(best, manhattan ? dx + dy : std::max(dx, dy));
        }
    }
    return best;
}

} // namespace

void summon_beside(use_t& use, act::subject_t& subject, unit_snapshot_t& snapshot) {
    auto& target = *snapshot.unit;
    maker_t maker{use, subject, target};
    // At least 1, so that the new unit does not arrive fallen when the target has no HP left.
    const double hp = std::max(1.0, target.effective_hp());
    std::shared_ptr<unit::unit_t> made;
    {
        // The inner block limits the guard to the placing; the target has its real rectangle again
        // when replaced() runs.
        const cleared_rect_t cleared(target);
        made = maker.make(*snapshot.use.summon, cleared.saved().origin());
        if (made) {
            maker.set_hp(*made, hp);
            maker.finish(*made);
        }
    }
    if (made) {
        maker.replaced(line_summoned);
    }
}

void split_off_units(use_t& use, act::subject_t& subject, unit_snapshot_t& snapshot) {
    auto& target = *snapshot.unit;
    maker_t maker{use, subject, target};
    // Computed once from the target's HP alone: each new unit gets the same amount, however many
    // records there are.
    const double hp = split_hp(target.hp());
    std::int32_t largest = 0;
    {
        const cleared_rect_t cleared(target);
        for (const auto* record : snapshot.use.split) {
            if (auto made = maker.make(*record, cleared.saved().origin())) {
                maker.set_hp(*made, hp);
                maker.finish(*made);
                largest = std::max(largest, record->size);
            }
        }
    }
    // The largest size doubles as the sign that something was made, which relies on record sizes
    // of at least 1.
    if (largest == 0) {
        return;
    }
    maker.replaced(line_split);
    // Sizes 1, 1 and 3 give a single shake of size 3; a split into one-cell units gives neither
    // shake nor sound.
    if (largest > 1) {
        maker.shake(largest);
        use.order->suborders.push_back(std::make_unique<act::sound_so>(u"sc165", 1.0f));
    }
}

void replace_by_units(use_t& use, act::subject_t& subject, unit_snapshot_t& snapshot) {
    auto& target = *snapshot.unit;
    const auto& replacement = *snapshot.use.replacement;
    if (replacement.records.empty()) {
        return;
    }
    maker_t maker{use, subject, target};
    // Asked before anything is placed or removed; the answer decides below how the target leaves.
    const bool fading = use.run && use_hooks().actor_fading(*use.run, target.id());
    const std::int32_t big = target.record() ? target.record()->size : 1;
    bool any = false;
    {
        const cleared_rect_t cleared(target);
        const auto old = cleared.saved();
        math::point_t origin = old.origin();
        const auto* first = replacement.records.front();
        // A smaller first unit could stand in several places inside the old area, so each start
        // that keeps it inside is tried: size 1 in size 3 gives 9 starts, size 2 gives 4.
        if (first->size < big && use.run) {
            const std::int32_t s = first->size;
            std::optional<std::array<std::int64_t, 3>> best;
            for (std::int32_t y = old.top; y <= old.top + big - s; ++y) {
                for (std::int32_t x = old.left; x <= old.left + big - s; ++x) {
                    math::point_t found;
                    if (!use_hooks().find_free_cell_near(*use.run, *first, {x, y}, opposite(target.dir), found)) {
                        continue;
                    }
                    const math::rect_t square{found.x, found.y, found.x + s, found.y + s};
                    const auto& user_area = use.order->user_area;
                    // Compared from left to right: closest to the old area, then closest to the
                    // user, with the Manhattan distance as the last tie-break. The strict
                    // comparison keeps the earliest start on a full tie, the topmost and then the
                    // leftmost.
                    const std::array<std::int64_t, 3> key{corner_chebyshev(square, old, false),
                                                          corner_chebyshev(square, user_area, false),
                                                          corner_chebyshev(square, user_area, true)};
                    if (!best || key < *best) {
                        best = key;
                        // The start is kept, not the cell found from it, because make() runs the
                        // search again from this origin.
                        origin = {x, y};
                    }
                }
            }
        }
        bool first_made = true;
        for (const auto* record : replacement.records) {
            auto made = maker.make(*record, origin);
            if (!made) {
                continue;
            }
            any = true;
            // A factor of 1 or more leaves the HP that the unit was made with.
            if (replacement.hp_factor < 1.0) {
                made->set_hp(replacement_hp(made->max_hp(), replacement.hp_factor), false);
            }
            maker.finish(*made);
            // A large first unit moves the origin for the rest by its size less one, against the
            // target's facing: size 3 and a step of (0, 1) add (0, 2). Records that could not be
            // placed do not count as the first.
            if (first_made && record->size > 1) {
                const auto step = unit::direction_offset(opposite(target.dir));
                origin = {origin.x + step.x * (record->size - 1), origin.y + step.y * (record->size - 1)};
            }
            first_made = false;
        }
    }
    if (!any) {
        return;
    }
    use.marks_of(target.id()).doa = act::removed_now;
    // A fading actor gets a hide order in place of the removal through the hook.
    if (fading) {
        use.order->suborders.push_back(std::make_unique<act::show_hide_so>(target.id()));
    } else if (use.run) {
        use_hooks().remove_unit(*use.run, target, maker.counter);
    }
    use.order->suborders.push_back(std::make_unique<act::erase_actors_t>(std::vector{target.id()}));
    bt_message_t line{bt_text_expand(line_replaced)};
    use.log(4, unit::format_unit_name(line, target).text);
    if (big > 1) {
        maker.shake(big);
    }
    if (replacement.sound != 0) {
        auto sound = replacement_sound(replacement.sound, big);
        use.order->suborders.push_back(std::make_unique<act::sound_so>(std::move(sound.name), sound.volume));
    }
}

// A unit that the use won over has left the other side: it goes from the floor, and its body from the stage once the
// act has told of it. One that fell goes as the fallen do.
void take_captured(use_t& use, act::subject_t& subject, unit_snapshot_t& snapshot) {
    auto& target = *snapshot.unit;
    // Units below 1 HP are left to the handling of the fallen, so that they are not removed here
    // as well.
    if (subject.capture_result == 0 || !use.run || target.hp() < 1.0) {
        return;
    }
    use.marks_of(target.id()).doa = act::removed_now;
    use_hooks().remove_unit(*use.run, target, std::make_shared<int>(0));
    auto erased = std::make_unique<act::erase_actors_t>(std::vector{target.id()});
    erased->late = true;
    use.order->suborders.push_back(std::move(erased));
}

void dead_to_hide_like(use_t& use) {
    if (!use.run) {
        return;
    }
    const auto units = use_hooks().battle_units(*use.user);
    const std::vector<gameid::UNIT_ID> defeated(use.defeated_ids.begin(), use.defeated_ids.end());
    for (const auto& unit : units) {
        // One living unit with this side bit is enough to keep the rest in play; only the
        // reservations of the defeated are then cancelled.
        if (unit && (side_b(*unit) & 0x2u) != 0 && unit->hp() >= 1.0) {
            // An empty set of defeated ids leaves every reservation standing: the hook reads it as "all".
            if (!defeated.empty()) {
                use_hooks().cancel_reservations(*use.order, *use.user, defeated);
            }
            return;
        }
    }
    // Here the empty list is meant: it cancels all reservations.
    use_hooks().cancel_reservations(*use.order, *use.user, {});
    if (auto removed = use_hooks().remove_kind4_objects(*use.run); !removed.empty()) {
        use.order->suborders.push_back(std::make_unique<act::erase_actors_t>(std::move(removed)));
    }
    // The list shares ownership, so a unit is still valid for drop_carried_items after
    // remove_battle_unit has taken it off the floor.
    std::vector<std::shared_ptr<unit::unit_t>> vanishing;
    for (const auto& unit : units) {
        if (unit && side_b(*unit) != 0) {
            vanishing.push_back(unit);
        }
    }
    for (const auto& unit : vanishing) {
        (void)use.subject_for(*unit);
        auto& marks = use.marks_of(unit->id());
        marks.doa = act::removed_now;
        marks.dead_reason = 6;
        const gameid::RACE_ID race = unit->record() ? unit->record()->id : 0;
        use.order->suborders.push_back(std::make_unique<act::dead_to_hide_like_so>(unit->id(), race));
        ai::end_fallen_hold_so(*use.order, *unit);
        use_hooks().remove_battle_unit(*use.user, unit->id());
        if (dynamic_cast<unit::enemy_unit_t*>(unit.get())) {
            use_hooks().drop_carried_items(*use.order, *unit);
        }
    }
}

} // namespace velmora::battle::logic::detail
