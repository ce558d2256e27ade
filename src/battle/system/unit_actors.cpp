/*
 * Turns units and floor objects into actor nodes on the interface's stage, and hangs on each node
 * what is shown with it, such as condition marks, status, labels and trap marks. An init record is
 * filled from the game object, the facade makes the actor from it, and the presenting step then
 * pushes its nodes onto that actor. The mode handed down this path tells a newcomer in the middle
 * of a floor from a restored or otherwise placed one, and so decides about sight changes, the
 * valet's entry and a hidden trap's first frame. The pursuer's arrival builds on the same path and
 * also registers the unit with the system. Other modules get here through hooks that have to be
 * connected before they are used.
 */
#include "battle/system/unit_actors.h"

#include "battle/act/appearance_orders.h"
#include "battle/system/floor_makers.h"
#include "battle/system/system.h"
#include "battle/turn/condition_presenter.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/dungeon_selectors.h"
#include "data/tables/difficulty.h"
#include "data/tables/field.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/fade_flags.h"
#include "platform/math/convert.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <cmath>

namespace velmora::battle {
namespace {

using info::unit_flag_t;

/// The condition that shows a unit at its own size.
constexpr gameid::CONDITION_ID own_size_condition = 0x24000035;
/// The aura of a transformed npc, and the actor effect of passive 119.
constexpr std::int32_t transformed_aura = 5;
// Unlike the transformed aura, which goes into the init record, this effect is sent to an actor
// that already exists.
constexpr std::int32_t passive_119_effect = 2;
/// An object faces South.
constexpr std::int32_t object_direction = 4;
/// The difficulty's flag byte that hides the traps' marks.
constexpr std::size_t difficulty_trap_byte = 0;

// The low byte of the type. When it is not zero it settles the shape kind alone, and the second
// byte is not looked at.
std::uint32_t first_side_byte(const unit::unit_t& unit) {
    return unit.type & 0xFFu;
}

// The shift binds tighter than the mask, so this is bits 8 to 15: a type of 0x0400 gives 0x04.
std::uint32_t second_side_byte(const unit::unit_t& unit) {
    return unit.type >> 8 & 0xFFu;
}

// The id of the model to draw: the record's appearance where it names one, else the record's own
// id, and 0 without a record.
std::int32_t model_id(const info::unitinf_t* record) {
    if (record == nullptr) {
        return 0;
    }
    return record->appearance_id == info::appearance::none ? record->id : record->appearance_id;
}

// The tests run from strongest to weakest, and the first match wins. A type of 0x0600 has a second
// byte of 0x06, which holds both the 0x02 and the 0x04 bit, and comes out as key_first because
// that bit is tested first. The record matters only when neither bit is set.
std::int32_t unit_shape_kind(const unit::unit_t& unit) {
    if (first_side_byte(unit) != 0) {
        return (first_side_byte(unit) & unit::type_bit::player) != 0 ? shape_kind::player : shape_kind::party;
    }
    const std::uint32_t second = second_side_byte(unit);
    if (second == 0) {
        return shape_kind::plain_object;
    }
    if ((second & 0x02u) != 0) {
        return shape_kind::key_first;
    }
    if ((second & 0x04u) != 0) {
        return shape_kind::aura_npc;
    }
    // A unit without a record still gets a shape here, that of a plain npc.
    const info::unitinf_t* record = unit.record();
    return record != nullptr && record->has(unit_flag_t::inanimate) ? shape_kind::inanimate_unit : shape_kind::npc;
}

// An item stays an item even when its record carries the marker flag, and the flag in turn
// outranks the kind. Moving the switch up would take the marked shape away from flagged stops,
// traps and fixtures.
std::int32_t object_shape_kind(const info::unitinf_t* record) {
    if (record == nullptr) {
        return shape_kind::plain_object;
    }
    if (info::is_item(record->kind)) {
        return shape_kind::item;
    }
    if (record->has(unit_flag_t::own_marker_shape)) {
        return shape_kind::marked_object;
    }
    switch (record->kind) {
    case info::unit_kind_t::stop: return shape_kind::trap;
    case info::unit_kind_t::trap: return shape_kind::kind_4_object;
    case info::unit_kind_t::fixture: return shape_kind::kind_5_object;
    default: return shape_kind::plain_object;
    }
}

/// The strength of the units' shadows on the standing floor.
double floor_shadow(const system_t& system) {
    // Without a standing floor the strength is 0 instead of a read through a null floor.
    return system.floor() ? system.floor()->field().shadow : 0;
}

// Makers may hand back an empty node when there is nothing to show; it is dropped here so that
// callers can push a result untested.
void push(driver::has_push_t& point, Interface::node_ptr node) {
    if (node) {
        static_cast<void>(point.push(std::move(node)));
    }
}

/// Whether the floor object is a trap that hides until it is set off, whose hiding the floor's difficulty allows.
bool hides_until_set_off(const system_t& system, const unit::lower_t& object) {
    // Without a difficulty the bit counts as clear, and the trap's own record flag decides.
    const info::difficultyinf_t* difficulty = system.difficulty();
    const bool marks_hidden = difficulty != nullptr && (difficulty->flags.bytes[difficulty_trap_byte] & 1u) != 0;
    // The pointer form of the cast yields null for an object of another type. A true result
    // therefore also guarantees that the object is a trap, which present_lower relies on when it
    // reads the trap's ext.
    const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object);
    return trap != nullptr && !marks_hidden && trap->record() != nullptr &&
           trap->record()->has(unit_flag_t::hidden_until_triggered);
}

} // namespace

