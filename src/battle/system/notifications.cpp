/*
 * Carries facts between the running battle and the store, the scenario's scripts and the HUD.
 * Hooks installed here let the party and the units question whichever battle is current, while the
 * other functions push log lines and gauge updates onto the interface's driver. What a floor
 * reveals passes through the dungeon record: the set-up stores the difficulty's word there and the
 * reveal reads it back, so the reveal can be applied again from the record alone. Pop-ups and
 * revealed units appear only when their hook is set.
 */
#include "battle/system/notifications.h"

#include "battle/system/active_player.h"
#include "battle/system/battle_setup_hooks.h"
#include "battle/system/event_serial.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "core/driver/container.h"
#include "data/tables/difficulty.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "interface/interface.h"
#include "script/host.h"
#include "store/party/players.h"
#include "store/records/dungeon_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::battle {

namespace {

namespace text_id {
constexpr std::int32_t kotodama_line = 211;
constexpr std::int32_t one_youkon = 212;
constexpr std::int32_t some_youkon = 213;
constexpr std::int32_t summons_line = 240;
} // namespace text_id

constexpr std::uint32_t kotodama_base = 0x08000000;
constexpr std::int32_t family_size = 10;
constexpr double line_wait_seconds = 0.25;
constexpr std::int32_t hiding_passive = 85;
constexpr std::int32_t lowest_rank = 1;

std::u16string decimal(std::int32_t number) {
    const std::string digits = std::to_string(number);
    return {digits.begin(), digits.end()};
}

void push_line(system_t& system, const std::u16string& text) {
    // The wait is pushed ahead of the log entry. The event serial is read here, at the time of
    // pushing, not when the entry runs.
    Interface::interface_t& facade = system.facade();
    facade.driver()->push(facade.wait_time(line_wait_seconds))->push(facade.push_log(event_serial(), text));
}

std::optional<math::point_t> player_cell(const system_t& system) {
    const auto player = system.player();
    return player != nullptr ? std::optional<math::point_t>{player->position()} : std::nullopt;
}

/// The first result of a scenario function of one number, when it answered with a number.
std::optional<double> ask_scenario(std::string_view function, std::int32_t argument) {
    // No results, an empty list and a first result that is not a number all become nullopt, so
    // each caller picks its own fallback: the stage rank stays at 1, the opened slot is none.
    const std::optional<script_values_t> results = CallScriptFunction(function, {ScriptValue(argument)}, 1);
    if (!results || results->empty() || !results->front().is_number()) {
        return std::nullopt;
    }
    return results->front().number();
}

std::uint32_t floor_start_word_of(const info::difficultyinf_t& rules) {
    std::uint32_t word = 0;
    // Packs the flag bytes with the lowest first: bytes 0x01 and 0x02 give 0x0201. The shift stays
    // within the word only for up to four bytes.
    for (std::size_t n = 0; n < rules.flags.bytes.size(); ++n) {
        word |= std::uint32_t{rules.flags.bytes[n]} << (8 * n);
    }
    return word;
}

} // namespace

notification_hooks_t& notification_hooks() {
    static notification_hooks_t hooks;
    return hooks;
}

std::int32_t kotodama_id(std::int32_t unit_id, std::int32_t slot) {
    if (unit_id == 0 || slot == 0) {
        return 0;
    }
    // Dropping the last decimal digit gives all ten members of a family the same number: 1234
    // becomes 1230.
    const auto family = (static_cast<std::uint32_t>(unit_id) & 0xFFFFFFu) / family_size * family_size;
    // The slot takes bits 20 to 23 above the family, so a family number must stay below 0x100000.
    // Unit 1234 in slot 2 gives 0x2004CE, and 0x082004CE with the base.
    const std::uint32_t code = (static_cast<std::uint32_t>(slot) & 0xFu) << 20 | family;
    // Masking can still leave nothing, as with unit 5 in slot 16; that answers 0 too, not the bare
    // base.
    return code == 0 ? 0 : static_cast<std::int32_t>((code & 0xFFFFFFu) | kotodama_base);
}

