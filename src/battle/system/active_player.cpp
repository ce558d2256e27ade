/*
 * Swaps the unit the user moves and turns the camera to that player or to the living bosses. A
 * camera look has two stages: a planning function reads the system and returns a list of steps,
 * then push_camera_steps turns them into presentation nodes. Planning already changes the system:
 * a long boss orbit sets camera_reset_pending, and the next look at the player clears it while
 * planning the way back, so a plan that is dropped loses that move. The light token links the
 * looks too: a light step creates it and the player's look releases it.
 */
#include "battle/system/active_player.h"

#include "battle/system/auto_save.h"
#include "battle/system/main.h"
#include "battle/system/player_setup.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "core/world/has_3d.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "interface/interface.h"
#include "process/process.h"
#include "scenario/state/process_names.h"
#include "settings/screen.h"

#include <cmath>

namespace velmora::battle {

namespace {

constexpr double design_ratio = 16.0 / 9.0;
/// The narrowest display whose field of view is widened the most, by half.
constexpr double narrowest_ratio = 3.1604938271604937;
// Reached at 9:16, where q in widened_fov equals narrowest_ratio, the square of 16/9.
constexpr double widest_factor = 1.5;
constexpr double degrees_per_quarter_power = 0.25;
/// The field's camera moves in this time unless told otherwise.
constexpr float default_camera_seconds = 1.0f;
constexpr float light_fade_seconds = 0.5f;
/// The square root of the largest finite float: a range beyond it would overflow when squared.
constexpr float longest_light_range = 1.8446743e19f;
constexpr float world_units_per_height = 5.0f;

bool given(float value) {
    return !std::isnan(value);
}

// While the system is boosted a move takes no time; otherwise a NaN time passes through and still
// means not given.
float seconds_now(const system_t& system, float seconds) {
    return system.boosted() ? 0.0f : seconds;
}

camera_step_t step_of(camera_step_t::kind_t kind) {
    camera_step_t step;
    step.kind = kind;
    return step;
}

camera_step_t orbit_step(camera_step_t::kind_t kind, std::array<float, 3> values, std::array<float, 3> seconds) {
    camera_step_t step = step_of(kind);
    step.values = values;
    step.seconds = seconds;
    return step;
}

float coordinate(std::int32_t cell) {
    return cell == undefined_coordinate ? not_given : static_cast<float>(cell);
}

/// The mean of the points, as a bounding sphere's centre is taken; none without points.
std::optional<math::vec2_t> centre_of(const std::vector<math::vec2_t>& points) {
    if (points.empty()) {
        return std::nullopt;
    }
    math::vec2_t sum{0, 0};
    for (const math::vec2_t& point : points) {
        sum.x += point.x;
        sum.y += point.y;
    }
    const auto n = static_cast<float>(points.size());
    return math::vec2_t{sum.x / n, sum.y / n};
}

// Gives four corner cells for each living boss. A large boss weighs no more than a small one,
// since each adds four points whatever its size, so the mean is that of the bosses' middles.
std::vector<math::vec2_t> living_boss_corners(const system_t& system) {
    std::vector<math::vec2_t> points;
    for (const auto& [id, object] : system.units()) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        if (unit == nullptr || (unit->type & unit::type_bit::boss) == 0 || !(unit->hp() >= 1.0)) {
            continue;
        }
        const math::rect_t& area = unit->area();
        const float left = coordinate(area.left);
        const float top = coordinate(area.top);
        // The area's right and bottom edges lie one past its last cell: an area from 4 to 6 covers
        // cells 4 and 5, so its right corner is 5. The unset test is shifted by one to match.
        const float right = area.right == undefined_coordinate + 1 ? not_given : static_cast<float>(area.right - 1);
        const float bottom = area.bottom == undefined_coordinate + 1 ? not_given : static_cast<float>(area.bottom - 1);
        points.push_back({left, top});
        points.push_back({left, bottom});
        points.push_back({right, top});
        points.push_back({right, bottom});
    }
    return points;
}

/// The field's own orbit, two angles and a distance: what a framing camera comes back to, and what a framing takes the
/// values it is not given from.
std::array<float, 3> field_orbit(system_t& system) {
    const field_camera_t& own = system.scene().loaded.camera;
    return {own.azimuth, own.elevation, own.distance};
}

float widened_fov(float fov, double display_ratio) {
    if (!(display_ratio < design_ratio)) {
        return fov;
    }
    // q says how much narrower the display is than the design, and s maps q from 1 to
    // narrowest_ratio onto 0 to 1 along a fourth root. On a 4:3 display q is 1.333, r 1.075, s
    // 0.224 and v 1.91, so the field of view grows by a factor of about 1.175.
    const double q = design_ratio / display_ratio;
    const double r = std::pow(q, degrees_per_quarter_power);
    const double s = (r - 1) / (std::pow(narrowest_ratio, degrees_per_quarter_power) - 1);
    const double v = 1 + (std::pow(widest_factor, 4) - 1) * s;
    return static_cast<float>(fov * std::pow(v, degrees_per_quarter_power));
}

} // namespace

