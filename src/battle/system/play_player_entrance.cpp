#include "battle/system/play_player_entrance.h"
#include "battle/system/battle_setup.h"

#include "battle/act/order.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/turn/cell_events.h"
#include "battle/turn/condition_orders.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "foundation/system/elapsed.h"
#include "interface/interface.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace velmora::battle {

namespace {

/// The set-up's own mode for an actor: the companions' HUD entries come with it.
constexpr std::int32_t setup_mode = 0;
/// The pursuer that follows a changed player arrives without a wait of its own; the entrance holds the stage.
constexpr std::int32_t changed_pursuer_mode = 2;
/// While the stage holds for the entrance, the new player's actor is kept out of sight, ahead of every other fade.
constexpr std::int32_t entrance_fade_priority = -1;
/// The pursuer settles beside the new player before the stage goes on.
constexpr double pursuer_settle_seconds = 1.0 / 6.0;
/// The players who are replaced fade out just after the pursuer has settled.
constexpr double replaced_fade_seconds = pursuer_settle_seconds + 0.05;

/// A character greets again only this long after its own greeting, or after another's.
constexpr double same_kind_greeting_gap = 5.0;
constexpr double other_kind_greeting_gap = 3.0;
/// A silenced character says nothing.
constexpr gameid::CONDITION_ID silenced = 0x24000005;

/// Conditions that change a body's look, each with the id that keeps that change from being announced.
struct quiet_look_t {
    gameid::CONDITION_ID condition;
    gameid::CONDITION_ID quiet;
};
constexpr std::array<quiet_look_t, 3> quiet_looks{{
    {static_cast<gameid::CONDITION_ID>(0x24000011), static_cast<gameid::CONDITION_ID>(0x24800001)},
    {static_cast<gameid::CONDITION_ID>(0x24000012), static_cast<gameid::CONDITION_ID>(0x24800002)},
    {static_cast<gameid::CONDITION_ID>(0x24000035), static_cast<gameid::CONDITION_ID>(0x24800003)},
}};

[[nodiscard]] bool holds_stage(player_entrance_t mode) {
    return mode == player_entrance_t::wait_and_cry || mode == player_entrance_t::wait;
}

[[nodiscard]] bool greets(player_entrance_t mode) {
    return mode == player_entrance_t::wait_and_cry || mode == player_entrance_t::cry;
}

/// A player of a speaking kind greets as it comes in, unless it greeted (or another did) a moment ago; one who is down
/// or silenced keeps quiet, though the moment still counts as its greeting.
void greet(system_t& system, const unit::player_unit_t& player, const Interface::node_ptr& node) {
    const info::unitinf_t* record = player.record();
    if (record == nullptr || !record->has(info::unit_flag_t::speaks) ||
        !take_greeting(greeting_record(), record->id, ElapsedSeconds())) {
        return;
    }
    if (player.hp() >= 1.0 && !player.has_condition(silenced)) {
        static_cast<void>(node->push(system.facade().greeting_cry(record->id)));
    }
}

/// A new player who brings a changed look along takes it on at once and without a word: the look's conditions are
/// shown as gained, with the ids that keep them quiet.
void show_brought_look(system_t& system, unit::player_unit_t& player, const Interface::node_ptr& node) {
    turn::condition_list_t before = player.condition_values();
    turn::condition_list_t after = before;
    bool brought = false;
    for (const quiet_look_t& look : quiet_looks) {
        if (std::ranges::binary_search(before, look.condition)) {
            std::erase(before, look.condition);
            after.push_back(look.quiet);
            brought = true;
        }
    }
    if (!brought) {
        return;
    }
    std::ranges::sort(after);
    act::order_list_t orders;
    turn::set_passive_orders2(orders, player, before, after, {}, nullptr, 0, 0);
    if (orders.empty()) {
        return;
    }
    Interface::interface_t* const facade = &system.facade();
    static_cast<void>(
        node->push(facade->call([facade, orders = std::move(orders)] { act::run_orders(*facade, orders); })));
}

/// The other kind's pursuer takes the place of the one that followed the player before.
void change_pursuer(system_t& system, unit::player_unit_t& player, const Interface::node_ptr& node, bool entrance) {
    const std::shared_ptr<unit::bogey_unit_t> pursuer = system.bogey();
    if (!pursuer) {
        return;
    }
    Interface::interface_t& facade = system.facade();
    system.set_bogey(nullptr);
    static_cast<void>(node->push(facade.erase_actor(pursuer->id())));
    system.remove_unit(pursuer->id());
    const gameid::RACE_ID partner = partner_kind(pursuer->record() != nullptr ? pursuer->record()->id : 0);
    if (partner == 0) {
        return;
    }
    const brought_bogey_t brought = bring_bogey(system, partner, {}, node, changed_pursuer_mode);
    if (!entrance || !brought.pursuer || !brought.sequence) {
        return;
    }
    static_cast<void>(brought.sequence->push(facade.set_cell(player.id(), player.position()))
                          ->push(facade.set_cell(brought.pursuer->id(), brought.pursuer->position()))
                          ->push(facade.wait_time(pursuer_settle_seconds))
                          ->push(facade.release(brought.token)));
}

/// After an entrance every other player leaves the floor and fades out. Without one, only the player replaced here
/// loses its actor: the caller takes it from the floor.
void let_replaced_go(system_t& system, const unit::player_unit_t& player, const unit::player_unit_t* replaced,
                     const Interface::node_ptr& node, bool entrance) {
    Interface::interface_t& facade = system.facade();
    if (!entrance) {
        if (replaced != nullptr && replaced->id() != player.id()) {
            static_cast<void>(node->push(facade.erase_actor(replaced->id())));
        }
        return;
    }
    std::vector<gameid::UNIT_ID> others;
    for (const auto& [id, object] : system.units()) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        if (unit != nullptr && id != player.id() && (unit->type & unit::type_bit::player) != 0) {
            others.push_back(id);
        }
    }
    for (const gameid::UNIT_ID id : others) {
        system.remove_unit(id);
        auto token = std::make_shared<int>(0);
        static_cast<void>(node->push(facade.fade_actor(id, token, {}, {}, 0, -1))
                              ->push(facade.wait_time(replaced_fade_seconds))
                              ->push(facade.erase_actor(id))
                              ->push(facade.release(std::move(token))));
    }
}

} // namespace