std::int32_t stage_rank(system_t& system) {
    // Zero means the rank has not been asked yet.
    if (system.stage_rank == 0) {
        // Stored before the script is asked, so a missing floor or an unusable answer also leaves
        // 1 behind and the question is not repeated.
        system.stage_rank = lowest_rank;
        const info::floorinf_t* floor = system.current_floorinf();
        if (floor != nullptr) {
            if (const std::optional<double> rank = ask_scenario("BTL_GetStageRank", floor->stage_id)) {
                const double value = std::trunc(*rank);
                // The range is tested while the value is still a double, because casting one that
                // does not fit is undefined. An answer of 2.9 gives 2, 0.7 is raised to 1, 1e12
                // becomes the largest int32, and NaN fails both comparisons and ends at 1.
                system.stage_rank =
                    value >= lowest_rank && value <= std::numeric_limits<std::int32_t>::max()
                        ? static_cast<std::int32_t>(value)
                        : (value > lowest_rank ? std::numeric_limits<std::int32_t>::max() : lowest_rank);
            }
        }
    }
    return system.stage_rank;
}

std::optional<std::int32_t> opened_kotodama_slot(std::int32_t family) {
    const std::optional<double> answer = ask_scenario("BTL_GetOpenedKotodama", family);
    // Only an exact 0 or 1 counts, giving slot 1 or 2; 0.5 or 2 means none. The added one keeps
    // slot 0 free, which kotodama_id treats as no slot.
    if (answer && (*answer == 0 || *answer == 1)) {
        return static_cast<std::int32_t>(*answer) + 1;
    }
    return std::nullopt;
}

void on_change_mp(system_t& system) {
    if (system.player() == nullptr) {
        return;
    }
    const std::int32_t maximum = data::ivalue_at(data::ivalue::max_mp);
    Interface::interface_t& facade = system.facade();
    facade.driver()->push(facade.update_mp(data::status_mp_clamped(), maximum));
}