bool can_change_player(const system_t& system) {
    const std::shared_ptr<main_t> run = system.run();
    return run == nullptr || run->is_idle();
}

bool switch_player(system_t& system, gameid::RACE_ID id, bool notify, bool force) {
    // A camp screen over the floor may hand the floor to another hero whatever the floor is doing.
    if (id == 0 || (!force && !can_change_player(system) && !FindProcess(::scenario::camp_process_name))) {
        return false;
    }
    const std::shared_ptr<unit::player_unit_t> old = system.player();
    if (old == nullptr) {
        // With nobody on the floor an undefined point stands for the cell; this way out makes no
        // automatic save.
        return set_player(system, id, undefined_point, -1, true).made;
    }
    const player_made_t made =
        make_player(system, id, old->position(), old->dir, notify ? player_entrance_t::wait : player_entrance_t::plain);
    if (made.player == nullptr) {
        return false;
    }
    // make_player may answer with a unit of the same id; removing that id would then take the new
    // player off the floor.
    if (old->id() != made.player->id()) {
        system.remove_unit(old->id());
    }
    auto_save(true);
    return true;
}

camera_look_t plan_look_player(system_t& system, float seconds) {
    camera_look_t look;
    float t = seconds_now(system, seconds);
    look.steps.push_back(step_of(camera_step_t::release_hold));
    if (system.light_token) {
        look.steps.push_back(step_of(camera_step_t::release_light));
    }
    look.steps.push_back(orbit_step(camera_step_t::lens, {not_given, not_given, not_given}, {t, t, t}));

    camera_step_t at = step_of(camera_step_t::look_at);
    at.seconds = {t, t, t};
    if (const auto player = system.player()) {
        at.point = grid_cell_world(player->area());
        at.unit = player->id();
        look.answer = true;
    }
    look.steps.push_back(at);

    if (system.camera_reset_pending) {
        system.camera_reset_pending = false;
        const std::array<float, 3> orbit = field_orbit(system);
        // A NaN time fails the comparison and so takes the orbit step, like a time above one
        // second.
        look.steps.push_back(orbit_step(t <= 1.0f ? camera_step_t::angles : camera_step_t::orbit, orbit, {t, t, t}));
    } else {
        // Without a pending reset an open time becomes 1.5 s here, while the lens and look-at
        // steps planned before keep their NaN.
        if (std::isnan(t)) {
            t = 1.5f * default_camera_seconds;
        }
        look.steps.push_back(orbit_step(camera_step_t::angles, {not_given, not_given, not_given}, {t, t, t}));
    }
    return look;
}

