/*
 * Builds the callbacks through which battle rules add orders, suborders and log lines, or pick and
 * gather passives and items. Most hold references to the action, order list or output container
 * they were given, so those must outlive the callback. Ids and display values are often copied at
 * creation and do not follow later changes. Several filters do their work by collecting into the
 * caller's container and answer false for each record, so their result is in the container and not
 * in the return value.
 */
#include "battle/turn/rule_callbacks.h"

#include "battle/act/move_orders.h"
#include "battle/act/records.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/reaction.h"
#include "battle/resolve/support.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/suborder_emplacers.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/text/message.h"

namespace velmora::battle::turn {
namespace {

/// The command word of a stay.
constexpr std::int32_t stay_command = 0x10000082;
/// The support events of a move's first and second reach findings.
constexpr std::int32_t first_reach_event = 152;
constexpr std::int32_t second_reach_event = 153;
/// The aura kind of passive 79's glow.
constexpr std::int32_t passive79_aura = 2;

// Only the low byte decides: zero is one side and any other value the other. Thus 0x000 and 0x200
// are on the same side, as are 1 and 2.
bool same_side(std::uint32_t shape, std::uint32_t type) {
    return ((shape & 0xffu) == 0) == ((type & 0xffu) == 0);
}

/// The line of a trap that an attack set off.
constexpr std::int32_t trap_set_off_line = 128;

} // namespace

bool reveal_trap(act::action_t& action, unit::lower_t& object, const unit::unit_t& user) {
    // The type test comes first, so the ignition hook is not called for an object that is not a
    // trap. A trap that the hook declines adds neither suborder nor line.
    if (dynamic_cast<unit::ltrap_t*>(&object) == nullptr || !logic::use_hooks().ignite_if_dormant(object)) {
        return false;
    }
    action.suborders.push_back(std::make_unique<act::ignite_actor_t>(object.id()));
    // The line is the one of a trap passed over, which names who passed it: here the attack's user.
    bt_message_t line{bt_text_expand(trap_set_off_line)};
    // The user's name goes in before the trap's, and the second call works on the text the first
    // one left.
    unit::format_unit_name(line, user);
    emplace_show_log<8>(action, std::move(unit::format_object_name(line, object).text));
    return false;
}

// The callback holds the player by shared pointer, so it may run after the caller has let go of
// its own. When run, it resets the command fields to a stay before it appends the order, and the
// weapon argument is ignored.
step_callback_t stay_step(const std::shared_ptr<unit::player_unit_t>& player, std::int32_t value, std::uint8_t flag) {
    return [player, value, flag](order_list_t& orders, std::shared_ptr<act::action_t>&, logic::FLICK_WEAPON&) {
        logic::pc_t& pc = logic::pc_of(*player);
        pc.command_word = stay_command;
        pc.command_value = 0;
        pc.command_flag = false;
        auto still = std::make_shared<act::still_t>();
        still->id = player->id();
        still->dir = value;
        still->running = flag != 0;
        orders.push_back(std::move(still));
        return false;
    };
}

data::passive_filter_t passive_fits_targets(const act::action_t& action, const unit::unit_t& acting) {
    const std::uint32_t type = acting.type;
    const gameid::UNIT_ID id = acting.id();
    // Type and id are fixed when the filter is made, but the action is read at each call, so
    // subjects added in between count.
    return [&action, type, id](const info::passiveinf_t& record) {
        // The bits are alternatives: 0x2 wants a subject on the other side, 0x1 one on the same
        // side, 0x4 the acting unit itself. A value of 3 accepts any subject. No bits, or an
        // action without subjects, fits nothing.
        const auto flags = static_cast<std::uint32_t>(record.params[0]);
        const auto any_subject = [&action](const auto& test) {
            return std::any_of(action.subjects.begin(), action.subjects.end(), test);
        };
        const bool holds = ((flags & 0x2u) != 0 &&
                            any_subject([type](const act::subject_t& s) { return !same_side(s.shape, type); })) ||
                           ((flags & 0x1u) != 0 &&
                            any_subject([type](const act::subject_t& s) { return same_side(s.shape, type); })) ||
                           ((flags & 0x4u) != 0 && any_subject([id](const act::subject_t& s) { return s.id == id; }));
        if (!holds) {
            return false;
        }
        // Fitting the targets is not enough; the skill's kind must also equal one of the three
        // listed.
        const std::int32_t kind = action.skill.kind;
        return kind == record.params[1] || kind == record.params[2] || kind == record.params[3];
    };
}

std::function<void(const std::u16string&)> log_line_order(order_list_t& orders, const unit::unit_t& unit,
                                                          const unit::unit_t* partner) {
    // The unit is held by reference and the partner as a plain pointer, so both must still exist
    // when a line is logged.
    return [&orders, &unit, partner](const std::u16string& text) {
        orders.push_back(emplace_log_order(unit, partner, text));
    };
}

std::function<void(const std::u16string&, std::int32_t)> timed_log_line(act::action_t& action,
                                                                        std::int32_t default_timing) {
    return [&action, default_timing](const std::u16string& text, std::int32_t t) {
        // Zero asks for the default timing. If that is zero as well, the switch falls to its
        // default case.
        if (t == 0) {
            t = default_timing;
        }
        // The template argument is the timing plus 4: -4 goes to 0, and 4 to 8. A timing of 5
        // drops the line, and values outside this range are treated like 0. The cases are spelled
        // out because a template argument must be a constant.
        switch (t) {
        case -4: emplace_show_log<0>(action, text); break;
        case -3: emplace_show_log<1>(action, text); break;
        case -2: emplace_show_log<2>(action, text); break;
        case -1: emplace_show_log<3>(action, text); break;
        case 1: emplace_show_log<5>(action, text); break;
        case 2: emplace_show_log<6>(action, text); break;
        case 3: emplace_show_log<7>(action, text); break;
        case 4: emplace_show_log<8>(action, text); break;
        case 5: break;
        default: emplace_show_log<4>(action, text); break;
        }
    };
}

std::function<void(std::shared_ptr<const void>&&, const unit::bogey_unit_t*)> bogey_removed(act::action_t& action) {
    // The two parts are independent: there may be a unit to erase, a handle to discard, both or
    // neither.
    return [&action](std::shared_ptr<const void>&& handle, const unit::bogey_unit_t* other) {
        if (other != nullptr) {
            act::erase_actor_t& erased = emplace_erase_actor(action, other->id(), false);
            erased.delay = 0.5;
        }
        if (handle) {
            // The callback takes over the handle and moves it into the suborder.
            push_suborder(action, make_discard_object(3, std::move(handle)));
        }
    };
}

std::function<void(const unit::bogey_unit_t&)> bogey_erased(act::action_t& action) {
    return [&action](const unit::bogey_unit_t& bogey) {
        act::erase_actor_t& erased = emplace_erase_actor(action, bogey.id(), true);
        erased.delay = 0.5;
    };
}

std::function<void(bool)> aura_change(act::action_t& action, const unit::unit_t& unit) {
    const gameid::UNIT_ID id = unit.id();
    // Copied now, so the callback does not need the unit later and shows these values for both on
    // and off.
    const std::array<float, 2> values = unit.passives_119();
    return [&action, id, values](bool on) {
        push_suborder(action.suborders,
                      suborder_makers().aura(id, Interface::aura_t{passive79_aura, values[0], values[1]}, on));
    };
}

std::function<void(unit::unit_t&, std::int32_t, const std::shared_ptr<unsigned>&, bool)>
scope_suborder(act::action_t& action) {
    return [&action](unit::unit_t&, std::int32_t range, const std::shared_ptr<unsigned>& token, bool on) {
        // The suborder gets only a weak reference, so it does not keep the token alive.
        push_suborder(action.suborders, suborder_makers().scope(range, std::weak_ptr<const void>(token), on));
    };
}

std::function<void(std::int32_t, bool)> passive_display(act::action_t& action, const unit::unit_t& unit) {
    // Only the id is kept, so the unit itself may be gone when the mark is shown.
    const gameid::UNIT_ID id = unit.id();
    return [&action, id](std::int32_t passive, bool on) {
        push_suborder(action.suborders, suborder_makers().passive_mark(id, passive, on));
    };
}

std::function<void(bool, bool)> support_triggers(order_list_t& orders, unit::unit_t& unit) {
    // A support that the move sets off is used at once, as the unit's own act, among the step's orders.
    const logic::support_action_t as_act = [&orders, &unit](std::int32_t, const info::passiveinf_t&,
                                                            const info::skillinf_t& skill,
                                                            const logic::SUPPORT::hit_support_passive_t&) {
        // The request lives on the stack and ends with this call.
        logic::level_result_ctx_t request(&skill, logic::reaction_kind::support, nullptr, 0);
        npc_phase_services().npc_act_begin(orders, unit, request, false);
        return true;
    };
    // The handler is copied in, but the unit and the order list remain references. When both
    // findings hold, the first event's supports are triggered before the second's.
    return [&unit, as_act](bool first, bool second) {
        if (first) {
            logic::trigger_support_skills(unit, first_reach_event, as_act);
        }
        if (second) {
            logic::trigger_support_skills(unit, second_reach_event, as_act);
        }
    };
}

std::function<bool(const data::item_record_t&)> count_item_kind(std::map<std::int32_t, counted_items_t>& counted) {
    constexpr std::int32_t counted_kind = 0x21000062;
    return [&counted](const data::item_record_t& item) {
        // Counts stacks of the one kind whose lowest flag bit is clear; entries without item data
        // or with an empty stack are left out.
        if (item.info != nullptr && item.info->appearance_id == counted_kind && (item.flags & 0x1u) == 0 &&
            item.stack > 0) {
            // The first stack of an id creates its entry. Stacks of 3 and 5 give a total of 8 and
            // two listed stacks, whose pointers refer to the caller's items and are valid only as
            // long as those are.
            counted_items_t& entry = counted[item.id];
            entry.total += item.stack;
            entry.stacks.emplace_back(static_cast<double>(item.stack), &item);
        }
        return false;
    };
}

data::passive_filter_t collect_granted_skills(std::map<std::int32_t, std::map<std::int32_t, std::int32_t>>& by_group) {
    return [&by_group](const info::passiveinf_t& record) {
        // One parameter packs two numbers: with 5 in the low half and 2 in the high half, the
        // skills are granted at level 5 in group 2.
        const std::int32_t level = record.params.low_half(0);
        const std::int32_t group = record.params.high_half(0);
        for (std::size_t i = 1; i <= 3; ++i) {
            const std::int32_t skill = record.params[i];
            // This value ends the list, so later slots are not read. An id without a skill record
            // is merely skipped.
            if (skill == INT32_MIN) {
                break;
            }
            if (info::skillinf_lookup(skill) == nullptr) {
                continue;
            }
            // A skill granted twice in a group keeps its higher level, whatever the order: 3 and
            // then 5 gives 5, and so does 5 and then 3.
            auto [entry, fresh] = by_group[group].try_emplace(skill, level);
            if (!fresh) {
                entry->second = std::max(entry->second, level);
            }
        }
        return false;
    };
}

data::passive_filter_t collect_by_chance(std::vector<const info::passiveinf_t*>& out, std::uint32_t user_type,
                                         Xorshift::xorshift_t<64>& engine) {
    // Chooses the column of chances by the user's type. A non-zero low byte takes column 0;
    // otherwise bit 0x02 of the second byte decides, so 0x0200 takes column 2 and 0x0100 column 1.
    std::size_t k = 0;
    if ((user_type & 0xffu) == 0) {
        k = ((user_type >> 8) & 0x02u) != 0 ? 2 : 1;
    }
    return [&out, &engine, k](const info::passiveinf_t& record) {
        const double chance = record.values[k];
        // The engine is drawn from only for chances strictly between 0 and 1. Drawing for certain
        // or impossible ones too would shift the later draws and change a replay. The draw must be
        // below the chance: 0.25 against 0.25 fails.
        if (chance >= 1 || (chance > 0 && chance > uniform_real_53(engine))) {
            out.push_back(&record);
        }
        return false;
    };
}

data::passive_filter_t collect_matching_values(std::vector<std::int32_t>& out, std::int32_t value) {
    return [&out, value](const info::passiveinf_t& record) {
        // The second parameter is the key and the first the value gathered. Repeated values stay
        // in the list, in the order the records are offered.
        if (record.params[1] == value) {
            out.push_back(record.params[0]);
        }
        return false;
    };
}

} // namespace velmora::battle::turn
