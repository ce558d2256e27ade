/*
 * Turns effect table records into running stage effects. A command first freezes what it needs
 * from the record in a stage_launch_t and works out the two world ends of each launch; when it
 * runs, both are joined into one EffectParam. Three effect numbers go to the stage through hooks
 * and the others are created, with CEffect::StageFlag raised just while that happens. Launches
 * that must not be heard start at volume 0 and are settled at once. Created objects go to the
 * caller's keeper, or else to one static keeper that such launches share.
 */
#include "interface/hud/table_effects.h"

#include "data/config.h"
#include "data/tables/presentation.h"
#include "device/sound/game_sound.h"
#include "effect/effect.h"
#include "effect/lights.h"
#include "effect/view.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace velmora::Interface {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float height_unit = 5.0f;
constexpr float eye_floor = 5.0f;

// NaN carries an undefined coordinate through the arithmetic that follows, and comparisons with it
// come out false, which build_launch_pairs relies on when it picks an angle.
float undefined_or(std::int32_t value) {
    return value == INT_MIN ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
}

math::vec2_t source_centre(const cell_area_t& area) {
    return rect_center(area);
}

float world_distance_xz(const math::vec3_t& a, const math::vec3_t& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Sets the stage flag for the call and puts back what it was.
template <class F>
void as_stage_effect(F&& start) {
    // The earlier value is put back, not plain false, so a call nested in another stage launch
    // leaves the outer flag raised.
    const bool saved = CEffect::StageFlag;
    CEffect::StageFlag = true;
    start();
    CEffect::StageFlag = saved;
}

// The held objects of launches whose stage keeps none of its own.
stage_effects_t& launch_keeper() {
    static stage_effects_t kept;
    return kept;
}

void keep(held_effect_t effect, const launch_hooks_t& hooks) {
    (hooks.kept != nullptr ? *hooks.kept : launch_keeper()).keep(std::move(effect));
}

void start_effect(const EffectParam& param, const launch_hooks_t& hooks) {
    // A create hook replaces the factory entirely: nothing is kept and `started` is not called.
    if (hooks.create) {
        hooks.create(param);
        return;
    }
    held_effect_t made = CreateEffect(param);
    // The handle has to be read before the move below, which hands the object to the keeper and
    // leaves `made` without it.
    const CEffect::handle_t handle = made ? made->Handle() : CEffect::handle_t{};
    keep(std::move(made), hooks);
    if (hooks.started && handle) {
        hooks.started(param, handle);
    }
}

// Brings an angle into [-pi, pi). 3 pi / 2 becomes fmod(5 pi / 2, 2 pi) - pi = -pi / 2. Exactly pi
// comes out as -pi, so launch_param counts it as negative.
float wrapped(float angle) {
    float a = std::fmod(angle + pi, 2 * pi);
    if (a < 0) {
        a += 2 * pi;
    }
    return a - pi;
}

} // namespace

float source_height_factor_of(std::int32_t actor_id) {
    constexpr std::int32_t fallback_cell = 77;
    if (const actorinf_t* record = find_actorinf(actor_id)) {
        // Unset, the actor stands at its plain height, as the stage measures it.
        return std::isnan(record->height) ? 1.0f : record->height;
    }
    return config_float_or(fallback_cell, 1.0f);
}

float direction_angle_of(std::int32_t direction) {
    if (direction < 0 || direction >= 8) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Direction 0 gives -pi / 2, which is (0, -1) in cells, 2 gives 0, which is (1, 0), and 4
    // gives pi / 2.
    return static_cast<float>(direction) * pi / 4 - pi / 2;
}