camera_look_t plan_look_boss(system_t& system, const boss_look_t& look, double display_ratio) {
    camera_look_t plan;
    plan.steps.push_back(step_of(camera_step_t::release_hold));
    const auto [own_yaw, own_pitch, own_distance] = field_orbit(system);

    if (given(look.light)) {
        camera_step_t lit = step_of(camera_step_t::light);
        gfx::light_t& lamp = lit.lamp;
        lamp.type = D3DLIGHT_POINT;
        lamp.diffuse = {look.light, look.light, look.light, 1.0f};
        lamp.position = {not_given, not_given, not_given};
        // The lamp's range is the square of the camera's distance: 10 gives 100. Without a
        // distance of its own the look borrows the field camera's.
        const float d = given(look.distance) ? look.distance : own_distance;
        lamp.range = std::min(d * d, longest_light_range);
        lamp.attenuation1 = 1.0f;
        plan.steps.push_back(lit);
    }

    camera_step_t at = step_of(camera_step_t::look_at_timed);
    // Around the player, x, y and z are world coordinates that replace the player's one by one, or
    // the origin's without a player. Around the bosses, x and z shift the centre on the grid and y
    // is a height in steps of five world units, so 2 gives 10.
    if (look.bosses == 0) {
        at.point = {0, 0, 0};
        if (const auto player = system.player()) {
            at.point = grid_cell_world(player->area());
            at.unit = player->id();
        }
        at.point.x = given(look.x) ? look.x : at.point.x;
        at.point.y = given(look.y) ? look.y : at.point.y;
        at.point.z = given(look.z) ? look.z : at.point.z;
    } else {
        std::optional<math::vec2_t> centre = centre_of(living_boss_corners(system));
        // The plan ends with its answer false, yet look_boss still pushes what is in it: the hold
        // is let go and a light that was asked for is lit.
        if (!centre) {
            return plan;
        }
        if (given(look.x) && look.x != 0) {
            centre->x += look.x;
        }
        if (given(look.z) && look.z != 0) {
            centre->y += look.z;
        }
        const float height = given(look.y) ? world_units_per_height * look.y : 0.0f;
        at.point = grid_point_to_world_at_height(*centre, height);
    }

    const float t = seconds_now(system, look.seconds);
    const float t2 = std::isnan(t) ? t : (t - 1) / 3 + 1;
    at.seconds = {t, t2, t};
    plan.steps.push_back(at);

    if (given(look.fov)) {
        plan.steps.push_back(
            orbit_step(camera_step_t::fov, {widened_fov(look.fov, display_ratio), not_given, not_given}, {t, t, t}));
    }
    if (given(look.angle_a) || given(look.angle_b) || given(look.distance)) {
        const std::array<float, 3> orbit{given(look.angle_a) ? look.angle_a : own_yaw,
                                         given(look.angle_b) ? look.angle_b : own_pitch,
                                         given(look.distance) ? look.distance : own_distance};
        // A move of up to one second leaves no reset pending; a longer or open one uses the orbit
        // step and has the next look at the player move the orbit back.
        if (t <= 1.0f) {
            plan.steps.push_back(orbit_step(camera_step_t::angles_timed, orbit, {t, t2, t}));
        } else {
            plan.steps.push_back(orbit_step(camera_step_t::orbit_timed, orbit, {t, t2, t}));
            system.camera_reset_pending = true;
        }
    }
    plan.answer = true;
    return plan;
}

// The first node goes to the facade's driver, each later one onto what the previous push returned.
// A null node is left out and the chain goes on from the last real one.
void push_camera_steps(system_t& system, const std::vector<camera_step_t>& steps) {
    Interface::interface_t& facade = system.facade();
    const auto container = facade.driver();
    Interface::node_ptr last;
    const auto push = [&](Interface::node_ptr node) {
        if (node != nullptr) {
            last = last != nullptr ? last->push(std::move(node)) : container->push(std::move(node));
        }
    };
    for (const camera_step_t& step : steps) {
        switch (step.kind) {
        case camera_step_t::release_hold: push(facade.unfocus()); break;
        case camera_step_t::light:
            if (!system.light_token) {
                system.light_token = std::make_shared<int>(0);
            }
            push(facade.light(system.light_token, step.lamp, light_fade_seconds, light_fade_seconds));
            break;
        case camera_step_t::release_light:
            // The light goes when the presentation reaches this point.
            push(facade.release(std::move(system.light_token)));
            // A moved-from pointer is empty only if the call really took it over; the reset makes
            // sure the next light step finds no token and makes a new one.
            system.light_token.reset();
            break;
        case camera_step_t::lens:
        case camera_step_t::fov: push(facade.camera_lens(step.values[0], step.values[1], step.seconds[0])); break;
        case camera_step_t::look_at:
        case camera_step_t::look_at_timed:
            push(facade.camera_at(step.point, step.seconds[0]));
            // plan_look_boss leaves the unit at 0 when it frames bosses, so the camera goes to the
            // point with no focus step after it.
            if (step.unit != 0) {
                push(facade.focus(step.unit));
            }
            break;
        case camera_step_t::angles:
        case camera_step_t::orbit:
        case camera_step_t::angles_timed:
        case camera_step_t::orbit_timed:
            push(facade.camera_orbit(step.values[0], step.values[1], step.values[2], step.seconds[0]));
            break;
        }
    }
}

bool look_player(system_t& system, float seconds) {
    const camera_look_t look = plan_look_player(system, seconds);
    push_camera_steps(system, look.steps);
    return look.answer;
}

bool look_boss(system_t& system, const boss_look_t& look) {
    const camera_look_t plan = plan_look_boss(system, look, settings::screen().aspect);
    push_camera_steps(system, plan.steps);
    return plan.answer;
}

} // namespace velmora::battle
