/*
 * Makes the save image at the floor run's save points and labels the camp's save. A request made
 * without `now` only sets a flag that lives as long as the program, and building the image is left
 * to a later call with `now` set. Both saving functions heed the current battle's save_disabled,
 * and the story scene is reached through save_point_hooks.
 */
#include "battle/system/rewards.h"

#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "foundation/strings/wide_text.h"
#include "store/save/save_game.h"
#include "store/state/script_values.h"

namespace velmora::battle {

namespace {

constexpr std::int32_t dungeon_save_label_text = 104;
constexpr std::int32_t unnamed_floor_text = 20;

bool pending_save = false;

[[nodiscard]] bool scenario_running() {
    const auto& hook = save_point_hooks().scenario_running;
    return hook && hook();
}

[[nodiscard]] bool battle_allows_saving(const system_t* battle) {
    return battle != nullptr && !battle->save_disabled;
}

} // namespace

void save_checkpoint(bool now, bool refresh, bool named) {
    if (!now) {
        pending_save = true;
        return;
    }
    const system_t* battle = system_t::current();
    const bool running = scenario_running();
    // A story scene may save with no battle at all. In every other case a battle must exist and
    // allow saving, so save_disabled also holds for a battle inside a scene.
    if ((running && battle == nullptr) || battle_allows_saving(battle)) {
        // A save point inside a story scene keeps the scene's title, for which "*" stands.
        data::save_request_t request;
        if (running && battle != nullptr && named) {
            request.title = u"*";
        }
        static_cast<void>(data::build_save_image(request));
        if (refresh && save_point_hooks().refresh_scenario) {
            save_point_hooks().refresh_scenario();
        }
    }
    // The request is cleared even when saving was not allowed, so it is not tried again.
    pending_save = false;
}

bool save_checkpoint_pending() {
    return pending_save;
}

void take_pending_save_point() {
    pending_save = false;
}

void save_in_dungeon() {
    const system_t* battle = system_t::current();
    if (!battle_allows_saving(battle)) {
        return;
    }
    const auto& name_of = save_point_hooks().floor_name;
    const std::u16string name = name_of ? name_of(data::ivalue_at(data::ivalue::floor_id)) : std::u16string{};
    // The label is a text of the data files, so it is formatted through the checked formatter.
    const std::u16string label = name.empty() ? bt_text_expand(unnamed_floor_text)
                                              : format_wide_256(bt_text_expand(dungeon_save_label_text), name);
    // The title is a view of label, so label has to live until build_save_image returns.
    data::save_request_t request{.title = std::u16string_view{label}, .save = true};
    static_cast<void>(data::build_save_image(request));
}

std::int32_t player_race_id() {
    const system_t* battle = system_t::current();
    if (battle == nullptr) {
        return 0;
    }
    const auto player = battle->player();
    return player && player->record() != nullptr ? player->record()->id : 0;
}

} // namespace velmora::battle
