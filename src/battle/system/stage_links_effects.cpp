/*
 * Connects the interface's effect hooks to the battle and its stage. connect_stage_effect_links
 * fills in the hooks; from then on the interface asks them for dust, screen flashes, effect times
 * and table effects. For a table effect, make_stage_effect or make_action_effect gathers the
 * inputs and table_effect turns them into a command node. Running that node builds the launch
 * pairs and starts the effect on the stage's actors.
 */
#include "battle/system/stage_links_effects.h"

#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/config.h"
#include "data/tables/presentation.h"
#include "data/tables/unit.h"
#include "device/d3d/app.h"
#include "effect/engine/factory.h"
#include "interface/actor/motion_math.h"
#include "interface/actor/steps.h"
#include "interface/command.h"
#include "interface/hud/screen_flash.h"
#include "interface/hud/stage_flights.h"
#include "interface/hud/table_effects.h"
#include "interface/singly.h"
#include "interface/stage_facade.h"

#include <algorithm>
#include <memory>

namespace velmora::battle {
namespace {

constexpr std::int32_t dust_puff_effect = 2;

// Both ids keep their defaults when there is no current battle, no player or no player record.
// table_effect asks for them when it builds the node, so a later change of player does not reach a
// node that is already waiting.
Interface::player_ids_t player_ids() {
    Interface::player_ids_t ids;
    const system_t* system = system_t::current();
    const auto player = system ? system->player() : nullptr;
    if (player && player->record()) {
        ids.player = player->record()->id;
        ids.run_player = player->record()->id;
    }
    return ids;
}

// An unknown cell gives no value instead of a 0, which leaves the choice of a fallback to the code
// that asked.
std::optional<float> config_value(std::int32_t cell) {
    const config_cell_t* value = config_cell(cell);
    if (!value) {
        return std::nullopt;
    }
    return config_float(*value);
}

/// What the launches of one command hand on to the stage that plays them.
Interface::launch_hooks_t launch_hooks_for(Interface::implement_t& stage) {
    // The hooks refer to the stage instead of owning it, so they must not be used after the stage
    // is gone.
    Interface::launch_hooks_t hooks;
    hooks.kept = &stage.stage_effects();
    // The eye is read at the moment of the call, so it follows the camera; without an app it is a
    // default vector.
    hooks.eye = []() -> math::vec3_t {
        const D3DApp* app = D3DApp::instance();
        return app ? app->kept.eye : math::vec3_t{};
    };
    hooks.screen_flash = [&stage](Interface::ScreenFlashSpeed speed, double fade_out) {
        Interface::playScreenFlash(stage.core(), speed, fade_out);
    };
    hooks.item_flight = [&stage](const EffectParam& param) { Interface::play_item_flight(stage.layer(), param); };
    // The flag word and the configuration decide the size of the weapon at the moment it is
    // thrown.
    hooks.thrown_weapon = [&stage](const EffectParam& param, std::uint32_t source_flags) {
        Interface::play_thrown_weapon(stage.layer(), param,
                                      Interface::thrown_weapon_size_factor(source_flags, config_value));
    };
    return hooks;
}

/// A table effect as a moment command on the stage's actors: the pairs are built when it runs, and its launches
/// start then. The held objects of an effect that rides on a point of a body go along with that point. Null without a
/// record or without the stage.
Interface::node_ptr table_effect(Interface::interface_t& facade, std::int32_t effect,
                                 const Interface::pair_inputs_t& inputs, std::uint32_t source_flags,
                                 std::shared_ptr<const puppet::locater_t> riding_on) {
    const Interface::effectinf_t* record = Interface::find_effectinf(effect);
    // The launches need the actors of a real stage, so any other kind of facade gets no node.
    auto* stage = dynamic_cast<Interface::stage_facade_t*>(&facade);
    if (!record || !stage) {
        return nullptr;
    }
    // Travel is measured to the target nearest to the source, and this happens when the node is
    // built, not when it runs.
    const Interface::effect_times_t times =
        Interface::stage_effect_times(record, inputs.source, Interface::nearest_target(inputs.source, inputs.targets));
    Interface::stage_launch_t launch = Interface::make_stage_launch(*record, inputs.source, player_ids(), times.travel,
                                                                    Interface::yaw_of_direction(inputs.direction));
    launch.source_flags = source_flags;
    Interface::implement_t& actors = stage->stage();
    // The inputs and the launch are copied into the callback because the caller's vectors may be
    // gone when it runs. The record is held as a plain pointer and the actors by reference, so
    // both must outlive the node. The shared locater stays alive with the callback.
    return std::make_shared<Interface::callback_t>(
        &actors, [record, inputs, launch, &actors, riding_on = std::move(riding_on)] {
            Interface::launch_hooks_t hooks = launch_hooks_for(actors);
            if (riding_on) {
                // This hook refers to the callback's own riding_on, so it may be called only while
                // the callback object exists. Every effect that reports its start is tied to the
                // same point of the body, with its own launch position.
                hooks.started = [&actors, &riding_on](const EffectParam& param, CEffect::handle_t started) {
                    actors.ride_effect(started, param.position, riding_on);
                };
            }
            // Building the pairs here, not with the node, keeps that work at the moment of the
            // launch. The hooks above have to be complete by now, since this call is what uses
            // them.
            Interface::run_stage_effect(launch, Interface::build_launch_pairs(*record, inputs), hooks);
        });
}

/// The source's record id gives its height factor and its flag word goes to a thrown weapon, as for an action.
Interface::node_ptr make_stage_effect(Interface::interface_t& facade, std::int32_t effect,
                                      const Interface::effect_source_t& source, std::int32_t direction,
                                      const std::vector<Interface::cell_point_t>& targets,
                                      const std::vector<Interface::cell_point_t>& seconds,
                                      const std::vector<Interface::cell_t>& cells) {
    Interface::pair_inputs_t inputs;
    inputs.source = source.area;
    inputs.direction = direction;
    inputs.targets = targets;
    inputs.seconds = seconds;
    inputs.cells = cells;
    inputs.source_height_factor = Interface::source_height_factor_of(source.data_id);
    // The source's shape field is what travels on as the flag word. The null locater means that no
    // started hook is set and the effect stays where it was launched.
    return table_effect(facade, effect, inputs, source.shape, nullptr);
}

/// An action's effect: the hit points are its second points, and the user's flag word goes to a thrown weapon.
Interface::node_ptr make_action_effect(Interface::interface_t& facade, std::int32_t effect,
                                       const Interface::effect_source_t& source, std::int32_t direction,
                                       const std::vector<Interface::cell_point_t>& targets,
                                       const std::vector<Interface::cell_point_t>& hits, Interface::held_t /*options*/,
                                       std::shared_ptr<const puppet::locater_t> attached) {
    // Unlike make_stage_effect, this leaves the cells at their default, because an action hands
    // over hit points and no cell list. The options are not used.
    Interface::pair_inputs_t inputs;
    inputs.source = source.area;
    inputs.direction = direction;
    inputs.targets = targets;
    inputs.seconds = hits;
    inputs.source_height_factor = Interface::source_height_factor_of(source.data_id);
    // A null locater is allowed here and gives an effect that does not ride on a body.
    return table_effect(facade, effect, inputs, source.shape, std::move(attached));
}

} // namespace

// Fills the shared hook tables by plain assignment, so a second call puts the same functions in
// place again.
void connect_stage_effect_links() {
    // The handle is dropped: nothing here follows the puff after it has started.
    Interface::step_hooks().dust_puff = [](math::vec3_t position, float size) {
        (void)CreateEffectTo(dust_puff_effect, position, nullptr, size);
    };
    Interface::singly_hooks().screen_flash = [](double speed, double seconds) {
        // The battle is looked up at each flash because the hook is set once and may be called
        // when no battle exists; it then does nothing.
        system_t* system = system_t::current();
        if (!system) {
            return;
        }
        // Clamping comes before the cast so that the number stays within 0 to 2. The cast cuts the
        // fraction off: 1.9 becomes 1, 5.0 becomes 2 and -1.0 becomes 0.
        const auto value = static_cast<std::int32_t>(std::clamp(speed, 0.0, 2.0));
        Interface::playScreenFlash(*system, static_cast<Interface::ScreenFlashSpeed>(value), seconds);
    };
    // The same time calculation as in table_effect, but for a target that the caller chooses,
    // where table_effect takes the nearest one.
    Interface::table_effect_hooks().times = [](std::int32_t effect, const Interface::cell_area_t& source,
                                               Interface::cell_point_t target) {
        return Interface::stage_effect_times(Interface::find_effectinf(effect), source, target);
    };
    Interface::table_effect_hooks().stage_effect = make_stage_effect;
    Interface::table_effect_hooks().action_effect = make_action_effect;
}

} // namespace velmora::battle