effect_times_t stage_effect_times(const effectinf_t* record, const cell_area_t& source, cell_point_t target) {
    if (record == nullptr) {
        return {};
    }
    effect_times_t times{record->travel, record->moments[0], record->moments[1], record->moments[2]};
    // For a travelling effect the record's travel is the time per 5 world units, and the moments
    // count from the arrival. Over 20 units a travel of 0.1 becomes 20 / 5 * 0.1 = 0.4, and a
    // moment of 0.2 moves to 0.6. Without the flag the record's times stand as they are, whatever
    // the distance.
    if (record->has(effect_flag_t::travels)) {
        const math::vec3_t from = grid_point_to_world(source_centre(source));
        const math::vec3_t to = grid_point_to_world({target.x, target.y});
        times.travel = world_distance_xz(from, to) / height_unit * record->travel;
        times.first += times.travel;
        times.second += times.travel;
        times.third += times.travel;
    }
    return times;
}

cell_point_t nearest_target(const cell_area_t& source, const std::vector<cell_point_t>& targets) {
    const math::vec2_t c = source_centre(source);
    if (targets.empty()) {
        return {c.x, c.y};
    }
    // Squared distances order the points just as well as real ones. Of equally near points the
    // first in the list wins.
    const auto distance = [&](const cell_point_t& p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y); };
    return *std::ranges::min_element(targets, {}, distance);
}

// Collects the raw target points first and then turns each into one pair, so the result has the
// size and order of the chosen list and is empty when that list is. Source-only wins over cells,
// and cells over the second points.
std::vector<launch_pair_t> build_launch_pairs(const effectinf_t& record, const pair_inputs_t& in) {
    const math::vec2_t s0 = source_centre(in.source);
    struct raw_t {
        math::vec2_t t;
        // Set when the target is the source itself, where no direction can be read from the two
        // points.
        bool self;
    };
    std::vector<raw_t> raw;
    if (record.has(effect_flag_t::on_source_only)) {
        raw.push_back({s0, true});
    } else if (record.has(effect_flag_t::targets_cells)) {
        for (const cell_t& cell : in.cells) {
            raw.push_back({{undefined_or(cell.x), undefined_or(cell.y)}, false});
        }
    } else {
        for (const cell_point_t& p : record.has(effect_flag_t::targets_second_points) ? in.seconds : in.targets) {
            raw.push_back({{p.x, p.y}, false});
        }
    }
    // Heights in the record count in units of 5: a height of 2 with a unit factor of 1.5 gives 2 *
    // 5 * 1.5 = 15 in the world. The target height below never takes the factor.
    const float source_height = record.source.height * height_unit *
                                (record.has(effect_flag_t::source_height_by_unit) ? in.source_height_factor : 1.0f);
    const float target_height = record.target.height * height_unit;
    std::vector<launch_pair_t> pairs;
    pairs.reserve(raw.size());
    for (const raw_t& r : raw) {
        math::vec2_t s = s0;
        math::vec2_t t = r.t;
        float angle = 0;
        if (record.source.distance != 0 || record.target.distance != 0) {
            const float dx = t.x - s.x;
            const float dy = t.y - s.y;
            // Ends no more than 0.1 cells apart, or with a NaN coordinate, give no usable
            // direction, so the facing of the source decides. With a direction of 8 that angle is
            // NaN too, and so are the points shifted by it.
            angle = !r.self && std::hypot(dx, dy) > 0.1f ? std::atan2(dy, dx) : direction_angle_of(in.direction);
        }
        if (record.source.distance != 0) {
            // The record's angle is relative to the line of the launch: 0 shifts the source
            // towards the target, pi away from it. For the target below, 0 goes past it and pi
            // comes back.
            const float a = angle + record.source.angle;
            s += math::vec2_t{std::cos(a), std::sin(a)} * record.source.distance;
        }
        if (record.target.distance != 0) {
            const float a = angle + record.target.angle;
            t += math::vec2_t{std::cos(a), std::sin(a)} * record.target.distance;
        }
        launch_pair_t pair{grid_point_to_world_at_height(s, source_height),
                           grid_point_to_world_at_height(t, target_height)};
        if (record.has(effect_flag_t::target_on_square_ring)) {
            // Along a diagonal the ring reaches the corner of the square.
            const float a = angle + record.target.angle;
            // The larger of the two absolute values is never below about 0.707, so the division is
            // sound. With distance 2 and no target angle, a launch at pi / 4 reaches 2 / 0.707 =
            // 2.83 and lands at (2, 2) from the source; at angle 0 it reaches 2.
            const float reach = record.target.distance / std::max(std::abs(std::cos(angle)), std::abs(std::sin(angle)));
            // The new end is measured from the shifted source, in place as well as in height, and
            // replaces the target computed above.
            pair.second = grid_point_to_world_at_height(s + math::vec2_t{std::cos(a), std::sin(a)} * reach,
                                                        pair.first.y + target_height);
        }
        // This has to come last, because the ring above takes `first` as the source end. Since an
        // effect starts at `second`, a swapped pair starts at the source and aims at the target.
        if (record.has(effect_flag_t::swaps_ends)) {
            std::swap(pair.first, pair.second);
        }
        pairs.push_back(pair);
    }
    return pairs;
}