std::set<gameid::UNIT_ID> floor_start_reveals(const system_t& system, std::uint32_t word) {
    std::set<gameid::UNIT_ID> ids;
    for (const system_t::floor_object_entry_t& entry : system.floor_objects()) {
        const info::unitinf_t* record = entry.object != nullptr ? entry.object->record() : nullptr;
        if (record == nullptr) {
            continue;
        }
        const bool stop = record->kind == info::unit_kind_t::stop;
        if ((stop && (word & data::dungeon_data_t::reveals_stops) != 0) ||
            (info::is_item(record->kind) && (word & data::dungeon_data_t::reveals_items) != 0)) {
            ids.insert(entry.object->id());
        }
    }
    if ((word & data::dungeon_data_t::reveals_enemies) != 0) {
        for (const auto& [id, object] : system.units()) {
            const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(object.get());
            if (enemy == nullptr) {
                continue;
            }
            // An enemy off the grid is recognised by its type bit; any other needs an area whose
            // left edge is not negative.
            const bool standing = (enemy->type & unit::type_bit::on_floor_off_grid) != 0 || enemy->area().left >= 0;
            if (standing && !enemy->is_held() && !enemy->has_passive(hiding_passive)) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

void on_initialized_floor(system_t& system) {
    data::dungeon_data_t& dungeon = data::edit_dungeon_data();
    // Without a difficulty the word already in the dungeon record stays and decides what is
    // revealed.
    if (system.difficulty() != nullptr) {
        dungeon.floor_start_word = floor_start_word_of(*system.difficulty());
    }
    apply_floor_reveal(system);
}

void apply_floor_reveal(system_t& system) {
    const std::uint32_t word = data::dungeon_data().floor_start_word;
    if ((word & data::dungeon_data_t::reveals_map) != 0 && system.floor() != nullptr) {
        system.floor()->reveal_floor_map();
    }
    std::set<gameid::UNIT_ID> ids = floor_start_reveals(system, word);
    if (!ids.empty()) {
        // The set is handed over as shared and constant, so the hook may keep it after this call
        // returns. An empty set never reaches it.
        if (const auto& reveal = notification_hooks().reveal_units) {
            reveal(system, std::make_shared<const std::set<gameid::UNIT_ID>>(std::move(ids)));
        }
    }
}

void popup_kotodama(system_t& system, std::int32_t kotodama, bool log) {
    // Without a player there is no cell to show anything at, and the log line is dropped as well.
    const std::optional<math::point_t> cell = player_cell(system);
    if (!cell) {
        return;
    }
    if (const auto& popup = notification_hooks().popup_kotodama) {
        popup(system, kotodama, *cell);
    }
    // A kotodama of 0 still reaches the pop-up hook but gets no log line.
    if (log && kotodama != 0) {
        bt_message_t line{bt_text_expand(text_id::kotodama_line)};
        push_line(system, text_of(line, kotodama).text);
    }
}

void popup_youkon(system_t& system, std::int32_t count, bool log) {
    const std::optional<math::point_t> cell = player_cell(system);
    if (count < 1 || !cell) {
        return;
    }
    if (const auto& popup = notification_hooks().popup_youkon) {
        popup(system, count, *cell);
    }
    if (log) {
        // One youkon has a complete text of its own. For more, the coloured number is appended at
        // the end, so a count of 3 gives the text followed by 3.
        std::u16string text = bt_text_expand(count == 1 ? text_id::one_youkon : text_id::some_youkon);
        if (count != 1) {
            text.append(text_colour::item).append(decimal(count)).append(text_colour::end);
        }
        push_line(system, text);
    }
}

void announce_added_summons(system_t& system) {
    const setup_hooks_t& hooks = setup_hooks();
    if (!hooks.deviltry_view || !hooks.deviltry_changed) {
        return;
    }
    // This copy must be taken before the change is signalled, or the second reading would have
    // nothing to differ from. Ids that disappeared are not reported.
    const std::vector<std::int32_t> before = hooks.deviltry_view(system);
    hooks.deviltry_changed();
    for (const std::int32_t id : hooks.deviltry_view(system)) {
        if (std::ranges::find(before, id) == before.end()) {
            bt_message_t line{bt_text_expand(text_id::summons_line)};
            Interface::interface_t& facade = system.facade();
            facade.driver()->push(facade.push_log(event_serial(), append_text_ff80ff(line, id).text));
        }
    }
}

bool living_boss_on_floor(const system_t& system) {
    // Hit points are fractional: a boss at 0.5 no longer counts as living.
    return std::ranges::any_of(system.units(), [](const auto& entry) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(entry.second.get());
        return unit != nullptr && (unit->type & unit::type_bit::boss) != 0 && unit->hp() >= 1.0;
    });
}

void connect_battle_notifications() {
    // The hooks capture nothing and look up the current battle on each call, so they stay valid
    // from one battle to the next. Here nullopt says that there is no battle, while false comes
    // from the switch itself.
    data::party_hooks().switch_player = [](std::int32_t id) -> std::optional<bool> {
        system_t* system = system_t::current();
        if (system == nullptr) {
            return std::nullopt;
        }
        return switch_player(*system, id, true, false);
    };
    // The party stays as it is while a floor is being played.
    data::party_hooks().floor_running = [] {
        // A battle that exists but has no run does not count as running.
        const system_t* system = system_t::current();
        return system != nullptr && system->run() != nullptr;
    };
    data::party_hooks().boss_alive = [] {
        const system_t* system = system_t::current();
        return system != nullptr && living_boss_on_floor(*system);
    };
    data::party_hooks().mp_changed = [] {
        if (system_t* system = system_t::current()) {
            on_change_mp(*system);
        }
    };
    // The floor run changes the player only when it may.
    scene_hooks().set_active_player = [](system_t& system, std::int32_t id, std::int32_t) {
        // Choosing the player who is already active answers false without trying the switch.
        return id != data::active_player() && switch_player(system, id, true, true);
    };
    unit::unit_hooks().stage_rank = [](system_t* system) { return system != nullptr ? stage_rank(*system) : 1; };
}

} // namespace velmora::battle
