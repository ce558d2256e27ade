#include "battle/ai/area_units.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/valet_formation.h"
#include "battle/resolve/area.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/unit_scene.h"
#include "battle/system/io.h"
#include "battle/system/io_floor.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/orderings.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/hud/arrow.h"
#include "interface/hud/cockpit.h"
#include "interface/interface.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::battle {
namespace {

using namespace io_detail;

constexpr gfx::color_t area_colour = 0xffff8000;
constexpr gfx::color_t hit_colour = 0xffffff00;
constexpr std::int32_t throw_like_kind = 1;
/// The kind of the companions' gathering, whose planned cells a preview shows too.
constexpr std::int32_t gathering_kind = 55;
/// The sub kind of a material whose own skill looks again at its skill's selector.
constexpr std::int32_t reaiming_sub_kind = 0x21000061;
/// Where a unit waits while a preview must not see it: far off every floor.
constexpr std::int32_t away = 327670;

/// The player's reach outside a room, or with an unlimited allowance; none inside a room.
struct reach_t {
    bool limited = false;
    std::int32_t margin = 0;
};

reach_t player_reach(const floor_t& floor) {
    const auto& stratum = floor.system().floor();
    const std::int32_t room = stratum ? stratum->floor_cell_index(floor.player->position()) : -1;
    const unit::turn_allowance_t allowance = floor.player->turn_allowance();
    if (room != -1 && !allowance.unlimited) {
        return {};
    }
    return {true, allowance.count};
}

bool within(const floor_t& floor, const reach_t& reach, const std::shared_ptr<unit::unit_t>& unit) {
    return !reach.limited || logic::unit_rect_in_reach(floor.player->rect, logic::body_of(unit), reach.margin, false);
}

/// Units that the preview must not see stand far away while it is made, and come back when this goes.
class moved_away_t {
public:
    moved_away_t() = default;
    moved_away_t(const moved_away_t&) = delete;
    moved_away_t& operator=(const moved_away_t&) = delete;
    ~moved_away_t() {
        for (const auto& [unit, cell] : moved_) {
            unit->rect = {cell.x, cell.y, cell.x + unit->size, cell.y + unit->size};
        }
    }