stage_launch_t make_stage_launch(const effectinf_t& record, const cell_area_t& source, const player_ids_t& ids,
                                 double travel, float default_heading) {
    stage_launch_t launch;
    // Just the address is stored, and launch_param reads the record's flags again later, so the
    // record must outlive the launch.
    launch.record = &record;
    launch.param.number = record.effect_number;
    // Integer division drops the last digit: 23 becomes 20.
    const std::int32_t player = record.has(effect_flag_t::rounds_player_id) ? ids.player / 10 * 10 : ids.player;
    float first = record.param1;
    // The first flag that matches wins, so zero overrides the other sources of the value. The run
    // player's id is handed on unrounded.
    if (record.has(effect_flag_t::param1_is_zero)) {
        first = 0;
    } else if (record.has(effect_flag_t::param1_is_player_id)) {
        first = static_cast<float>(ids.run_player.value_or(0));
    } else if (record.has(effect_flag_t::param1_is_player_family)) {
        first = static_cast<float>(player);
    } else if (record.has(effect_flag_t::param1_is_travel_time)) {
        first = static_cast<float>(travel);
    }
    // launch_param tests this same flag before it flips the sign, so the kind stored here and the
    // kind read there must agree.
    if (record.has(effect_flag_t::param1_is_integer)) {
        launch.param.set_first_int(math::to_int(first));
    } else {
        launch.param.set_first(first);
    }
    float second = record.param2;
    if (record.has(effect_flag_t::param2_is_partner_id)) {
        // Compares the id after any rounding: 13 rounded to 10 yields 20. Ids other than 10 and 20
        // yield 0.
        second = player == 10 ? 20.0f : player == 20 ? 10.0f : 0.0f;
    }
    if (record.has(effect_flag_t::param2_is_integer)) {
        launch.param.set_second_int(math::to_int(second));
    } else {
        launch.param.set_second(second);
    }
    // The width counts in cells: an area from 1 to 4 with a record scale of 0.5 gives 3 * 0.5 =
    // 1.5.
    const float width =
        record.has(effect_flag_t::scaled_by_source_width) ? static_cast<float>(source.right - source.left) : 1.0f;
    launch.scale = width * record.scale;
    launch.height_offset = record.height_offset;
    launch.heading_offset = record.has(effect_flag_t::half_turn) ? pi : 0.0f;
    launch.default_heading = default_heading;
    return launch;
}

void pull_toward_eye(math::vec3_t& point, float& scale, const math::vec3_t& eye, float pull) {
    const float u = math::length(point - eye);
    // Written as a negation so that a NaN distance also returns here, before the division by u.
    if (!(u > 0)) {
        return;
    }
    // At distance 20 a pull of 0.5 leaves 19.5 and scales by 0.975. At 5.2 the point stops at 5,
    // and at 3 it stays at 3, because the floor never pushes a point away from the eye.
    const float nearer = std::max(std::min(u, eye_floor), u - pull);
    point = eye + (point - eye) * (nearer / u);
    scale *= nearer / u;
}

