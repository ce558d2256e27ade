#include "battle/system/wiring_scene_rest.h"

#include "battle/system/auto_save.h"
#include "battle/system/io_hooks.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "core/driver/container.h"
#include "interface/interface.h"
#include "store/save/save_game.h"

namespace velmora::battle {
namespace {

/// A floor that the script closed to saving saves nothing, unless the "save" debug word overrides it.
[[nodiscard]] bool saving_allowed(const system_t& system) {
    const auto& overridden = io_hooks().save_override;
    return !system.save_disabled || (overridden && overridden());
}

} // namespace

bool write_interrupt_save() {
    system_t* const system = system_t::current();
    if (system == nullptr || !saving_allowed(*system)) {
        return false;
    }
    // The save goes on from the story's latest save point, as a save from the save screen does: the story started the
    // battle there and takes it up again from the stored battle, and goes on past the floor when it is over. Resuming
    // in the script that plays the floor would leave nothing to go on with after it. Before any save point the
    // running script is the place.
    const data::save_header_t& story = data::current_save_header();
    data::save_request_t request{
        .title = std::u16string_view{story.title}, .save = true, .kind = data::image_kind_t::interrupt};
    if (story.filled) {
        request.label = story.label;
        request.script = story.script;
    }
    return data::build_save_image(request) == data::save_result_t::ok;
}

void connect_scene_rest() {
    scene_hooks_t& scene = scene_hooks();
    // The save is a command of the stage: it runs in the stage's pass of the frame, not inside the floor run's step.
    scene.deferred_save = [](system_t& system) {
        Interface::interface_t& facade = system.facade();
        static_cast<void>(facade.driver()->push(facade.call([] { auto_save(true); })));
    };
    auto_save_writer() = [] { static_cast<void>(write_interrupt_save()); };

    // A capture on a cell shows the mark of its kind there, as a found word does.
    scene.capture_marker = [](system_t& system, std::int32_t id, math::point_t cell) {
        Interface::interface_t& facade = system.facade();
        static_cast<void>(facade.driver()->push(facade.pop_kind_mark(id, cell)));
    };

    // The player's opening figures: the party's DP at once, then the companions' panels put in their rows.
    unit_actor_hooks_t& actors = unit_actor_hooks();
    actors.status_figure = [](system_t& system, std::int32_t value, std::int32_t immediate) {
        return system.facade().change_dp(value, immediate != 0);
    };
    actors.valet_panel = [](system_t& system) { return system.facade().settle_valets(true, true); };
}

} // namespace velmora::battle