    void move(const std::shared_ptr<unit::unit_t>& unit) {
        moved_.emplace_back(unit, unit->position());
        unit->rect = {away, away, away + unit->size, away + unit->size};
    }

private:
    std::vector<std::pair<std::shared_ptr<unit::unit_t>, math::point_t>> moved_;
};

/// A skill that hides the units out of the player's reach: the strict form hides only those of the other side, the
/// walk-line form every unit but the player.
void hide_out_of_reach(const floor_t& floor, const info::skillinf_t& skill, const reach_t& reach, moved_away_t& moved) {
    const bool strict = skill.has(info::skill_flag_t::places_companions);
    const bool walk = skill.has(info::skill_flag_t::previews_walk_line);
    if ((!strict && !walk) || !reach.limited) {
        return;
    }
    for (const auto& [id, object] : floor.system().units()) {
        const auto unit = std::dynamic_pointer_cast<unit::unit_t>(object);
        if (!unit) {
            continue;
        }
        const bool spared = strict ? (unit->type & 0xffu) != 0 : (unit->type & unit::type_bit::player) != 0;
        if (!spared && !within(floor, reach, unit)) {
            moved.move(unit);
        }
    }
}

void sort_unique(logic::cell_list_t& cells) {
    std::ranges::sort(cells,
                      [](math::point_t a, math::point_t b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

/// The cell of the list nearest to the player's, the earlier one of equals.
std::optional<math::point_t> nearest_cell(const logic::cell_list_t& cells, math::point_t from) {
    std::optional<math::point_t> best;
    for (const math::point_t cell : cells) {
        if (!best || unit::cell_distance_less(from, cell, *best)) {
            best = cell;
        }
    }
    return best;
}

void add_rect_cells(logic::cell_list_t& cells, const unit::cell_rect_t& rect) {
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            cells.push_back({x, y});
        }
    }
}

/// An area over the whole open floor that picks among units previews the cells of the units it may pick.
bool covers_units(const info::skillinf_t& skill) {
    using namespace logic::area_id;
    const bool open = skill.range_id == all_open || skill.range_id == open_not_user;
    const std::int32_t picks = skill.selector_id;
    return open && (picks == random_cell || picks == random_unit_cell || picks == object_centre || picks == all_open);
}

logic::cell_list_t unit_cells(const logic::area_result_t& area) {
    logic::cell_list_t cells;
    for (const logic::area_hit_t& group : area.hits) {
        for (const logic::area_unit_t& unit : group.units) {
            if (unit.unit) {
                add_rect_cells(cells, unit.unit->rect);
            }
        }
    }
    return cells;
}

/// An item whose own skill previews the area of its skill's selector once more, in place of the first one.
bool reaims_by_selector(const info::skillinf_t* item_skill) {
    const info::unitinf_t* item = item_skill ? info::find_unitinf(item_skill->id) : nullptr;
    return item && item->kind == info::unit_kind_t::material && item->item.sub_kind == reaiming_sub_kind;
}

/// Selectors that lay out no area of their own for the second look.
bool lays_out_area(std::int32_t selector) {
    using namespace logic::area_id;
    return selector != none && selector != all_open && selector != units && selector != open_not_user &&
           selector != random_cell && selector != random_unit_cell && selector != object_centre;
}

/// The one group of the area that has cells; null when none or several have.
const logic::area_hit_t* only_group_with_cells(const logic::area_result_t& area) {
    const logic::area_hit_t* only = nullptr;
    for (const logic::area_hit_t& group : area.hits) {
        if (!group.cells.empty()) {
            if (only) {
                return nullptr;
            }
            only = &group;
        }
    }
    return only;
}

/// The cells where a gathering would put the companions. Planning remembers a formation on the dungeon's record the
/// first time; a preview must leave that as it was.
logic::cell_list_t gathering_cells(const floor_t& floor, const info::skillinf_t& skill) {
    const data::placement_map_t formation = data::dungeon_data().formation;
    const bool changed = data::dungeon_data().formation_changed;
    logic::valet_plan_t plan;
    static_cast<void>(logic::plan_valet_positions(skill, *floor.player, plan));
    if (data::dungeon_data().formation != formation || data::dungeon_data().formation_changed != changed) {
        data::dungeon_data_t& dungeon = data::edit_dungeon_data();
        dungeon.formation = formation;
        dungeon.formation_changed = changed;
    }
    logic::cell_list_t cells;
    for (const auto& [unit, place] : plan) {
        cells.push_back(place.cell);
    }
    return cells;
}

/// The marks of a preview: the cells reached, the cells hit and the units hit.
camp::aim_t compute_preview(const floor_t& floor, const info::skillinf_t& skill, const info::skillinf_t* item_skill,
                            bool refine, const reach_t& reach) {
    const auto& stratum = floor.system().floor();
    const auto& scene_of = ai::skill_use_hooks().scene;
    const auto scene = scene_of ? scene_of(*floor.player) : nullptr;
    if (!stratum) {
        return {};
    }
    const logic::body_t* user = nullptr;
    if (scene) {
        const auto bodies = scene->units();
        const auto body = std::ranges::find(bodies, floor.player->id(), &logic::body_t::id);
        user = body != bodies.end() ? &*body : nullptr;
    }
    // Attacks and other skills alike: the random and object selectors read as the whole open floor.
    logic::area_result_t area;
    if (user) {
        area = ai::collect_area_units(*scene, skill, *user, floor.player->dir);
    }
    logic::cell_list_t extra = area.cells;
    if (covers_units(skill)) {
        extra = unit_cells(area);
        sort_unique(extra);
    }

    logic::cell_list_t reached;
    logic::cell_list_t hit;
    logic::cell_list_t marked;
    const math::point_t from = floor.player->position();
    if (!skill.has(info::skill_flag_t::previews_walk_line)) {
        // Refined, the group's cells are the area and the hit one cell; plain, they are all hit.
        logic::cell_list_t& listed = refine ? reached : hit;
        // Only an area that strikes one group shows that group's cells and marks its units; with several, the
        // preview shows the area's own cells alone.
        if (const logic::area_hit_t* only = only_group_with_cells(area)) {
            std::optional<math::point_t> chosen;
            if (refine && !only->units.empty()) {
                logic::cell_list_t cells = only->cells;
                sort_unique(cells);
                logic::cell_list_t candidates;
                for (const logic::area_unit_t& unit : only->units) {
                    if (!unit.unit || !within(floor, reach, unit.unit)) {
                        continue;
                    }
                    for (std::int32_t y = unit.unit->rect.top; y < unit.unit->rect.bottom; ++y) {
                        for (std::int32_t x = unit.unit->rect.left; x < unit.unit->rect.right; ++x) {
                            if (std::ranges::binary_search(cells, math::point_t{x, y},
                                                           [](math::point_t a, math::point_t b) {
                                                               return std::pair(a.y, a.x) < std::pair(b.y, b.x);
                                                           })) {
                                candidates.push_back({x, y});
                            }
                        }
                    }
                }
                chosen = nearest_cell(candidates, from);
            }
            listed.insert(listed.end(), only->cells.begin(), only->cells.end());
            // Walls show no marks.
            std::erase_if(listed, [&](math::point_t cell) { return stratum->cell(cell).ground == 0; });
            std::vector<logic::area_unit_t> units = only->units;
            if (!units.empty()) {
                if (chosen) {
                    hit.push_back(*chosen);
                }
                if (reaims_by_selector(item_skill) && user) {
                    const std::int32_t selector = logic::area_selector_t::outside_resolution(skill.selector_id);
                    if (lays_out_area(selector)) {
                        const logic::area_result_t again =
                            logic::collect_area(*scene, {.skill = &skill,
                                                         .line_check = skill.has(info::skill_flag_t::line_check),
                                                         .user = user,
                                                         .direction = floor.player->dir,
                                                         .always_hit = true,
                                                         .own_reach_only = true,
                                                         .selector = logic::area_selector_t::of(selector)});
                        // The second look's group stands in for the first, cells and units.
                        if (const logic::area_hit_t* other = only_group_with_cells(again)) {
                            listed = other->cells;
                            units = other->units;
                        }
                    }
                }
            }
            if (!skill.has(info::skill_flag_t::places_companions)) {
                for (const logic::area_unit_t& unit : units) {
                    const auto held_by = unit.unit ? unit.unit->held_by() : nullptr;
                    const bool free = !unit.unit || !unit.unit->is_held() || held_by != nullptr;
                    if (unit.unit && free && !floor.run->facade().is_actor_fading(unit.id) &&
                        within(floor, reach, unit.unit)) {
                        add_rect_cells(marked, unit.unit->rect);
                    }
                }
            }
        }
        listed.insert(listed.end(), extra.begin(), extra.end());
    } else if (!extra.empty()) {
        hit = std::move(extra);
    }
    sort_unique(reached);
    sort_unique(hit);
    sort_unique(marked);
    logic::cell_list_t shown = reached;
    shown.insert(shown.end(), hit.begin(), hit.end());
    sort_unique(shown);
    if (skill.kind == gathering_kind) {
        for (const math::point_t cell : gathering_cells(floor, skill)) {
            marked.push_back(cell);
            if (!std::ranges::binary_search(hit, cell, [](math::point_t a, math::point_t b) {
                    return std::pair(a.y, a.x) < std::pair(b.y, b.x);
                })) {
                shown.push_back(cell);
            }
        }
        sort_unique(marked);
        sort_unique(shown);
    }
    const logic::cell_list_t& tested = shown.empty() ? hit : shown;
    const bool below = std::ranges::any_of(tested, [&](math::point_t cell) { return cell.y > from.y + 1; });

    auto marks = std::make_shared<std::array<std::shared_ptr<void>, 4>>();
    stratum::overlays_t& overlays = stratum->overlays();
    (*marks)[0] = overlays.grid_lines();
    (*marks)[1] = overlays.cell_outlines(shown, area_colour);
    (*marks)[2] = overlays.cell_outlines(hit, hit_colour);
    (*marks)[3] = overlays.cell_boxes(marked);
    return {std::move(marks), below};
}

/// The arc of a throw-like skill from the player in its facing.
std::shared_ptr<Interface::arrow_t> throw_arrow(const floor_t& floor, const info::skillinf_t& skill) {
    const auto& cockpit = scene_hooks().cockpit;
    Interface::cockpit_t* const hud = cockpit ? cockpit(floor.system()) : nullptr;
    const auto camera = hud ? hud->host().stage_camera() : std::nullopt;
    if (!camera) {
        return nullptr;
    }
    const std::int32_t direction = floor.player->dir;
    const math::point_t step = unit::direction_offset(direction);
    const double spread = std::abs(static_cast<double>(skill.scale));
    const bool narrow = spread < 1.0;
    double d = static_cast<double>(skill.params[0]) - (narrow ? 0.9 : 0.15);
    switch (direction) {
    case 0: d = narrow ? std::min(d, 4.0) : d * 0.8; break;
    case 1:
    case 7: d = narrow ? std::min(d, 4.0) : d; break;
    case 3:
    case 5: d = narrow ? std::min(d, 3.75) : d; break;
    case 4: d = narrow ? std::min(d, 3.75) : d * 1.2; break;
    default: break;
    }
    const auto& size = floor_grid_size();
    const auto clamp_x = [&](double x) { return std::clamp(x, 0.0, static_cast<double>(size.width)); };
    const auto clamp_y = [&](double y) { return std::clamp(y, 0.0, static_cast<double>(size.height)); };
    const math::point_t from = floor.player->position();
    const math::vec2_t near{static_cast<float>(clamp_x(from.x + step.x * 0.35)),
                            static_cast<float>(clamp_y(from.y + step.y * 0.35))};
    const math::vec2_t far{static_cast<float>(clamp_x(from.x + step.x * d)),
                           static_cast<float>(clamp_y(from.y + step.y * d))};
    const float height = static_cast<float>((narrow ? 0.75 : 1.5) * 5.0);
    return Interface::make_arrow(floor.system(), grid_point_to_world(near), grid_point_to_world(far), height, *camera);
}

} // namespace

io_t::aim_t io_t::aim(const skill_t* skill) {
    const floor_t floor = floor_of(run_);
    if (!skill || !floor.player) {
        return {};
    }
    const reach_t reach = player_reach(floor);
    moved_away_t moved;
    hide_out_of_reach(floor, *skill, reach, moved);
    return compute_preview(floor, *skill, nullptr, false, reach);
}

io_t::aim_t io_t::aim_with(const skill_t* skill, const skill_t* item_skill) {
    const floor_t floor = floor_of(run_);
    if (!skill || !floor.player) {
        return {};
    }
    const reach_t reach = player_reach(floor);
    aim_t answer;
    {
        moved_away_t moved;
        hide_out_of_reach(floor, *skill, reach, moved);
        answer = compute_preview(floor, *skill, item_skill, true, reach);
    }
    if (skill->kind != throw_like_kind) {
        return answer;
    }
    if (auto arrow = throw_arrow(floor, *skill)) {
        // Dropping the answer takes the arrow away with the marks.
        answer.marks = std::make_shared<std::pair<handle_t, handle_t>>(std::move(answer.marks), std::move(arrow));
    }
    const std::int32_t direction = floor.player->dir;
    answer.below = answer.below || direction == 3 || direction == 4 || direction == 5;
    return answer;
}

} // namespace velmora::battle
