/*
 * Ties effect kind numbers to the classes that carry them out and to the tests by which an npc
 * judges them. floor_effect_kinds is the one table of builders, and floor_kind_usefulness maps a
 * number to its test. connect_floor_kinds walks the table to register the builders, then has
 * connect_floor_usefulness walk it again for the tests. Uses of these kinds can be built through
 * the battle's table only after that call.
 */
#include "battle/kinds/floor_kinds.h"

#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/combine.h"
#include "battle/kinds/floor_object_kinds.h"
#include "battle/kinds/floor_state_kinds.h"
#include "battle/kinds/hit_point_kinds.h"
#include "battle/kinds/item_loss_kinds.h"
#include "battle/kinds/knockback.h"
#include "battle/kinds/message_kinds.h"
#include "battle/kinds/movement_kinds.h"
#include "battle/kinds/trap_kinds.h"
#include "battle/kinds/valet_formation.h"
#include "battle/resolve/hooks.h"

#include <memory>

namespace velmora::battle::logic {

namespace {

// Gives every kind class the same plain function signature, so that one table can hold them all. A
// class fits if it can be constructed from these six arguments, as one that inherits action_t's
// constructors can.
template <class Kind>
std::unique_ptr<action_t> make_kind(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                    level_result_ctx_t& request, const info::skillinf_t& definition,
                                    const info::skillinf_t* header) {
    return std::make_unique<Kind>(order, user, footer_ids, request, definition, header);
}

// For classes that take a seventh argument, their traits. The traits function is a template
// parameter, so the result still has the signature of make_kind; it is called anew for each action
// built.
template <class Kind, const alert_like_traits_t& (*traits)()>
std::unique_ptr<action_t> make_alert_kind(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                          level_result_ctx_t& request, const info::skillinf_t& definition,
                                          const info::skillinf_t* header) {
    return std::make_unique<Kind>(order, user, footer_ids, request, definition, header, traits());
}

} // namespace

// Each entry carries its own number, so the order of the lines has no meaning: 31 stands after 42
// and is still registered as 31. A new kind needs a line here even if it has a usefulness test,
// because both connect functions start from this table.
std::vector<floor_kind_entry_t> floor_effect_kinds() {
    return {
        {19, &make_kind<remove_t>},
        {20, &make_kind<dash_t>},
        {21, &make_kind<knockback_t>},
        {22, &make_kind<combine_t>},
        {25, &make_kind<rev_log_t>},
        {27, &make_kind<forget_map_t>},
        {29, &make_kind<forget_item_t>},
        {30, &make_kind<hit_t>},
        {32, &make_kind<drop_items_t>},
        {34, &make_kind<sacrifice_t>},
        {35, &make_kind<add_zone_t>},
        {38, &make_kind<req_step_t>},
        {42, &make_kind<absorb_t>},
        {31, &make_alert_kind<alert_t, &alert_traits>},
        {49, &make_kind<swap_t>},
        {51, &make_kind<walk_t>},
        {52, &make_alert_kind<dealert_t, &alert_traits>},
        {55, &make_kind<repos_valet_t>},
        {56, &make_kind<loss_t>},
        {59, &make_kind<add_trap_t>},
        {63, &make_kind<add_trap_fr_t>},
        {65, &make_kind<usage_rate_t>},
        {66, &make_kind<add_trap_ex_t>},
        {68, &make_kind<drop_equip_t>},
        {69, &make_kind<message_t>},
        {70, &make_kind<unequip_t>},
        {72, &make_kind<dark_kfh_t>},
        {76, &make_kind<the_world_t>},
        {81, &make_alert_kind<anacoustic_t, &anacoustic_traits>},
        {82, &make_alert_kind<deanacoustic_t, &anacoustic_traits>},
        {87, &make_kind<reserve_t<1>>},
        {88, &make_kind<reserve_t<2>>},
        {89, &make_kind<reserve_t<3>>},
        {90, &make_kind<add_trap_eff_t>},
    };
}

// The lambdas capture nothing, which lets them turn into plain function pointers. They bring tests
// with different parameters to one signature: only 22 and 65 pass the mode on, and 59 and 65
// ignore the target.
floor_kind_usefulness_t floor_kind_usefulness(std::int32_t kind) {
    using unit::unit_t;
    using line_t = const info::skillinf_t&;
    switch (kind) {
    case 21:
        return [](unit_t& user, unit_t& target, line_t line, std::int32_t) {
            return knockback_useful(user, target, line);
        };
    case 22:
        return [](unit_t& user, unit_t& target, line_t line, std::int32_t mode) {
            return combine_useful(user, target, line, mode);
        };
    case 29: return [](unit_t& user, unit_t& target, line_t, std::int32_t) { return forget_item_useful(user, target); };
    case 31: return [](unit_t& user, unit_t& target, line_t, std::int32_t) { return alert_useful(user, target); };
    case 32: return [](unit_t& user, unit_t& target, line_t, std::int32_t) { return drop_items_useful(user, target); };
    case 49: return [](unit_t& user, unit_t& target, line_t, std::int32_t) { return swap_useful(user, target); };
    case 52: return [](unit_t& user, unit_t& target, line_t, std::int32_t) { return dealert_useful(user, target); };
    case 56: return [](unit_t& user, unit_t& target, line_t, std::int32_t) { return loss_useful(user, target); };
    case 59: return [](unit_t& user, unit_t&, line_t line, std::int32_t) { return add_trap_useful(user, line); };
    case 65:
        return
            [](unit_t& user, unit_t&, line_t line, std::int32_t mode) { return usage_rate_useful(user, line, mode); };
    case 81: return [](unit_t& user, unit_t& target, line_t, std::int32_t) { return anacoustic_useful(user, target); };
    case 82:
        return [](unit_t& user, unit_t& target, line_t, std::int32_t) { return deanacoustic_useful(user, target); };
    // A kind without a test is a normal case: 20, for example, is in the table but ends here, and
    // connect_floor_usefulness then registers nothing for it.
    default: return nullptr;
    }
}

void connect_floor_usefulness() {
    // Only numbers found in the table are asked for, so a case added to the switch alone would
    // never be reached from here. Entries are assigned by number, so a repeated call writes the
    // same tests again.
    for (const auto& kind : floor_effect_kinds()) {
        if (const floor_kind_usefulness_t test = floor_kind_usefulness(kind.id)) {
            ai::kind_usefulness_tests()[kind.id] = test;
        }
    }
}

void connect_floor_kinds() {
    for (const auto& kind : floor_effect_kinds()) {
        (void)set_effect_kind(kind.id, kind.make);
    }
    connect_floor_usefulness();
    // remove_t, kind 19, asks whether its user stands in a zone through this hook and not by a
    // direct call.
    use_hooks().stands_in_zone = &stands_in_zone;
}

} // namespace velmora::battle::logic