// The one shared instance, built on the first call. It is returned by reference, so a hook
// assigned through it is seen by later callers.
unit_actor_hooks_t& unit_actor_hooks() {
    static unit_actor_hooks_t hooks;
    return hooks;
}

std::shared_ptr<Interface::unit_actor_init_t> unit_actor_init(const system_t& system, const unit::unit_t& unit) {
    auto init = std::make_shared<Interface::unit_actor_init_t>();
    const info::unitinf_t* record = unit.record();
    const turn::shape_params_t shown = turn::shape_display_params(unit, unit.has_condition(own_size_condition), false);
    init->unit = unit.id();
    init->footer_layer = 1;
    // A shape put on the unit by its display parameters wins over the record's model; 0 means
    // there is none.
    init->record_id = shown.shape != 0 ? shown.shape : model_id(record);
    init->kind = unit_shape_kind(unit);
    init->size = record != nullptr ? record->size : 1;
    init->shadow_strength = floor_shadow(system);
    init->unit_scale = shown.scale;
    init->alpha = shown.rate;
    init->fade_flag = 0;
    // The aura fields are filled for this kind alone; for the others they keep the defaults of the
    // init record.
    if (init->kind == shape_kind::aura_npc) {
        const std::array<float, 2> values = unit.passives_119();
        init->aura = transformed_aura;
        init->aura_a = values[0];
        init->aura_b = values[1];
    }
    // The actor is anchored at the left top cell of the unit's rectangle.
    init->cell_x = unit.rect.left;
    init->cell_y = unit.rect.top;
    init->direction = unit.dir;
    init->option = record != nullptr && record->has(unit_flag_t::pauses_after_placing) ? 1 : 0;
    init->listed = second_side_byte(unit) != 0 ? 1 : 0;
    return init;
}

// Fills the same record as for a unit, but with a fixed size and direction, and a footer layer of
// 0 where units have 1.
std::shared_ptr<Interface::unit_actor_init_t> lower_actor_init(const system_t& system, const unit::lower_t& object) {
    auto init = std::make_shared<Interface::unit_actor_init_t>();
    const info::unitinf_t* record = object.record();
    init->unit = object.id();
    init->footer_layer = 0;
    init->record_id = model_id(record);
    init->kind = object_shape_kind(record);
    init->size = 1;
    init->shadow_strength = floor_shadow(system);
    // The record's flag alone decides here, whatever the difficulty says. A restored floor's still
    // hidden trap gets a stronger flag afterwards, in add_lower_actor.
    init->fade_flag = record != nullptr && record->has(unit_flag_t::hidden_until_triggered)
                          ? Interface::fade_flag::fades
                          : Interface::fade_flag::none;
    init->cell_x = object.position().x;
    init->cell_y = object.position().y;
    init->direction = object_direction;
    init->option = 0;
    init->listed = 1;
    return init;
}

