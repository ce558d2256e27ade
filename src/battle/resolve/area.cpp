/*
 * Works out which cells a skill use covers and which units it strikes there. collect_area hands
 * the request to a one-shot builder that settles the range query, fills the result's cells, then
 * turns them into hits, each with a rectangle, its cells and its units. The stages share result_:
 * the area stage leaves the cells, the anchor and the aimed, beam and anchor_fixed marks, and the
 * hit stage reads them to decide where shapes are laid, so the order matters. Cell lists are
 * sorted before units are looked up in them.
 */
#include "battle/resolve/area.h"

#include "battle/resolve/range_cells.h"
#include "battle/resolve/targets.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "platform/math/bounds.h"
#include "store/passives/queries.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace velmora::battle::logic {
namespace {

namespace passive {
// confused_layout is only tested for presence. The other five supply records, and each reader
// below gives the record's words its own meaning.
inline constexpr std::int32_t confused_layout = 26;
inline constexpr std::int32_t user_extras = 59;
inline constexpr std::int32_t selector_change = 104;
inline constexpr std::int32_t range_change = 106;
inline constexpr std::int32_t keep_object_cells = 163;
inline constexpr std::int32_t object_centre = 164;
} // namespace passive

// The user's own cell is the first one tested, so the walk in aim_at_unit reaches at most 19 cells
// away.
constexpr std::int32_t walk_limit = 20;
// The number in each name is a decimal offset (0x4e is 78). Less 0x4c it becomes an index into the
// skill's flags.bytes: 2 here, then 4 and 8.
constexpr std::size_t byte_78 = 0x4e - 0x4c;
constexpr std::size_t byte_80 = 0x50 - 0x4c;
constexpr std::size_t byte_84 = 0x54 - 0x4c;

// Sorts its own by-value copy, so the caller's list keeps its order. extreme_cell settles ties by
// that order.
cell_list_t sorted_copy(cell_list_t cells) {
    sort_cells(cells);
    return cells;
}

// Adds in 64 bits because overflow of a signed 32-bit sum is undefined. A cell at x 2147483647
// moved by 1 gives nullopt, and the callers that lay shapes then leave that cell out.
std::optional<cell_t> moved(cell_t cell, cell_t by) {
    const std::int64_t x = std::int64_t{cell.x} + by.x;
    const std::int64_t y = std::int64_t{cell.y} + by.y;
    if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max() ||
        y < std::numeric_limits<std::int32_t>::min() || y > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return cell_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

/// The first cell of those at the largest (or smallest) distance, in list order.
std::optional<cell_t> extreme_cell(const cell_list_t& cells, math::vec2_t from, bool farthest) {
    std::optional<cell_t> best;
    double best_distance = 0;
    for (const cell_t cell : cells) {
        const double d = squared_distance(cell, from);
        if (!best || (farthest ? d > best_distance : d < best_distance)) {
            best = cell;
            best_distance = d;
        }
    }
    return best;
}

/// One use's area, step by step.
class area_builder_t {
public:
    // Dereferences request.user, so collect_area must have checked it first. The request and scene
    // are kept by reference and must outlive the builder, while the selector is copied because
    // hit_stage may change it. The anchor starts as the user's rectangle and stays so when no
    // later step finds a better one.
    area_builder_t(battle_scene_t& scene, const area_use_t& request)
        : scene_(scene), request_(request), user_(*request.user),
          floor_(scene.floor()), context_{request.user, request.indiscriminate, request.skill, request.line_check},
          selector_(request.selector) {
        result_.anchor = user_.rect;
    }

    // The query selects how cells are gathered, and the hits are built from those cells. The
    // result is moved out at the end, so a builder can run only once.
    area_result_t run() {
        build_query();
        gather_cells();
        hit_stage();
        // With always_hit the result has at least one hit, if need be on the anchor's cells with
        // no unit listed.
        if (result_.hits.empty() && request_.always_hit) {
            result_.hits.push_back({result_.anchor, rect_cells(result_.anchor), {}});
        }
        return std::move(result_);
    }

private:
    // The area stage.

    void build_query() {
        const info::skillinf_t& skill = *request_.skill;
        // The query comes from the first source that applies: one given in the request, then the
        // user's own when the skill takes its range from the weapon, then the skill's range.
        // range_change passives alter only the last of these.
        if (request_.query.id != 0) {
            query_ = request_.query;
            return;
        }
        if (skill.range_id == area_id::from_weapon) {
            query_ = user_.query;
            return;
        }
        query_ = {.id = skill.range_id, .modifiers = scene_.modifiers(user_, skill), .flag = false};
        if (scene_.has_passive(user_, passive::range_change)) {
            for (const passive_words_t& record : scene_.passive_records(user_, passive::range_change)) {
                // Word 0 is the skill the record is for, word 1 the new range id, and a nonzero
                // word 2 sets the flag that makes range_area use range_list::all. The first
                // matching record wins.
                if (record[0] == skill.id) {
                    query_.id = record[1];
                    query_.flag = record[2] != 0;
                    break;
                }
            }
        }
    }

    // The cases that break are plain cell lists and end up marked undirected. object_centre and
    // range_area return instead, because they decide that mark themselves.
    void gather_cells() {
        cell_list_t& cells = result_.cells;
        switch (query_.id) {
        case area_id::all_open:
        case area_id::open_not_user:
            for (std::int32_t y = 0; y < floor_.height(); ++y) {
                for (std::int32_t x = 0; x < floor_.width(); ++x) {
                    if (floor_.is_open({x, y})) {
                        cells.push_back({x, y});
                    }
                }
            }
            sort_cells(cells);
            if (query_.id == area_id::open_not_user) {
                std::erase_if(cells, [&](cell_t cell) { return user_.rect.contains(cell); });
            }
            break;
        case area_id::companions:
        case area_id::party: {
            const std::vector<cell_t> companions = scene_.companion_cells();
            cells.reserve(companions.size() + 1);
            if (query_.id == area_id::party) {
                if (const std::optional<cell_t> player = scene_.player_cell()) {
                    cells.push_back(*player);
                }
            }
            cells.insert(cells.end(), companions.begin(), companions.end());
            sort_cells(cells);
            break;
        }
        case area_id::living_companions:
            cells = scene_.living_companion_cells();
            sort_cells(cells);
            break;
        case area_id::formation: {
            const std::vector<grid_no_t> formation = scene_.formation_cells();
            cells.reserve(formation.size());
            for (const grid_no_t number : formation) {
                cells.push_back(floor_.cell_of(number));
            }
            sort_cells(cells);
            break;
        }
        case area_id::object_centre: object_centre(); return;
        default: range_area(); return;
        }
        result_.undirected = true;
    }

    // Reduces the area to the one cell in the middle of certain floor objects. Records come from
    // the skill's table, where word 0 must be 0, or from the user's passive, where word 0 must be
    // the skill id. In both, word 1 names the object's record and word 2 must be 1. With no
    // matching object the cells stay empty and the anchor stays on the user.
    void object_centre() {
        const info::skillinf_t& skill = *request_.skill;
        std::vector<passive_words_t> records;
        const bool from_table = (skill.flags.bytes[byte_78] & 0x08) != 0;
        if (from_table) {
            records = scene_.passive_table_records(skill.id);
        } else {
            records = scene_.passive_records(user_, passive::object_centre);
        }
        const std::vector<floor_object_view_t> objects = scene_.floor_objects();
        std::vector<math::vec3_t> points;
        for (const passive_words_t& record : records) {
            const bool counts = (from_table ? record[0] == 0 : record[0] == skill.id) && record[2] == 1;
            if (!counts) {
                continue;
            }
            for (const floor_object_view_t& object : objects) {
                if (object.record_id == record[1]) {
                    // Uses the middle of the cell, with the cell's y stored as z. Objects on (2,
                    // 3) and (6, 3) give points at x 2.5 and 6.5, whose sphere is centred on x
                    // 4.5, z 3.5 before the conversion to a cell.
                    points.push_back(
                        {static_cast<float>(object.cell.x) + 0.5f, 0, static_cast<float>(object.cell.y) + 0.5f});
                }
            }
        }
        if (points.empty()) {
            return;
        }
        const std::optional<math::sphere_t> sphere = math::bounding_sphere(points);
        if (!sphere) {
            return;
        }
        const cell_t centre{math::to_int(sphere->center.x), math::to_int(sphere->center.z)};
        result_.anchor = cell_rect(centre);
        result_.cells = {centre};
        result_.undirected = true;
    }

    void range_area() {
        // Without an entry the area stays empty. shape_by_flags and aim_at_unit dereference entry_
        // unchecked, so they must be reached only through here.
        entry_ = range_offsets(query_, user_.width());
        if (!entry_) {
            return;
        }
        result_.undirected = entry_->has_offsets() && !entry_->directional();
        skill_kind_ = range_list_kind(user_, request_.skill);
        // The flag changes only the list the offsets are taken from. skill_kind_ keeps the skill's
        // own kind, which shape_by_flags tests below.
        const std::int32_t kind = query_.flag ? range_list::all : skill_kind_;
        const cell_list_t offsets = sorted_direction_offsets(entry_, kind, request_.direction);
        result_.cells = place_range_cells(offsets, entry_, floor_, user_, true);
        shape_by_flags();
    }

    // The flags exclude one another in this order: connected, beam, far_anchor. A range with
    // several of them set gets only the first treatment, and the check for solid obstacles applies
    // to ranges with none.
    void shape_by_flags() {
        cell_list_t& cells = result_.cells;
        const std::uint32_t flags = entry_->flags;
        const math::vec2_t centre = cell_rect_center(user_.rect);
        if ((flags & range_flag::connected) != 0) {
            aim_at_unit();
        } else if ((flags & range_flag::beam) != 0) {
            if (cells.empty()) {
                return;
            }
            result_.beam = true;
            // The cut below needs this order: everything from the first closed cell on is dropped
            // and the last survivor becomes the whole area. If the third cell is closed, the first
            // two survive and the second is kept. If the first is closed, the area is empty and
            // the anchor does not move.
            sort_by_distance(cells, centre);
            const auto closed = std::ranges::find_if(cells, [&](cell_t cell) { return !floor_.is_open(cell); });
            cells.erase(closed, cells.end());
            if (!cells.empty()) {
                cells = {cells.back()};
                result_.anchor = cell_rect(cells.front());
                result_.anchor_fixed = true;
            }
        } else if ((flags & range_flag::far_anchor) != 0) {
            // Only the anchor moves to the farthest cell; the area keeps its cells. An empty area
            // yields no cell and leaves the anchor on the user.
            if (const std::optional<cell_t> far = extreme_cell(cells, centre, true)) {
                result_.anchor = cell_rect(*far);
                result_.anchor_fixed = true;
            }
        } else if (((user_.side_b() & 1) != 0 || (user_.side_a() & 2) != 0) && skill_kind_ == range_list::straight &&
                   !scene_.flagged_foe_alive()) {
            // Thins the area of straight skills for users with either side bit set, and only while
            // no flagged foe is alive.
            std::erase_if(cells, [&](cell_t cell) { return line_blocked_by_solid(floor_, user_.top_left(), cell); });
        }
    }

    // Moves the anchor to the nearest unit found in the area, or to the farthest cell when there
    // is none; the cells themselves are not changed. aimed is set even for an empty area, and
    // later makes choose_anchor_cell prefer far cells and lets a lone unit be hit at the anchor.
    void aim_at_unit() {
        result_.aimed = true;
        const cell_list_t& cells = result_.cells;
        if (cells.empty()) {
            return;
        }
        result_.anchor_fixed = request_.always_hit;
        const math::vec2_t centre = cell_rect_center(user_.rect);
        const bool force = (entry_->flags & range_flag::option_flag1) != 0;
        const cell_list_t searchable = sorted_copy(cells);
        std::vector<const body_t*> units = units_in_area(scene_, context_, searchable, force);
        // The first list only tells whether there is a unit at all; the search is repeated once
        // the hold is taken. The hold sits in a member, so it also covers the hit stage and ends
        // with the builder.
        if (!units.empty()) {
            treatment_hold_ = scene_.hold_like_others();
            units = units_in_area(scene_, context_, searchable, force);
        }
        if (units.empty()) {
            // The optional holds a cell here because an empty area has already returned.
            result_.anchor = cell_rect(*extreme_cell(cells, centre, true));
            return;
        }
        const body_t* kept = nullptr;
        double kept_distance = 0;
        for (const body_t* unit : units) {
            const math::vec2_t at = cell_rect_center(unit->rect);
            const double dx = static_cast<double>(at.x) - centre.x;
            const double dy = static_cast<double>(at.y) - centre.y;
            const double d = dx * dx + dy * dy;
            // The strict comparison keeps the earlier unit when two are equally near.
            if (!kept || d < kept_distance) {
                kept = unit;
                kept_distance = d;
            }
        }
        result_.anchor = kept->rect;
        // A forced search can return a unit that target_in_area does not accept. The anchor is
        // then fixed on that unit's whole rectangle, and no single cell of it is chosen.
        if (force && !request_.indiscriminate &&
            !target_in_area(scene_, user_, *kept, skill_target_mode(*request_.skill), request_.line_check,
                            searchable)) {
            result_.anchor_fixed = true;
            return;
        }
        std::optional<cell_t> chosen;
        // A user one cell wide walks from its own cell in the requested direction until it enters
        // the unit. From (3, 3) with step (1, 0), a unit that starts at x 6 on that row is met on
        // the fourth test, at (6, 3).
        if (user_.width() == 1) {
            cell_t at = user_.top_left();
            const cell_t step = direction_step(request_.direction);
            for (std::int32_t i = 0; i < walk_limit; ++i) {
                if (kept->rect.contains(at)) {
                    chosen = at;
                    break;
                }
                const std::optional<cell_t> next = moved(at, step);
                if (!next) {
                    break;
                }
                at = *next;
            }
        }
        // Wider users, and walks that miss the unit, take the cell of its rectangle nearest to the
        // user's centre.
        if (!chosen) {
            chosen = extreme_cell(rect_cells(kept->rect), centre, false);
        }
        if (chosen) {
            result_.anchor = cell_rect(*chosen);
            // Fixing the anchor stops choose_anchor_cell from picking another cell later. For
            // other selectors anchor_fixed keeps the always_hit value set above.
            if (selector_.id == area_id::single) {
                result_.anchor_fixed = true;
            }
        }
    }

    // The hit stage.

    void hit_stage() {
        if (scene_.has_passive(user_, passive::selector_change)) {
            for (const passive_words_t& record : scene_.passive_records(user_, passive::selector_change)) {
                // Word 0 is the skill, word 1 the new selector id, and word 2 picks the list kind
                // for shapes: 0 means straight, other values mean all. The first match wins, and
                // the selector's seed is kept.
                if (record[0] == request_.skill->id) {
                    selector_.id = record[1];
                    shape_kind_ = record[2] == 0 ? range_list::straight : range_list::all;
                    break;
                }
            }
        }
        switch (selector_.id) {
        case area_id::all_open:
        case area_id::object_centre: whole_area(); break;
        case area_id::around_companions: around_companions(); break;
        case area_id::random_cell:
        case area_id::random_unit_cell: random_cell(); break;
        default: general(); break;
        }
    }

    // Expects sorted cells, as units_in_area is given throughout this class, and reduces the units
    // found to the id and unit pairs that hits carry.
    std::vector<area_unit_t> struck(std::span<const cell_t> sorted_cells, bool force) const {
        std::vector<area_unit_t> units;
        for (const body_t* unit : units_in_area(scene_, context_, sorted_cells, force)) {
            units.push_back({unit->id, unit->unit});
        }
        return units;
    }

    // Makes one hit of the whole area, and adds it even when no cell or unit is left.
    void whole_area() {
        cell_list_t& cells = result_.cells;
        // Drops the cells that the user's own range in the requested direction does not meet.
        if (request_.own_reach_only && request_.line_check) {
            const cell_list_t reach = sorted_copy(unit_range_cells_in_direction(user_, floor_, request_.direction));
            std::erase_if(cells, [&](cell_t cell) {
                return !rect_meets_cells(floor_, user_, cell_rect(cell), request_.line_check, reach);
            });
        }
        if (selector_.id == area_id::object_centre) {
            const info::skillinf_t& skill = *request_.skill;
            // The bit selects the record source, and with it the key expected in word 0: 0 for the
            // skill's table, the skill id for the user's passive.
            if ((skill.flags.bytes[byte_78] & 0x04) != 0) {
                for (const passive_words_t& record : scene_.passive_table_records(skill.id)) {
                    keep_cells_with_object(record, 0);
                }
            } else {
                for (const passive_words_t& record : scene_.passive_records(user_, passive::keep_object_cells)) {
                    keep_cells_with_object(record, skill.id);
                }
            }
        }
        result_.hits.push_back({result_.anchor, cells, struck(sorted_copy(cells), false)});
    }

    // Keeps only cells that hold the object named in word 1; a record with another key, or with
    // word 2 not 1, changes nothing. Records are applied one after another, so two that count and
    // name different objects leave only cells holding both.
    void keep_cells_with_object(const passive_words_t& record, std::int32_t key) {
        if (record[0] != key || record[2] != 1) {
            return;
        }
        const std::vector<floor_object_view_t> objects = scene_.floor_objects();
        std::erase_if(result_.cells, [&](cell_t cell) {
            return std::ranges::none_of(objects, [&](const floor_object_view_t& object) {
                return object.cell == cell && object.record_id == record[1];
            });
        });
    }

    // Cuts the area to cells where companions stand, then widens each to the 3 by 3 block around
    // it: (4, 4) becomes (3, 3) to (5, 5). The widened list replaces the area's cells and forms a
    // single hit.
    void around_companions() {
        cell_list_t& cells = result_.cells;
        const cell_list_t companions = sorted_copy(scene_.companion_cells());
        std::erase_if(cells, [&](cell_t cell) { return !sorted_contains(companions, cell); });
        cell_list_t around;
        around.reserve(cells.size() * 9);
        for (const cell_t cell : cells) {
            for (std::int32_t dy = -1; dy <= 1; ++dy) {
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    if (const std::optional<cell_t> near = moved(cell, {dx, dy})) {
                        around.push_back(*near);
                    }
                }
            }
        }
        sort_cells(around);
        cells = std::move(around);
        std::vector<area_unit_t> units;
        // With this target bit set, units whose side_a has bit 1 are left out of the hit, though
        // their cells remain in it.
        const bool spares_player = (request_.skill->targets & 0x02) != 0;
        for (const body_t* unit : units_in_area(scene_, context_, cells, true)) {
            if (!(spares_player && (unit->side_a() & 1) != 0)) {
                units.push_back({unit->id, unit->unit});
            }
        }
        result_.hits.push_back({result_.anchor, cells, std::move(units)});
    }

    void random_cell() {
        cell_list_t& cells = result_.cells;
        // Sorting comes first because sorted_contains needs it and because the draw below is an
        // index, so the order decides which cell a seed gives.
        sort_cells(cells);
        if (selector_.id == area_id::random_unit_cell && cells.size() > 1) {
            const std::vector<const body_t*> units = units_in_area(scene_, context_, cells, false);
            const auto cells_of = [&](bool free_only) {
                cell_list_t found;
                for (const body_t* unit : units) {
                    if (free_only && unit->record_fixed) {
                        continue;
                    }
                    // Each covered cell inside the area is a candidate of its own, so a unit
                    // covering four of them adds four.
                    for (const cell_t cell : rect_cells(unit->rect)) {
                        if (sorted_contains(cells, cell)) {
                            found.push_back(cell);
                        }
                    }
                }
                return found;
            };
            // Units without record_fixed are preferred. The others count only when those give no
            // cell, and if no unit stands in the area its cells all remain candidates.
            cell_list_t found = cells_of(true);
            if (found.empty()) {
                found = cells_of(false);
            }
            if (!found.empty()) {
                sort_cells(found);
                cells = std::move(found);
            }
        }
        if (cells.size() > 1) {
            // The engine is seeded from the selector, so the same seed and the same sorted cells
            // give the same pick. Changing the four discarded draws would change the result for a
            // given seed.
            Xorshift::xorshift_t<64> engine(selector_.seed);
            engine.discard(4);
            const std::uint32_t i = random_below(engine, static_cast<std::uint32_t>(cells.size()));
            cells = {cells[i]};
        }
        if (!cells.empty()) {
            result_.anchor = cell_rect(cells.front());
        }
        result_.hits.push_back({result_.anchor, cells, struck(cells, false)});
    }

    void general() {
        // Must run before the choices below, since the presence of extras decides between plain
        // unit hits and shaped hits.
        gather_user_extras();
        if (request_.always_hit && request_.indiscriminate && scene_.has_passive(user_, passive::confused_layout) &&
            !result_.aimed && !result_.beam) {
            confused_layout();
            return;
        }
        if (selector_.id == area_id::single) {
            // Units are collected from the whole area first, then reduced to those overlapping the
            // one chosen anchor.
            std::vector<const body_t*> units = units_in_area(scene_, context_, sorted_copy(result_.cells), false);
            result_.anchor = choose_anchor_cell();
            std::erase_if(units, [&](const body_t* unit) { return !rect_overlaps(unit->rect, result_.anchor); });
            hits_for_units(units);
            return;
        }
        // Without a shape or extras to lay, each unit is hit on its own rectangle, apart from the
        // cases hits_for_units joins or narrows.
        if ((selector_.id == area_id::none || selector_.id == area_id::units) && extras_.empty()) {
            hits_for_units(units_in_area(scene_, context_, sorted_copy(result_.cells), false));
            return;
        }
        shaped_hits();
    }

    // Finds extra cells that the user's equipment adds to an attack. Words 0 to 2 of a record are
    // signs compared with the worn items, and word 3 is the range id of the extra shape. The first
    // matching record with a nonempty shape wins; later ones are not added to it.
    void gather_user_extras() {
        const info::skillinf_t& skill = *request_.skill;
        const bool attack = (skill.flags.bytes[byte_84] & 0x80) != 0 || (skill.flags.bytes[byte_80] & 0x40) != 0;
        if ((user_.side_a() & 1) == 0 || !attack || selector_.id == area_id::single ||
            !scene_.has_passive(user_, passive::user_extras)) {
            return;
        }
        const data::worn_ids_t worn = scene_.equipment(user_);
        for (const passive_words_t& record : scene_.passive_records(user_, passive::user_extras)) {
            if (!data::signs_match({record[0], record[1], record[2]}, worn)) {
                continue;
            }
            cell_list_t shape = range_id_offsets(record[3], range_list::all, request_.direction);
            if (!shape.empty()) {
                extras_ = std::move(shape);
                return;
            }
        }
    }

    /// The shape laid at a centre, with the user's extras and the linked unit's cell, sorted.
    cell_list_t shape_at(cell_t centre, const cell_list_t& shape) const {
        cell_list_t cells;
        cells.reserve(shape.size() + extras_.size() + 1);
        for (const cell_t offset : shape) {
            if (const std::optional<cell_t> cell = moved(centre, offset)) {
                cells.push_back(*cell);
            }
        }
        // Extras are measured from the user, not from the centre. For a user at (5, 5), the offset
        // (0, 1) adds (5, 6) to the hit whichever centre is being laid.
        add_extras(cells);
        if (user_.linked_cell) {
            cells.push_back(*user_.linked_cell);
        }
        sort_cells(cells);
        return cells;
    }

    void add_extras(cell_list_t& cells) const {
        for (const cell_t offset : extras_) {
            if (const std::optional<cell_t> cell = moved(user_.top_left(), offset)) {
                cells.push_back(*cell);
            }
        }
    }

    // Makes hits for separate centres instead of choosing one anchor. It is entered only with
    // always_hit set, so if it leaves no hit, run() adds one on the anchor.
    void confused_layout() {
        const math::vec2_t centre = cell_rect_center(user_.rect);
        cell_list_t centres = result_.cells;
        const bool faces = query_.id != area_id::all_open && query_.id != area_id::open_not_user &&
                           query_.id != area_id::companions && query_.id != area_id::around_companions &&
                           query_.id != area_id::party && query_.id != area_id::living_companions;
        // Keeps the cells lying in the direction the user faces, measured from its centre. If none
        // does, all centres stay.
        if (faces) {
            cell_list_t ahead;
            for (const cell_t cell : centres) {
                const math::vec2_t offset{static_cast<float>(static_cast<double>(cell.x) - centre.x),
                                          static_cast<float>(static_cast<double>(cell.y) - centre.y)};
                if (direction_of(offset) == user_.dir) {
                    ahead.push_back(cell);
                }
            }
            if (!ahead.empty()) {
                centres = std::move(ahead);
            }
        }
        if (selector_.id == area_id::none || selector_.id == area_id::units || selector_.id == area_id::single) {
            const std::vector<const body_t*> units = units_in_area(scene_, context_, sorted_copy(result_.cells), false);
            for (const cell_t cell : centres) {
                // The search runs once per centre, so a unit covering two centres receives two
                // hits.
                const auto holder =
                    std::ranges::find_if(units, [cell](const body_t* unit) { return unit->rect.contains(cell); });
                if (holder != units.end()) {
                    result_.hits.push_back(
                        {(*holder)->rect, rect_cells((*holder)->rect), {{(*holder)->id, (*holder)->unit}}});
                }
            }
            return;
        }
        const cell_list_t shape = range_id_offsets(selector_.id, shape_kind_, request_.direction);
        if (shape.empty()) {
            return;
        }
        for (const cell_t cell : centres) {
            cell_list_t cells = shape_at(cell, shape);
            std::vector<area_unit_t> units = struck(cells, false);
            // Unlike hit_at_centre, this adds the hit even when the shape strikes no unit.
            result_.hits.push_back({cell_rect(cell), std::move(cells), std::move(units)});
        }
    }

    void shaped_hits() {
        // none gets here only when there are extras; its shape is then looked up under the units
        // id.
        const std::int32_t id = selector_.id == area_id::none ? area_id::units : selector_.id;
        const cell_list_t shape = range_id_offsets(id, shape_kind_, request_.direction);
        if (shape.empty()) {
            if (request_.always_hit) {
                const cell_rect_t at = choose_anchor_cell();
                result_.hits.push_back({at, rect_cells(at), {}});
            }
            return;
        }
        // A fixed anchor limits the centres to its own cells; otherwise each cell of the area is
        // tried.
        const cell_list_t centres = result_.anchor_fixed ? rect_cells(result_.anchor) : result_.cells;
        result_.hits.reserve(centres.size());
        for (const cell_t centre : centres) {
            hit_at_centre(centre, shape);
        }
        // With always_hit, hit_at_centre rejects a centre only when its shape holds no unit, so
        // this fallback has no units to list. It lays the shape around the chosen anchor and adds
        // the extras, but not the linked cell.
        if (result_.hits.empty() && request_.always_hit) {
            const cell_rect_t at = choose_anchor_cell();
            cell_list_t cells;
            for (const cell_t cell : rect_cells(at)) {
                for (const cell_t offset : shape) {
                    if (const std::optional<cell_t> placed = moved(cell, offset)) {
                        cells.push_back(*placed);
                    }
                }
            }
            add_extras(cells);
            sort_cells(cells);
            result_.hits.push_back({at, std::move(cells), {}});
        }
    }

    void hit_at_centre(cell_t centre, const cell_list_t& shape) {
        cell_list_t cells = shape_at(centre, shape);
        const std::vector<const body_t*> units = units_in_area(scene_, context_, cells, false);
        if (units.empty()) {
            return;
        }
        // Unless always_hit is set or the query is for units, some unit must stand on the centre
        // itself. With a unit only on (5, 4), a shape centred on (4, 4) that reaches it makes no
        // hit, while the same shape centred on (5, 4) does.
        if (!request_.always_hit && query_.id != area_id::units &&
            std::ranges::none_of(units, [centre](const body_t* unit) { return unit->rect.contains(centre); })) {
            return;
        }
        std::vector<area_unit_t> struck_units;
        for (const body_t* unit : units) {
            struck_units.push_back({unit->id, unit->unit});
        }
        result_.hits.push_back({cell_rect(centre), std::move(cells), std::move(struck_units)});
    }

    /// The first unit whose partner lives, in list order, with the first unit of only the plain link whose
    /// rectangle holds its top-left cell.
    static std::optional<std::pair<const body_t*, const body_t*>> next_pair(const std::vector<const body_t*>& units) {
        for (const body_t* a : units) {
            if (a->link_state != 1) {
                continue;
            }
            const auto b = std::ranges::find_if(units, [a](const body_t* other) {
                return other != a && other->link_state == -1 && other->rect.contains(a->top_left());
            });
            if (b != units.end()) {
                return std::pair{a, *b};
            }
        }
        return std::nullopt;
    }

    // Takes the list by value because pairing removes units from it.
    void hits_for_units(std::vector<const body_t*> units) {
        if (units.empty()) {
            if (request_.always_hit) {
                const cell_rect_t at = choose_anchor_cell();
                result_.hits.push_back({at, rect_cells(at), {}});
            }
            return;
        }
        if (units.size() == 1) {
            const body_t& unit = *units.front();
            // A lone unit that the aimed or beam anchor touches is hit at the anchor, which may be
            // one cell of a larger unit. With several units, rectangles are used instead.
            const bool on_anchor = (result_.aimed || result_.beam) && rect_overlaps(result_.anchor, unit.rect);
            const cell_rect_t at = on_anchor ? result_.anchor : unit.rect;
            result_.hits.push_back({at, rect_cells(at), {{unit.id, unit.unit}}});
            return;
        }
        // A unit whose partner lives, standing inside a unit with only the plain link, is struck with it as one.
        while (const auto pair = next_pair(units)) {
            // The pair holds its own copies of the pointers, so both units can be erased from the
            // list. Each pass removes two, which ends the loop, and the joined hit takes the
            // rectangle of the second unit.
            const auto [first, second] = *pair;
            result_.hits.push_back(
                {second->rect, rect_cells(second->rect), {{first->id, first->unit}, {second->id, second->unit}}});
            std::erase(units, first);
            std::erase(units, second);
        }
        for (const body_t* unit : units) {
            result_.hits.push_back({unit->rect, rect_cells(unit->rect), {{unit->id, unit->unit}}});
        }
    }

    // Returns a fixed anchor as it stands. Otherwise it takes the nearest cell to the user, or the
    // farthest for aimed and beam areas, and draws a random number only to settle a tie.
    cell_rect_t choose_anchor_cell() const {
        if (result_.anchor_fixed) {
            return result_.anchor;
        }
        const cell_list_t& cells = result_.cells;
        if (cells.size() == 1) {
            return cell_rect(cells.front());
        }
        const math::vec2_t centre = cell_rect_center(user_.rect);
        const bool farthest = result_.aimed || result_.beam;
        cell_list_t best;
        double best_distance = 0;
        for (const cell_t cell : cells) {
            const double d = squared_distance(cell, centre);
            if (best.empty() || (farthest ? d > best_distance : d < best_distance)) {
                best = {cell};
                best_distance = d;
            } else if (d == best_distance) {
                best.push_back(cell);
            }
        }
        // An empty area falls back to the current anchor; without this the remainder below would
        // divide by zero.
        if (best.empty()) {
            return result_.anchor;
        }
        if (best.size() == 1) {
            return cell_rect(best.front());
        }
        return cell_rect(best[xorshift128_next() % best.size()]);
    }

    battle_scene_t& scene_;
    const area_use_t& request_;
    const body_t& user_;
    const floor_grid_t& floor_;
    area_context_t context_;
    area_selector_t selector_;
    range_query_t query_;
    // Null unless range_area found an entry.
    const rangeinf_t* entry_ = nullptr;
    std::int32_t skill_kind_ = range_list::all;
    std::int32_t shape_kind_ = range_list::all;
    // Offsets from the user's top-left cell; empty when no record applies.
    cell_list_t extras_;
    std::shared_ptr<const void> treatment_hold_;
    area_result_t result_;
};

} // namespace

// The ids that hit_stage narrows by a seeded draw or by floor objects are reported as all_open;
// others pass through unchanged.
std::int32_t area_selector_t::outside_resolution(std::int32_t id) {
    return id == area_id::random_cell || id == area_id::random_unit_cell || id == area_id::object_centre
               ? area_id::all_open
               : id;
}

// Without a skill or a user there are no cells and no hits, even with always_hit. If the user is
// known, the anchor is still its rectangle.
area_result_t collect_area(battle_scene_t& scene, const area_use_t& request) {
    if (!request.skill || !request.user) {
        area_result_t empty;
        if (request.user) {
            empty.anchor = request.user->rect;
        }
        return empty;
    }
    return area_builder_t(scene, request).run();
}

} // namespace velmora::battle::logic
