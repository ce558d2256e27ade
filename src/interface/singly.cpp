/*
 * Turns a singly record and a list of targets into world positions and scales, then starts an
 * engine effect at each of them. place_singly only computes: it picks the height and scale rules
 * once from the record and applies them to each target in turn. spawn_singly takes an effect
 * number and such entries, creates the effects with the engine's stage flag set, and hands them to
 * a stage_effects_t that owns them until they end. The random engine and the hooks are single
 * shared objects that last between calls.
 */
#include "interface/singly.h"

#include "data/random/xorshift.h"
#include "data/tables/presentation.h"
#include "foundation/util/grid.h"

#include <cmath>
#include <numbers>

namespace velmora::Interface {
namespace {

constexpr float aim_distance = 1.75f;
/// 95 degrees either way of the line from the source.
constexpr float aim_spread = 1.6580628f;
// Aimed entries rise by this times a draw between the low and high shares: 1 to 6 units.
constexpr float aim_rise = 10.0f;
constexpr float aim_rise_low = 0.1f;
constexpr float aim_rise_high = 0.6f;
constexpr double flash_speed = 1.0;
constexpr double flash_seconds = 0.3;

enum class height_mode_t { relative, fixed, aimed };
enum class scale_mode_t { relative, fixed, none };

// The engine is static, so every draw carries on one sequence, and an added or removed call shifts
// the numbers that later aimed entries get.
float uniform(float low, float high) {
    static Xorshift::process_engine_t<Xorshift::xorshift_t<32>> engine;
    const double unit = static_cast<double>(engine.get().next()) / Xorshift::xorshift_t<32>::max_output;
    return static_cast<float>(low + (high - low) * unit);
}

math::vec3_t world_of(const singly_position_t& position) {
    return grid_point_to_world({static_cast<float>(position.x), static_cast<float>(position.y)});
}

// Gives the yaw from the target back towards the source, for use with sin on x and cos on z. With
// the source at z 0 and the target at z 10, atan2 gives 0 and the result is pi, so the offset
// points to -z, the source's side. Positions that coincide on the ground have no direction and
// take pi as well.
float aim_angle(const singly_position_t& source, const singly_position_t& target) {
    const math::vec3_t from = world_of(source);
    const math::vec3_t to = world_of(target);
    if (source == target || (from.x == to.x && from.z == to.z)) {
        return std::numbers::pi_v<float>;
    }
    return std::atan2(to.x - from.x, to.z - from.z) + std::numbers::pi_v<float>;
}

/// Puts the engine's stage flag back however the effect's start ends.
class stage_flag_scope_t {
public:
    // Saves the earlier value instead of assuming false, so scopes can nest. Copying is deleted
    // because a second destructor would write the flag again.
    stage_flag_scope_t() : saved_(CEffect::StageFlag) { CEffect::StageFlag = true; }
    stage_flag_scope_t(const stage_flag_scope_t&) = delete;
    stage_flag_scope_t& operator=(const stage_flag_scope_t&) = delete;
    ~stage_flag_scope_t() { CEffect::StageFlag = saved_; }

private:
    bool saved_;
};

} // namespace

std::optional<singly_placement_t> place_singly(std::int32_t singly_id, const singly_position_t& source,
                                               const std::vector<singly_target_t>& targets,
                                               const singly_size_query_t& size) {
    const singlyinf_t* row = targets.empty() ? nullptr : find_singlyinf(singly_id);
    if (!row) {
        return std::nullopt;
    }
    // NaN marks a record field as unset. The height factor wins over the fixed offset when both
    // are set, and a record with neither gets aimed entries.
    const height_mode_t height_mode = !std::isnan(row->height_factor)   ? height_mode_t::relative
                                      : !std::isnan(row->height_offset) ? height_mode_t::fixed
                                                                        : height_mode_t::aimed;
    const scale_mode_t scale_mode = !std::isnan(row->scale_factor)  ? scale_mode_t::relative
                                    : !std::isnan(row->fixed_scale) ? scale_mode_t::fixed
                                                                    : scale_mode_t::none;
    singly_placement_t placement;
    placement.effect_number = row->effect_number;
    // Silent is tested first, so a record with both flags gets kind 1.
    placement.kind = row->has(singly_flag_t::silent) ? 1 : row->has(singly_flag_t::quiet) ? 2 : 3;
    placement.with_scale = scale_mode != scale_mode_t::none;
    for (const singly_target_t& target : targets) {
        std::pair<float, float> figure{default_singly_size, default_singly_height};
        // An empty std::function throws when called, hence the test. Each half of an answer falls
        // back by itself: {NaN, 4} becomes size 2.5 with height 4.
        if (size) {
            if (const std::optional<std::pair<float, float>> answer = size(target.key)) {
                figure = {std::isnan(answer->first) ? default_singly_size : answer->first,
                          std::isnan(answer->second) ? default_singly_height : answer->second};
            }
        }
        math::vec3_t p = world_of(target.position);
        switch (height_mode) {
        case height_mode_t::relative: p.y += figure.second * row->height_factor; break;
        case height_mode_t::fixed: p.y += row->height_offset; break;
        case height_mode_t::aimed: {
            // Yaw is drawn before the rise, two draws for each target, so the order of the targets
            // decides which numbers each one gets.
            const float yaw = aim_angle(source, target.position) + uniform(-aim_spread, aim_spread);
            p.x += aim_distance * std::sin(yaw);
            p.z += aim_distance * std::cos(yaw);
            p.y += aim_rise * uniform(aim_rise_low, aim_rise_high);
            break;
        }
        }
        const float scale = scale_mode == scale_mode_t::relative ? figure.first * row->scale_factor
                            : scale_mode == scale_mode_t::fixed  ? row->fixed_scale
                                                                 : 1.0f;
        placement.entries.push_back({p.x, p.y, p.z, scale});
    }
    return placement;
}

// Takes over the handle. Pruning comes first, even for an empty handle, so ended effects are
// cleared whenever another is offered.
void stage_effects_t::keep(held_effect_t effect) {
    prune();
    if (!effect) {
        return;
    }
    // An object the factory built outside the table would otherwise never run, and be lost with the handle.
    effect.enter_table();
    // An effect that is already over is not stored; its handle goes away when the call returns.
    if (!effect.ended()) {
        effects_.push_back(std::move(effect));
    }
}

void stage_effects_t::prune() {
    std::erase_if(effects_, [](const held_effect_t& effect) { return effect.ended(); });
}

// Built on the first call and shared by all callers, so a hook assigned through the reference
// applies to later spawns.
singly_hooks_t& singly_hooks() {
    static singly_hooks_t hooks;
    return hooks;
}

void spawn_singly(std::int32_t number, const std::vector<singly_entry_t>& entries, bool with_scale,
                  stage_effects_t& kept) {
    if (number == item_flight_effect || number == thrown_weapon_effect) {
        return;
    }
    for (const singly_entry_t& entry : entries) {
        if (number == screen_flash_effect) {
            if (const auto& flash = singly_hooks().screen_flash) {
                flash(flash_speed, flash_seconds);
            }
            continue;
        }
        const math::vec3_t point{entry.x, entry.y, entry.z};
        // Lives until the end of this iteration, so the flag covers both the creation and keep,
        // and is restored before the next entry.
        const stage_flag_scope_t stage;
        kept.keep(with_scale ? CreateEffectTo(number, point, nullptr, entry.scale) : CreateEffectAt(number, point));
    }
}

} // namespace velmora::Interface