EffectParam launch_param(const stage_launch_t& launch, const launch_pair_t& pair,
                         const std::optional<math::vec3_t>& eye) {
    // Works on a copy, so one captured launch can serve a whole list of pairs.
    EffectParam param = launch.param;
    const math::vec3_t lift{0, launch.height_offset, 0};
    param.position = pair.second + lift;
    param.target = pair.first + lift;
    float scale = launch.scale;
    // The heading runs from `first` to `second`: 0 along +z and pi / 2 along +x. Ends that differ
    // just in height have no heading of their own and take the default.
    float heading = pair.first.x == pair.second.x && pair.first.z == pair.second.z
                        ? launch.default_heading
                        : std::atan2(pair.second.x - pair.first.x, pair.second.z - pair.first.z);
    heading += launch.heading_offset;
    param.rotation.x = heading;
    if (eye) {
        // Both ends move, but the drawn size follows the start position alone, so the scale change
        // of the aim point is thrown away.
        float scratch = 1;
        pull_toward_eye(param.target, scratch, *eye);
        pull_toward_eye(param.position, scale, *eye);
    }
    param.scale = {scale, scale, scale};
    // The sign is tested after the heading offset: 3 pi / 4 with a half turn is 7 pi / 4, which
    // wraps to -pi / 4 and flips the parameters whose flags ask for it.
    if (launch.record != nullptr && wrapped(heading) < 0) {
        const effectinf_t& record = *launch.record;
        if (record.has(effect_flag_t::param1_follows_heading_sign)) {
            if (record.has(effect_flag_t::param1_is_integer)) {
                param.set_first_int(math::wrapping_sub(0, param.first_int()));
            } else {
                param.set_first(-param.first());
            }
        }
        if (record.has(effect_flag_t::param2_follows_heading_sign)) {
            if (record.has(effect_flag_t::param2_is_integer)) {
                param.set_second_int(math::wrapping_sub(0, param.second_int()));
            } else {
                param.set_second(-param.second());
            }
        }
    }
    return param;
}

void launch_stage_effect(const stage_launch_t& launch, const launch_pair_t& pair, const launch_hooks_t& hooks) {
    const EffectParam param = launch_param(launch, pair, hooks.eye ? std::optional(hooks.eye()) : std::nullopt);
    // These three numbers never reach the factory; without their hook the launch ends with no
    // effect.
    switch (param.number) {
    case screen_flash_effect:
        if (hooks.screen_flash) {
            hooks.screen_flash(flash_speed_of(param.first()), param.second());
        }
        return;
    case item_flight_effect:
        if (hooks.item_flight) {
            hooks.item_flight(param);
        }
        return;
    case thrown_weapon_effect:
        if (hooks.thrown_weapon) {
            hooks.thrown_weapon(param, launch.source_flags);
        }
        return;
    default: break;
    }
    if (launch.record != nullptr && launch.record->has(effect_flag_t::silent)) {
        {
            // The volume scope spans the settling too, so a sound set off by that step also plays
            // at volume 0.
            const sound::volume_scope_t silence(0);
            as_stage_effect([&] { start_effect(param, hooks); });
            settle_stage_effects();
        }
        return;
    }
    as_stage_effect([&] { start_effect(param, hooks); });
}

void run_stage_effect(const stage_launch_t& launch, const std::vector<launch_pair_t>& pairs,
                      const launch_hooks_t& hooks) {
    if (pairs.empty()) {
        return;
    }
    const bool reverse = launch.record != nullptr && launch.record->has(effect_flag_t::launches_in_reverse);
    // For pairs A, B, C the normal order starts B and C silently, settles them and then sounds A.
    // In reverse C sounds first, then B and A follow silently and are settled. With a single pair
    // there is no rest and no settling.
    const auto quiet_rest = [&](auto first, auto last) {
        if (first == last) {
            return;
        }
        const sound::volume_scope_t silence(0);
        for (auto it = first; it != last; ++it) {
            launch_stage_effect(launch, *it, hooks);
        }
        settle_stage_effects();
    };
    if (reverse) {
        launch_stage_effect(launch, pairs.back(), hooks);
        quiet_rest(pairs.rbegin() + 1, pairs.rend());
        return;
    }
    quiet_rest(pairs.begin() + 1, pairs.end());
    launch_stage_effect(launch, pairs.front(), hooks);
}