// The nodes go onto the given point in a fixed order: valet entry, condition marks, passive
// effect, status, then sight changes. The unit's actor has to exist already, since the nodes
// address it by the unit's id.
void present_unit(system_t& system, driver::has_push_t& point, unit::unit_t& unit, std::int32_t mode) {
    Interface::interface_t& facade = system.facade();
    // A valet joining in the middle of a floor gets no entry from here; in the other modes it is
    // added before the rest of its presentation.
    if (auto* valet = dynamic_cast<unit::valet_unit_t*>(&unit); valet != nullptr && mode != mid_floor_mode) {
        const auto [order, late] = system.order_key(unit);
        const info::unitinf_t* record = unit.record();
        push(point, facade.add_valet(unit.id(), record != nullptr ? record->id : 0, valet->level(), valet->hp(),
                                     valet->max_hp(), order, late));
    }
    std::vector<std::int32_t> icons;
    std::vector<Interface::aura_t> auras;
    // The hook fills both lists, and with both empty no node is made.
    turn::turn_hooks().condition_marks(unit, icons, auras);
    if (!icons.empty() || !auras.empty()) {
        push(point, facade.actor_condition(unit.id(), icons, auras));
    }
    if (unit_actor_hooks().shows_effect(unit)) {
        const std::array<float, 2> values = unit.passives_119();
        push(point, facade.change_aura(unit.id(), {passive_119_effect, values[0], values[1]}, true));
    }
    std::u16string name;
    unit.display_name(name);
    push(point, unit_actor_hooks().unit_status(system, unit.id(), name, unit.in_pinch(), unit.hp(), unit.max_hp()));
    refresh_sight(system, point, mode);
}

// A trap that hides gets its mark first; the label is a separate decision that rests on ext alone.
void present_lower(system_t& system, driver::has_push_t& point, unit::lower_t& object, std::int32_t mode) {
    const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object);
    if (hides_until_set_off(system, object)) {
        push(point, unit_actor_hooks().trap_mark(system, object.id(), trap->ext, true));
    }
    // A hidden trap's name would give it away: it gets its label when it comes to light.
    if (trap == nullptr || !trap->ext) {
        // An item's footer is renewed when its kind becomes known.
        push(point, system.facade().footer_text(object.id(), unit::seen_name(object)));
    }
    refresh_sight(system, point, mode);
}

// Does nothing unless the object joins in the middle of a floor that has a player. Placing a whole
// floor in another mode thus does not work out the sight again for each object.
void refresh_sight(system_t& system, driver::has_push_t& point, std::int32_t mode) {
    if (mode == mid_floor_mode && system.player()) {
        unit_actor_hooks().sight_changes(system, point);
    }
}

void push_unit_status(system_t& system, driver::has_push_t& point, unit::enemy_unit_t& enemy) {
    std::u16string name;
    enemy.display_name(name);
    push(point, unit_actor_hooks().unit_status(system, enemy.id(), name, enemy.in_pinch(), enemy.base_max_hp(),
                                               enemy.max_hp()));
}

// The result can be pushed without a test: when the facade makes no actor, a wait of zero length
// stands in, and nothing is presented.
Interface::node_ptr add_unit_actor(system_t& system, unit::unit_t& unit, std::int32_t mode) {
    Interface::interface_t& facade = system.facade();
    Interface::node_ptr node = facade.add_actor(unit_actor_init(system, unit));
    if (!node) {
        return facade.wait_time(0);
    }
    present_unit(system, *node, unit, mode);
    return node;
}

Interface::node_ptr add_lower_actor(system_t& system, unit::lower_t& object, std::int32_t mode) {
    Interface::interface_t& facade = system.facade();
    std::shared_ptr<Interface::unit_actor_init_t> init = lower_actor_init(system, object);
    // A floor taken up again is in sight from its first frame: a trap still hidden there would show while it faded.
    if (const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object);
        mode == restored_mode && trap != nullptr && trap->ext && hides_until_set_off(system, object)) {
        // This must be set before add_actor, which takes the init record over.
        init->fade_flag = Interface::fade_flag::starts_hidden;
    }
    Interface::node_ptr node = facade.add_actor(std::move(init));
    if (!node) {
        return facade.wait_time(0);
    }
    present_lower(system, *node, object, mode);
    return node;
}

// Pushes the player's status figure and the valet panel. The panel hangs on the figure when there
// is one and on the container otherwise, so its place in the sequence follows the figure.
void push_player_figures(system_t& system, driver::has_push_t& container) {
    if (dungeon_selectors().flag) {
        return;
    }
    const bool has_player = system.player() != nullptr;
    driver::has_push_t* point = &container;
    Interface::node_ptr figure;
    if (has_player) {
        // A damaged save can hold a DP that no integer holds.
        const std::int32_t value = math::to_int(std::trunc(data::status_data().dp));
        figure = unit_actor_hooks().status_figure(system, value, 1);
        if (figure) {
            point = container.push(figure).get();
        }
    }
    // Without a player the panel still appears as long as the valet table has entries.
    if (has_player || !data::dvalet_table().empty()) {
        push(*point, unit_actor_hooks().valet_panel(system));
    }
}

