#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/ai/defeat_rules.h"
#include "battle/kinds/state_lines.h"
#include "battle/logic/condition_kinds.h"
#include "battle/system/floor_items.h"
#include "battle/system/main.h"
#include "battle/system/rewards.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds_rest.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "data/tables/difficulty.h"
#include "foundation/util/grid.h"
#include "store/items/generation.h"
#include "store/rules/chances.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>

namespace velmora::battle {
namespace {

constexpr std::int32_t received_conditions_text = 234;
/// The log's line kind of a use's lines.
constexpr std::int32_t use_line_kind = 8;

/// Passive 125 gives the condition for its table's turns; the answer is the receiver's conditions before it.
bool grant_condition(unit::unit_t& unit, gameid::CONDITION_ID id, std::vector<std::int32_t>& before) {
    const info::conditioninf_t* record = info::find_conditioninf(id);
    if (record == nullptr) {
        return false;
    }
    logic::given_condition_t given =
        logic::give_condition(unit, unit, *record, 0, std::numeric_limits<std::int32_t>::min(), 0);
    before = std::move(given.before);
    return given.landed;
}

/// Inside a use: the lines, then the receiver's condition marks drawn again at the end of the performance.
void present_granted_conditions(act::action_t& order, unit::unit_t& receiver,
                                const std::vector<gameid::CONDITION_ID>& conditions,
                                const std::vector<std::int32_t>& before) {
    for (std::u16string& line : granted_condition_lines(receiver, conditions, before)) {
        kinds::log_line(order, use_line_kind, std::move(line));
    }
    auto shown = std::make_unique<act::actor_condition_so>();
    shown->id = receiver.id();
    shown->late = true;
    shown->latest = true;
    turn::turn_hooks().condition_marks(receiver, shown->conditions, shown->passives);
    order.suborders.push_back(std::move(shown));
}

/// Outside a use: the lines as orders about the receiver, then its condition display.
void present_granted_condition_orders(act::order_list_t& orders, unit::unit_t& receiver,
                                      const std::vector<gameid::CONDITION_ID>& conditions,
                                      const std::vector<std::int32_t>& before) {
    for (std::u16string& line : granted_condition_lines(receiver, conditions, before)) {
        orders.push_back(turn::emplace_log_order(receiver, nullptr, std::move(line)));
    }
    orders.push_back(turn::make_actor_condition_order(receiver, receiver.id(), receiver.condition_values(), {}));
}

/// A defeat by the party may leave a kotodama: the family's word that the scenario has opened, as an event on the
/// player's cell for the scripts.
void connect_kotodama(ai::defeat_hooks_t& hooks) {
    hooks.race_defeat_event = [](gameid::RACE_ID race, bool special) {
        system_t* system = system_t::current();
        return system != nullptr ? kotodama_drop(*system, race, special) : 0;
    };
    hooks.add_defeat_event = [](std::int32_t kotodama, math::point_t cell) {
        data::dung2_record().kotodama_events.push_back({kotodama, grid_cell_index(cell)});
    };
}

/// Otherwise it may leave souls: the youkon kind by the reward floor's odds, and as many souls on the player's cell as
/// the reward floor gives that kind.
void connect_youkon(ai::defeat_hooks_t& hooks) {
    hooks.defeat_mark_kind = [](bool special, std::int32_t mode) {
        system_t* system = system_t::current();
        return system != nullptr ? youkon_drop_kind(*system, special, mode != 0) : 0;
    };
    hooks.defeat_mark_slot = [](std::int32_t kind) {
        system_t* system = system_t::current();
        return system != nullptr ? reward_floor_value(*system, kind) : 0;
    };
    hooks.store_defeat_mark = [](std::int32_t souls, math::point_t cell) {
        auto& events = data::dung2_record().youkon_events;
        events.insert(events.end(), static_cast<std::size_t>(std::max(souls, 0)), grid_cell_index(cell));
    };
}

/// The record points of a companion's race: the record kind by the growth floor's odds, counted from that floor.
void connect_record_points(ai::defeat_hooks_t& hooks) {
    hooks.race_point_roll = [](gameid::RACE_ID race, const unit::unit_t& defeated, std::int32_t mode) {
        system_t* system = system_t::current();
        return system != nullptr ? record_drop_kind(*system, race, &defeated, mode != 0) : 0;
    };
    hooks.race_point_record = []() -> const info::floorinf_t* {
        system_t* system = system_t::current();
        const auto& floors = reward_hooks().offset_floors;
        return system != nullptr && floors ? floors(*system).growth : nullptr;
    };
}

/// A special drop or a token becomes an item of the current floor, rolled on the battle's item engines.
void adjust_drop(data::item_record_t& item) {
    system_t* system = system_t::current();
    if (system == nullptr) {
        return;
    }
    const info::difficultyinf_t* difficulty = system->difficulty();
    roll_on_item_engines(*system, [&](data::item_engines_t& engines) {
        data::init_item(item, system->current_floorinf(), engines,
                        {.difficulty = difficulty != nullptr ? difficulty->id : 0});
    });
}

/// What the fallen unit and the floor run still hold for the presentation.
void connect_leftovers(ai::defeat_hooks_t& hooks) {
    hooks.hand_presentation = [](unit::unit_t& unit) { unit.attach_to_actor(); };
    // A fixed object that breaks ends the floor-objects step's work on what lies under the player.
    hooks.release_pending = [] {
        const system_t* system = system_t::current();
        if (const auto run = system != nullptr ? system->run() : nullptr) {
            run->release_pending_objects();
        }
    };
    hooks.adjust_drop = adjust_drop;
}

} // namespace

std::vector<std::u16string> granted_condition_lines(const unit::unit_t& receiver,
                                                    const std::vector<gameid::CONDITION_ID>& conditions,
                                                    const std::vector<std::int32_t>& before) {
    std::vector<std::u16string> lines{kinds::named_line(received_conditions_text, receiver)};
    for (const gameid::CONDITION_ID id : conditions) {
        const bool had = std::ranges::find(before, id) != before.end();
        const logic::condition_message_t message = logic::condition_message(id, had != receiver.has_condition(id), had);
        if (message.line != 0) {
            lines.push_back(kinds::named_line(message.line, receiver));
        }
    }
    return lines;
}

void connect_kinds_rest_defeats() {
    ai::defeat_hooks_t& hooks = ai::defeat_hooks();
    connect_kotodama(hooks);
    connect_youkon(hooks);
    connect_record_points(hooks);
    connect_leftovers(hooks);
    hooks.grant_condition = grant_condition;
    hooks.condition_suborders = present_granted_conditions;
    hooks.condition_orders = present_granted_condition_orders;
    // The token of a special unit comes from btConfig's second item list, on the engine that rolled for it.
    hooks.token_item = [] {
        return data::pick_config_weighted(true, data::dungeon_word(data::dungeon_word_t::general));
    };
}

} // namespace velmora::battle
