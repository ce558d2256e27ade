/*
 * Implements how participant records are copied and moved, and how hit point changes add up in
 * them. The constructors list their fields by hand, so a field added to a record must be added
 * here too, or it silently keeps its default in the new object.
 */
#include "battle/act/participant.h"

#include <cmath>
#include <utility>

namespace velmora::battle::act {

pre_unit_t::pre_unit_t() = default;
pre_unit_t::~pre_unit_t() = default;

pre_unit_t::pre_unit_t(pre_unit_t&& other) noexcept
    : detail::pre_unit_t(other), area(other.area), shown_area(other.shown_area), extra(std::move(other.extra)),
      records(std::move(other.records)), values(std::move(other.values)), more_records(std::move(other.more_records)),
      aim_x(other.aim_x), aim_y(other.aim_y), aim_valid(other.aim_valid) {}

unit_t::unit_t() = default;
unit_t::~unit_t() = default;

// The base is default-constructed because it has a move constructor and so no implicit copy; its
// fields are then assigned one by one, leaving `extra` null.
unit_t::unit_t(const unit_t& other)
    : pre_unit_t(), fate(other.fate), reserved_d(other.reserved_d), react_time(other.react_time),
      reserved_e(other.reserved_e), hp(other.hp), heal_total(other.heal_total), moves(other.moves), quiet(other.quiet),
      voice_lines(other.voice_lines) {
    static_cast<detail::pre_unit_t&>(*this) = other;
    area = other.area;
    shown_area = other.shown_area;
    records = other.records;
    values = other.values;
    more_records = other.more_records;
    aim_x = other.aim_x;
    aim_y = other.aim_y;
    aim_valid = other.aim_valid;
}

unit_t::unit_t(unit_t&& other) noexcept
    : pre_unit_t(std::move(other)), fate(other.fate), reserved_d(other.reserved_d), react_time(other.react_time),
      reserved_e(other.reserved_e), hp(std::move(other.hp)), heal_total(other.heal_total),
      moves(std::move(other.moves)), quiet(other.quiet), voice_lines(std::move(other.voice_lines)) {}

// The first change creates the record; later ones keep its starting value and move only the end.
// Going 100 to 70 and then 70 to 50 leaves before 100, after 50 and total -50.
void record_hp_change(unit_t& unit, double change, double before, double after, double maximum, std::int32_t kind) {
    if (!unit.hp) {
        unit.hp = std::make_shared<hp_ex>(hp_ex{before, after, maximum, change, false, kind});
        return;
    }
    hp_ex& record = *unit.hp;
    // NaN stands for a starting value not yet known, which the next change supplies.
    if (std::isnan(record.before)) {
        record.before = before;
    }
    record.after = after;
    record.maximum = maximum;
    record.kind = kind;
    record.total += change;
}

pre_subject_t::pre_subject_t() = default;
pre_subject_t::~pre_subject_t() = default;

pre_subject_t::pre_subject_t(pre_subject_t&& other) noexcept
    : facing(other.facing), link(std::move(other.link)), pileups(std::move(other.pileups)), reacted(other.reacted) {}

subject_t::subject_t() = default;
subject_t::~subject_t() = default;

// Both bases are built from the same moved object, which works because each takes only its own
// fields. The source ends up without link, extras or gauges.
subject_t::subject_t(subject_t&& other) noexcept
    : unit_t(std::move(other)), pre_subject_t(std::move(other)), subject_extra(std::move(other.subject_extra)),
      gauges(std::move(other.gauges)), strong(other.strong), alone(other.alone), reserved_g(other.reserved_g),
      hit_grade(other.hit_grade), supporter(other.supporter), floor_supporter(other.floor_supporter),
      reserved_h(other.reserved_h), capture_result(other.capture_result) {}

user_t::user_t() = default;

} // namespace velmora::battle::act