// Brings the pursuer onto the floor and returns its unit, driver, token and arrival sequence. The
// result is empty, and no unit is added, when a pursuer is already there, the player or the record
// is missing, or no unit could be made; callers have to expect that.
brought_bogey_t bring_bogey(system_t& system, gameid::UNIT_ID kind, const bogey_arrival_t& arrival,
                            const Interface::node_ptr& extra, std::int32_t mode) {
    const info::unitinf_t* record = info::find_unitinf(kind);
    if (system.bogey() || !system.player() || record == nullptr) {
        return {};
    }
    brought_bogey_t brought;
    brought.pursuer = unit::make_bogey_unit(&system, system.unit_serial(), record, system.seeds);
    if (!brought.pursuer) {
        return {};
    }
    // The pursuer acts and is saved with the others.
    system.add_unit(brought.pursuer);
    Interface::interface_t& facade = system.facade();
    brought.driver = facade.driver()->push(add_unit_actor(system, *brought.pursuer, mode));
    // In mode 1 the token stays null, and the arrival hook receives it that way.
    if (mode != 1) {
        brought.token = std::make_shared<int>(0);
    }
    // Without a node of the caller's the arrival follows the pursuer's actor, so that it is never left unplayed.
    brought.sequence = unit_actor_hooks().bogey_arrival(system, *brought.pursuer, arrival,
                                                        extra ? extra : brought.driver, brought.token, mode);
    // Set last: while the actor and the arrival are being built, this function has not yet named
    // the new unit as the system's pursuer.
    system.set_bogey(brought.pursuer);
    return brought;
}

// Sends the object to the maker for its type, and gives null for one that is neither a unit nor a
// lower object. The makers take changeable objects, hence the cast; it is valid to write through
// it only if the object was not itself created const.
Interface::node_ptr add_object_actor(system_t& system, const unit::object_t& object, std::int32_t mode) {
    auto& changeable = const_cast<unit::object_t&>(object);
    if (auto* unit = dynamic_cast<unit::unit_t*>(&changeable)) {
        return add_unit_actor(system, *unit, mode);
    }
    if (auto* lower = dynamic_cast<unit::lower_t*>(&changeable)) {
        return add_lower_actor(system, *lower, mode);
    }
    return nullptr;
}

// Hands back the same container in each case, so calls can be chained. With a null container, or a
// core that is not a system_t, nothing is pushed.
std::shared_ptr<driver::has_push_t> add_unit_to_stage(std::shared_ptr<driver::has_push_t> container, core::core_t& core,
                                                      unit::unit_t& unit) {
    if (auto* system = dynamic_cast<system_t*>(&core); system != nullptr && container) {
        static_cast<void>(container->push(add_unit_actor(*system, unit, mid_floor_mode)));
    }
    return container;
}

void connect_unit_actors() {
    // The facade argument is ignored, because the unit's own main supplies it; a unit without a
    // main gets no actor.
    act::unit_actor_pusher() = [](Interface::interface_t& /*facade*/, unit::unit_t& unit) -> Interface::node_ptr {
        return unit.main() != nullptr ? add_unit_actor(*unit.main(), unit, mid_floor_mode) : nullptr;
    };
    floor_maker_hooks().stage_actor = [](system_t& system, const unit::object_t& object, bool has_driver,
                                         std::int32_t option) -> Interface::node_ptr {
        // The hook's option is passed on as the mode.
        Interface::node_ptr node = add_object_actor(system, object, option);
        if (!node) {
            return node;
        }
        // Without a driver of the caller's the newcomers join in the stage's first container, one after another; a
        // caller that plays the appearance in its own driver gets the actor made in the stage's driver first.
        if (has_driver) {
            // The node is both queued here and returned, so a caller can hang more on it but need
            // not push it again.
            static_cast<void>(system.facade().driver()->push(node));
        } else {
            static_cast<void>(system.facade().front_driver()->push(node));
        }
        return node;
    };
}

} // namespace velmora::battle
