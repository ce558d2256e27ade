/*
 * Ties kind numbers to the code that carries them out. state_effect_kinds pairs each number with a
 * factory, and connect_state_usefulness files the npcs' tests under the same numbers in a table
 * that the npc skill use owns. connect_state_kinds runs both and adds the automatic capture
 * through a separate registration. A number changed in one list must be changed in the other, or a
 * kind would be judged by another kind's test.
 */
#include "battle/kinds/state_kinds.h"

#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/calling_kinds.h"
#include "battle/kinds/capture_kinds.h"
#include "battle/kinds/follow_up_kinds.h"
#include "battle/kinds/item_change_kinds.h"
#include "battle/kinds/item_state_kinds.h"
#include "battle/kinds/sense_kinds.h"
#include "battle/kinds/summon_kinds.h"
#include "battle/kinds/taking_kinds.h"
#include "battle/kinds/vital_kinds.h"
#include "battle/kinds/warp_kind.h"
#include "battle/resolve/factory.h"

namespace velmora::battle::kinds {

namespace {

// This number is absent from the list in state_effect_kinds, since it goes through
// set_resolution_kind instead.
constexpr std::int32_t auto_capture_kind = 74;

// Every instance has the same signature, which lets its plain address stand in the table whatever
// the kind. A new kind needs a constructor with these six arguments; inheriting those of action_t,
// as the sensing kinds do, is enough.
template <class Kind>
std::unique_ptr<logic::action_t> make_kind(act::action_t& order, logic::unit_snapshot_t& user,
                                           logic::footer_ids_t& footer_ids, logic::level_result_ctx_t& request,
                                           const info::skillinf_t& definition, const info::skillinf_t* header) {
    return std::make_unique<Kind>(order, user, footer_ids, request, definition, header);
}

} // namespace

// The list is built anew for each call, and no number occurs twice in it. An entry holds a
// function, not an action: an action comes into being only when the factory is called with an
// order and a user.
std::vector<logic::effect_kind_entry_t> state_effect_kinds() {
    // clang-format off
    return {
        {3, &make_kind<repair_t>},
        {7, &make_kind<warp_t>},
        {8, &make_kind<level_t>},
        {9, &make_kind<curse_t>},
        {11, &make_kind<capture_t>},
        {12, &make_kind<summon_t>},
        {13, &make_kind<call_t>},
        {14, &make_kind<refine_t>},
        {15, &make_kind<append_t>},
        {16, &make_kind<detector_t>},
        {17, &make_kind<retreat_t>},
        {18, &make_kind<cremation_t>},
        {23, &make_kind<oust_t>},
        {26, &make_kind<down_mtg_t>},
        {36, &make_kind<appraise_t>},
        {37, &make_kind<steal_t>},
        {41, &make_kind<e_summon_t>},
        {45, &make_kind<take_bomb_t>},
        {58, &make_kind<add_tp_t>},
        {62, &make_kind<take_t>},
        {67, &make_kind<jamming_t>},
        {71, &make_kind<r_summon_t>},
        {73, &make_kind<y_summon_t>},
        {75, &make_kind<s_summon_t>},
        {77, &make_kind<z_summon_t>},
        {78, &make_kind<sweets_t>},
        {79, &make_kind<decurse_t>},
        {80, &make_kind<append_vital_t>},
        {83, &make_kind<reset_hunger_t>},
        {84, &make_kind<handover_t>},
        {86, &make_kind<ensuite_t>},
    };
    // clang-format on
}

// Each assignment replaces what stood under its number, so a second run leaves the same tests in
// place. Kinds such as 8 and 12 get no test here.
void connect_state_usefulness() {
    using unit::unit_t;
    using line_t = const info::skillinf_t&;
    auto& tests = ai::kind_usefulness_tests();
    // The lambdas bring tests with different parameters to the one signature of the table; what a
    // test does not need stays unnamed.
    tests[3] = [](unit_t& user, unit_t& target, line_t line, std::int32_t) {
        return repair_usefulness(user, target, line);
    };
    tests[7] = [](unit_t& user, unit_t& target, line_t, std::int32_t) { return warp_usefulness(user, target); };
    tests[9] = [](unit_t&, unit_t& target, line_t line, std::int32_t) { return curse_usefulness(target, line); };
    // The detector's test reads only the floor and the line, so its answer is the same for every
    // target.
    tests[16] = [](unit_t& user, unit_t& target, line_t line, std::int32_t) {
        return detector_usefulness(user, target, line);
    };
    tests[23] = [](unit_t& user, unit_t& target, line_t, std::int32_t) { return oust_usefulness(user, target); };
    // The mode of the use is the steal test's flag: in mode 1 a key enemy passes over a target with nothing to take.
    tests[37] = [](unit_t& user, unit_t& target, line_t line, std::int32_t mode) {
        return steal_usefulness(user, target, line, mode);
    };
    tests[41] = [](unit_t& user, unit_t& target, line_t line, std::int32_t) {
        return e_summon_usefulness(user, target, line);
    };
    tests[45] = [](unit_t& user, unit_t& target, line_t line, std::int32_t) {
        return take_bomb_usefulness(user, target, line);
    };
    // This test answers useful or fallback, never useless, so a target without money is not ruled
    // out by it.
    tests[62] = [](unit_t& user, unit_t& target, line_t line, std::int32_t) {
        return take_usefulness(user, target, line);
    };
    tests[73] = [](unit_t& user, unit_t& target, line_t line, std::int32_t) {
        return y_summon_usefulness(user, target, line);
    };
    tests[77] = [](unit_t& user, unit_t& target, line_t line, std::int32_t) {
        return z_summon_usefulness(user, target, line);
    };
}

void connect_state_kinds() {
    for (const auto& kind : state_effect_kinds()) {
        (void)logic::set_effect_kind(kind.id, kind.make);
    }
    connect_state_usefulness();
    // Resolution makes the capture of what a use defeats itself, under a number that no line names.
    (void)logic::set_resolution_kind(auto_capture_kind, &make_auto_capture_line);
}

} // namespace velmora::battle::kinds
