/*
 * Keeps track of which players exist and which one is active, and answers for life and magic
 * points. Switching goes through the party hooks first, and the stored id is written here only
 * when they leave the matter open. Id 0 stands for nobody and doubles as the answer for no switch.
 */
#include "store/party/players.h"

#include "foundation/util/numeric.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <iterator>

namespace velmora::data {
namespace {

std::int32_t switch_to_other(std::int32_t id) {
    return id != active_player() && switch_active_player(id) ? id : 0;
}

} // namespace

party_hooks_t& party_hooks() {
    static party_hooks_t hooks;
    return hooks;
}

bool player_exists(std::int32_t id) {
    return exist_table().contains(id);
}

bool set_player_exists(std::int32_t id, bool exists) {
    if (id == 0) {
        return false;
    }
    if (exists) {
        edit_exist_table().insert(id);
    } else {
        edit_exist_table().erase(id);
    }
    // True means the id was usable, not that the table changed.
    return true;
}

std::int32_t active_player() {
    return ivalue_at(ivalue::player_id);
}

bool switch_active_player(std::int32_t id) {
    if (id == 0) {
        return false;
    }
    const std::optional<bool> on_floor = party_hooks().switch_player(id);
    // No answer means the id is stored here, false refuses the switch, and true means the hook has
    // dealt with it. Whether the player exists is not checked.
    if (!on_floor) {
        set_ivalue(ivalue::player_id, id);
    } else if (!*on_floor) {
        return false;
    }
    party_hooks().player_switched(id);
    return true;
}

std::int32_t next_active_player() {
    const id_set_t& players = exist_table();
    if (players.empty()) {
        return 0;
    }
    // With players 2, 5 and 9, 5 leads to 9 and 9 wraps to 2. An active id that is not among them
    // leads to the first.
    const auto next = player_exists(active_player()) ? players.upper_bound(active_player()) : players.end();
    return switch_to_other(next == players.end() ? *players.begin() : *next);
}

std::int32_t previous_active_player() {
    const id_set_t& players = exist_table();
    if (players.empty()) {
        return 0;
    }
    const auto current = players.find(active_player());
    // Both the first player and one not found step back from the end, so they lead to the last.
    return switch_to_other(*std::prev(current == players.begin() ? players.end() : current));
}

bool player_alive() {
    return has_status_record() && status_data().hp >= 1;
}

bool boss_alive() {
    const result_record_t& latest = result_table();
    return latest.result == result_record_t::undecided ? party_hooks().boss_alive() : latest.flag;
}

std::int32_t status_mp_clamped() {
    // A negative maximum is raised to 0, as std::clamp needs its bounds in order.
    return std::clamp(status_data().mp, 0, std::max(ivalue_at(ivalue::max_mp), 0));
}

void gain_mp(std::int32_t amount) {
    if (amount >= 1 && has_status_record()) {
        // The gain is added to the clamped value: 150 stored with a maximum of 100 and a gain of
        // 10 becomes 110, and later reads clamp it again.
        edit_status_data().mp = saturating_add(status_mp_clamped(), amount);
    }
    party_hooks().mp_changed();
}

} // namespace velmora::data