void settle_stage_effects() {
    // View and lights come before the update, which steps the effects with them. The step covers
    // every effect, not just the new ones, but passes no time.
    CEffectView::Capture();
    efEffect::CLight::ApplyAll();
    CEffect::UpdateAll(0);
    CEffectView& view = CEffectView::Get();
    view.captured = false;
    view.second_flag = false;
}

void spawn_singly_kind(const singly_placement_t& placed, stage_effects_t& kept) {
    constexpr double quiet_factor = 0.5;
    if (placed.kind != 1 && placed.kind != 2) {
        spawn_singly(placed.effect_number, placed.entries, placed.with_scale, kept);
        return;
    }
    // The scope lasts to the end of the function, so the lowered volume covers both the start and
    // the settling. Other kinds have returned above, unsettled.
    const sound::volume_scope_t scope(placed.kind == 1 ? 0.0 : quiet_factor);
    spawn_singly(placed.effect_number, placed.entries, placed.with_scale, kept);
    settle_stage_effects();
}

EffectParam number_popup_param(const math::vec3_t& point, double value, bool flag) {
    EffectParam param;
    // The sign is read before the value is cut to a whole number: -12.7 gives 707 with 12, and
    // -0.5 still gives 707, with 0. The flag decides for 0 alone.
    param.number = value < 0 ? 707 : value > 0 ? 706 : flag ? 707 : 706;
    param.position = point;
    param.scale = {1, 1, 1};
    param.set_first(static_cast<float>(std::trunc(std::abs(value))));
    return param;
}

EffectParam marker_popup_param(const math::vec3_t& point, bool loud) {
    EffectParam param;
    param.number = loud ? 703 : 702;
    param.position = point;
    return param;
}

void launch_popup(const EffectParam& param, stage_effects_t& kept) {
    // Goes straight to the factory, so none of the launch hooks hear of a pop-up.
    as_stage_effect([&] { kept.keep(CreateEffect(param)); });
}

void launch_marker(const math::vec3_t& point, bool loud, bool with_sound, stage_effects_t& kept) {
    launch_popup(marker_popup_param(point, loud), kept);
    if (loud && with_sound) {
        (void)sound::play(u"se076", 1.0f);
    }
}

std::optional<unit_singly_t> unit_singly(std::int32_t singly_id, const math::vec3_t& actor_position) {
    const singlyinf_t* record = find_singlyinf(singly_id);
    if (record == nullptr) {
        return std::nullopt;
    }
    // A record that leaves them unset would place the effect nowhere at no size.
    const float offset = std::isnan(record->height_offset) ? 0.0f : record->height_offset;
    const float scale = std::isnan(record->fixed_scale) ? 1.0f : record->fixed_scale;
    return unit_singly_t{record->effect_number, actor_position + math::vec3_t{0, offset, 0}, scale};
}

void run_unit_singly(const unit_singly_t& singly, const launch_hooks_t& hooks) {
    switch (singly.number) {
    case screen_flash_effect:
        if (hooks.screen_flash) {
            hooks.screen_flash(ScreenFlashSpeed::quick, 0.3);
        }
        return;
    case item_flight_effect:
    case thrown_weapon_effect: return;
    default: break;
    }
    // A unit effect has one point and no aim: target and rotation keep their defaults, and the
    // point is not pulled towards the eye even when the hooks have one.
    EffectParam param;
    param.number = singly.number;
    param.position = singly.position;
    param.scale = {singly.scale, singly.scale, singly.scale};
    as_stage_effect([&] { start_effect(param, hooks); });
}

rs_volume_t rs_volume_of(float f0, float f1, float f2) {
    // About 0.297 here and 0.841 below. For f0 = 1, f1 = 5 and f2 = 1 the result is about 1.49 and
    // 0.84.
    static const float c1 = std::sqrt(std::sqrt(2.0f)) * 0.5f * 0.5f;
    static const float c2 = std::sqrt(std::sqrt(2.0f)) * 0.5f * std::sqrt(2.0f);
    return {c1 * f0 * f1, c2 * f0 * f2};
}

} // namespace velmora::Interface
