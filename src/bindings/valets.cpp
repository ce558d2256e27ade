/*
 * Gives scripts the roster of valets with their levels, youkon and youriki. Callers name a valet
 * by id, and the functions here look up the record, cover the case that there is none, and leave
 * the rules to the valet store. Changes of level share one path that also updates the best
 * experience, and additions share a saturating sum. The functions at the end work on the raw Lua
 * state, because their arguments may be missing or they return several values.
 */
#include "store/valets/valets.h"

#include "bindings/families.h"
#include "foundation/util/numeric.h"
#include "store/party/players.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/build_up.h"
#include "store/valets/spoofers.h"
#include "store/valets/youkon.h"
#include "store/valets/youriki.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace bindings {
namespace {

using namespace velmora::data;
namespace info = velmora::info;
using info::level_result_t;
using std::int32_t;

/// The party cannot change on a floor.
bool activate_valet(int32_t id, bool active) {
    // A refusal on a running floor changes nothing and answers false, even for a valet that the
    // player has.
    if (party_hooks().floor_running()) {
        return false;
    }
    // An id that is not in the roster can only be set inactive. The result says whether the valet
    // exists, not whether it is active: switching off an existing one gives true.
    set_valet_active(id, active && has_valet(id));
    return has_valet(id);
}

int32_t valet_exp(int32_t id) {
    const valet_record_t* const valet = find_valet(id);
    return valet ? valet->level.experience : 0;
}

int32_t initial_level(int32_t id) {
    const info::unitinf_t* const unit = info::find_unitinf(id);
    // The kind is tested before unit->unit is read, so descriptions of other kinds give 0.
    return unit && unit->kind == info::unit_kind_t::unit ? unit->unit.initial_level : 0;
}

/// What a script gives a companion counts toward its best.
level_result_t::kind_t change_level(int32_t id, auto&& change) {
    // Without a record the change is not called and the default result stands. The best experience
    // is raised after the change, so that it sees the new value.
    valet_record_t* const valet = edit_valet(id);
    const level_result_t result = valet ? change(*valet) : level_result_t();
    raise_best_exp_by_id(id);
    return result.kind;
}

void bind_roster(script::api_t& api) {
    api.bind("BTL_IsValetExist", has_valet);
    api.bind("BTL_IsValetActive", [](int32_t id) { return avalet_table().contains(id); });
    api.bind("_BTL_IsValetAlive", [](int32_t id) { return status_entry(id) >= 1; });
    api.bind("BTL_GetValetCount", [] { return dvalet_table().size(); });
    api.bind("BTL_SetValetActive", activate_valet);
    // The answer tells whether the id was usable, not whether a valet was there to erase.
    api.bind("BTL_EraseValet", [](int32_t id) {
        erase_valet(id);
        return id != 0;
    });
    api.bind("BTL_ResetActiveValets", reset_active_valets);
    api.bind("BTL_NormalizeSpoofer", normalize_spoofers);
}

void bind_levels(script::api_t& api) {
    api.bind("BTL_GetValetLevel", valet_level);
    api.bind("BTL_GetValetExp", valet_exp);
    api.bind("BTL_GetValetMinLevel", initial_level);
    // The id is accepted but not used: one cap holds for every valet.
    api.bind("_BTL_GetValetMaxLevel", [](int32_t) { return level_cap(); });
    api.bind("BTL_GetRemainExp", valet_exp_to_next);
    api.bind("BTL_GetTenderExp", valet_exp_span);
    api.bind("BTL_SetValetLevel", [](int32_t id, int32_t level) {
        // The new level is captured by value; change_level supplies the record and runs the lambda
        // before it returns.
        return change_level(id, [=](valet_record_t& valet) { return set_valet_level(valet, level); });
    });
    api.bind("BTL_SetValetExp", [](int32_t id, int32_t exp) {
        return change_level(id, [=](valet_record_t& valet) { return valet.level.set_experience(exp, level_cap()); });
    });
    api.bind("BTL_AddValetExp", [](int32_t id, int32_t delta) {
        return change_level(id, [=](valet_record_t& valet) { return add_valet_exp(valet, delta); });
    });
    api.bind("BTL_BuildUpValet", [](int32_t id, int32_t levels) {
        // build_up_valet finds the valet by id, so the record goes unused here. If it gives no
        // result, the default one is reported. With an unknown id change_level does not call it at
        // all.
        return change_level(id, [=](valet_record_t&) { return build_up_valet(id, levels).value_or(level_result_t()); });
    });
}

void bind_youkon(script::api_t& api) {
    api.bind("BTL_GetYoukon", [] { return ivalue_at(ivalue::youkon); });
    api.bind("BTL_GetYoukonLimit", youkon_amount_limit);
    api.bind("BTL_SetYoukon", set_ivalue4_capped);
    api.bind("BTL_AddYoukon", [](int32_t delta) {
        // A delta of 0 returns 0, not the present amount, and sets nothing. Otherwise the sum
        // stops at the ends of the 32-bit range before the cap is applied: 2147483600 + 100
        // becomes 2147483647 and does not wrap to a negative number.
        return delta == 0 ? 0 : set_ivalue4_capped(saturating_add(ivalue_at(ivalue::youkon), delta));
    });
    api.bind("_BTL_GetValetYoukon", valet_param);
    api.bind("_BTL_GetValetYoukonLimit", valet_youkon_limit);
    api.bind("BTL_SetValetYoukon", set_valet_youkon);
    api.bind("BTL_AddValetYoukon", add_valet_youkon);
    api.bind("BTL_ComputeSetYoukonCost", [](int32_t id, int32_t index, int32_t value) {
        const valet_record_t* const valet = find_valet(id);
        // Without a valet the cost is 0, the same answer as for a change that costs nothing.
        return valet ? youkon_cost(*valet, index, value) : 0;
    });
    api.bind("BTL_ComputeAddYoukonCost", valet_youkon_add_cost);
}

/// Id 0 asks whether anyone does.
bool gathers_youriki(int32_t id) {
    const info::unitinf_t* const unit = info::find_unitinf(id);
    // Id 0 is answered with true before the description matters. An unknown id gives false, and so
    // does a temporary unit.
    return id == 0 || (unit && !unit->has(info::unit_flag_t::temporary));
}

// Looks through the whole roster, active or not, and gives false when it is empty.
bool any_valet_at_cap() {
    return std::ranges::any_of(dvalet_table(),
                               [](const auto& entry) { return entry.second.level.level >= level_cap(); });
}

void bind_youriki(script::api_t& api) {
    api.bind("BTL_GetValetYourikiLimit", youriki_limit);
    api.bind("BTL_GetValetYouriki", vyriki_value);
    api.bind("BTL_SetValetYouriki", set_youriki_by_id);
    api.bind("BTL_AddValetYouriki", [](int32_t id, int32_t delta) {
        // The same pattern as for youkon: 0 is answered without a change, and the sum cannot
        // overflow before set_youriki_by_id sees it.
        return delta == 0 ? 0 : set_youriki_by_id(id, saturating_add(vyriki_value(id), delta));
    });
    api.bind("BTL_GetValetYourikiRank", ryriki_value);
    api.bind("BTL_GetValetYourikiRankLimit", youriki_rank_limit);
    api.bind("BTL_SetValetYourikiRank", set_youriki_rank_by_id);
    api.bind("BTL_AddValetYourikiRank", [](int32_t id, int32_t delta) {
        return delta == 0 ? 0 : set_youriki_rank_by_id(id, saturating_add(ryriki_value(id), delta));
    });
    api.bind("BTL_GetValetYourikiRankSkill", youriki_rank_skill);
    api.bind("_BTL_IsActiveYouriki", gathers_youriki);
    api.bind("BTL_CheckYouriki", any_valet_at_cap);
}

// The functions below may be called with fewer or more arguments.

int32_t optional_int(lua_State* state, int index, int32_t fallback = 0) {
    // The fallback covers a missing or nil argument. Anything else that is not a number, or a
    // string that reads as one, raises a Lua error.
    return math::to_int(luaL_optnumber(state, index, fallback));
}

int list_valets(lua_State* state) {
    const int32_t wanted = optional_int(state, 1);
    // Must come before the loop, since it may change the table that is listed.
    normalize_spoofers();
    std::vector<int32_t> ids;
    for (const auto& [id, valet] : dvalet_table()) {
        // 0, also from a missing argument, lists the whole roster. Another id gives a list of one,
        // or an empty list if there is no such valet.
        if (wanted == 0 || id == wanted) {
            ids.push_back(id);
        }
    }
    return script::push(state, ids);
}

int list_buildup_costs(lua_State* state) {
    std::vector<int32_t> costs = valet_buildup_costs(optional_int(state, 1), lua_toboolean(state, 2));
    // The first cost is left out of the script's list. The check is needed because erasing from an
    // empty vector is undefined.
    if (!costs.empty()) {
        costs.erase(costs.begin());
    }
    return script::push(state, costs);
}

int add_valet_by_id(lua_State* state) {
    // Unlike optional_int, lua_tonumber raises no error: an argument that is no number becomes 0.
    const int32_t id = math::to_int(lua_tonumber(state, 1));
    // Returns the id together with whether a new record was created, so a script can tell a new
    // valet from one it already had.
    return script::push(state, std::pair(id, add_valet(id).created));
}

int push_quote(lua_State* state, const youriki_rank_quote_t& quote) {
    // Scripts receive the values by position, so this order is part of the interface for both
    // quote functions.
    return script::push(state, std::tuple(quote.result, quote.target, quote.required, quote.cost));
}

int quote_rank(lua_State* state) {
    const int32_t id = optional_int(state, 1);
    // The second argument is the rank to reach, and 0 if it is missing.
    return push_quote(state, youriki_rank_quote_to(id, optional_int(state, 2)));
}

int quote_rank_step(lua_State* state) {
    const int32_t id = optional_int(state, 1);
    // Here the second argument is a number of steps. A script that leaves it out asks for the next
    // rank, hence the fallback of 1.
    return push_quote(state, youriki_rank_quote_by(id, optional_int(state, 2, 1)));
}

} // namespace

void bind_valets(script::api_t& api) {
    bind_roster(api);
    bind_levels(api);
    bind_youkon(api);
    bind_youriki(api);

    // The game has no such features. Scripts may ask for them all the same.
    api.bind("BTL_TestLatestValetLevel", [](int32_t) { return false; });
    api.bind("BTL_ActivateYouriki", [] {});
    api.bind("BTL_InactivateYouriki", [] {});
}

// Kept apart from bind_valets because these names must be bound in the late pass. Bound early,
// they would give way to what "_global" defines under the same names.
void bind_valet_lists(script::api_t& api) {
    api.bind("BTL_GetValets", list_valets);
    api.bind("BTL_GetBuildUpCost", list_buildup_costs);
    api.bind("BTL_AddValet", add_valet_by_id);
    api.bind("BTL_TrySetValetYourikiRank", quote_rank);
    api.bind("BTL_TryAddValetYourikiRank", quote_rank_step);
}

} // namespace bindings