Interface::node_ptr present_player_actor(system_t& system, unit::player_unit_t& player, player_entrance_t mode,
                                         const unit::player_unit_t* replaced) {
    Interface::interface_t& facade = system.facade();
    Interface::node_ptr node = add_unit_actor(system, player, setup_mode);
    if (!node) {
        return nullptr;
    }
    const bool entrance = holds_stage(mode);
    // The stage holds until the new player has come in; meanwhile the player's actor stays out of sight, and it
    // fades in when the hold ends.
    std::shared_ptr<int> hold;
    if (entrance) {
        hold = std::make_shared<int>(0);
        static_cast<void>(facade.driver()->push(facade.wait_watch(hold)));
        static_cast<void>(node->push(facade.fade_actor(player.id(), hold, {}, {}, entrance_fade_priority, 0.0)));
    }
    static_cast<void>(node->push(facade.set_player_actor(portrait_actor_of(player))));
    if (greets(mode)) {
        greet(system, player, node);
    }
    show_brought_look(system, player, node);
    change_pursuer(system, player, node, entrance);
    let_replaced_go(system, player, replaced, node, entrance);
    // The cockpit takes the new player's hit points and TP.
    static_cast<void>(node->push(facade.update_player_hp(player.hp(), player.max_hp(), false)));
    static_cast<void>(
        node->push(facade.update_tp(player.id(), unit::player_tp_capped(), unit::player_tp_cap(), false)));
    // The floor's markers follow the new player once it stands there.
    const std::weak_ptr<unit::player_unit_t> weak =
        std::static_pointer_cast<unit::player_unit_t>(player.shared_from_this());
    const Interface::node_ptr marker = facade.call([weak] {
        if (const auto still = weak.lock();
            still && still->main() != nullptr && still->main()->find_unit(still->id())) {
            turn::make_upd_marker(*still);
        }
    });
    if (entrance) {
        static_cast<void>(node->push(facade.release(std::move(hold)))->push(marker));
    } else {
        static_cast<void>(node->push(marker));
    }
    static_cast<void>(facade.front_driver()->push(node));
    return node;
}

greeting_record_t& greeting_record() {
    static greeting_record_t record;
    return record;
}

bool take_greeting(greeting_record_t& record, gameid::RACE_ID kind, double now) {
    const double gap = kind == record.kind ? same_kind_greeting_gap : other_kind_greeting_gap;
    if (!(now > record.at + gap)) {
        return false;
    }
    record = {kind, now};
    return true;
}

void connect_player_entrance() {
    player_setup_hooks().present_player = [](system_t& system, unit::player_unit_t& player, player_entrance_t mode,
                                             const std::shared_ptr<unit::player_unit_t>& replaced) {
        return present_player_actor(system, player, mode, replaced.get());
    };
}

} // namespace velmora::battle
