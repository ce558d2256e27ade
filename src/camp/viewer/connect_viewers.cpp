/*
 * Fills the camp's hook table with functions that make and refresh the viewers, so the scene can
 * use them through the table without naming their types. Most makers return a shared pointer to
 * void, which still destroys the right type when the last reference goes. The caption receiver is
 * set in the same call.
 */
#include "camp/viewer/connect_viewers.h"

#include "camp/scene/balloon_viewer.h"
#include "camp/scene/hooks.h"
#include "camp/text/power_list.h"
#include "camp/viewer/captions.h"
#include "camp/viewer/money_viewer.h"
#include "camp/viewer/status_viewer.h"
#include "interface/actor/shapes.h"
#include "store/io/camp_io.h"

namespace velmora::camp {

void connect_camp_viewers() {
    camp_hooks_t& hooks = camp_hooks();
    hooks.make_status_viewer = [](system_t& scene) { return pre_shared::make<status_viewer_t>(scene); };
    hooks.refresh_status_viewer = [](status_viewer_t& viewer) { viewer.refresh(); };
    hooks.make_static_money_viewer = [](system_t& scene) -> std::shared_ptr<void> {
        return pre_shared::make<static_money_viewer_t>(scene);
    };
    hooks.make_dynamic_money_viewer = [](system_t& scene, std::int32_t kind) -> std::shared_ptr<void> {
        return pre_shared::make<dynamic_money_viewer_t>(scene, kind);
    };
    hooks.make_static_youkon_viewer = [](system_t& scene) -> std::shared_ptr<void> {
        return pre_shared::make<static_youkon_viewer_t>(scene);
    };
    // The facility is ignored: this viewer is made to count money, whereas the plain money viewer
    // takes its kind from the caller.
    hooks.make_dynamic_youkon_viewer = [](system_t& scene, facilitator_t& /*facility*/) -> std::shared_ptr<void> {
        return pre_shared::make<dynamic_youkon_viewer_t>(scene, amount_kind::money);
    };
    hooks.balloon_cover = [](balloon_viewer_t& viewer, std::int32_t part) -> std::shared_ptr<const void> {
        // The part is cut to eight bits, so 256 would arrive as 0.
        return viewer.cover(static_cast<std::uint8_t>(part));
    };
    hooks.valet_power_list = &valet_power_list;
    hooks.make_figure = [](system_t& scene, std::int32_t race, double x, double y,
                           double scale) -> std::shared_ptr<void> {
        return Interface::make_figure(scene, race, {static_cast<float>(x), static_cast<float>(y)},
                                      static_cast<float>(scale), 1);
    };
    // The receiver is returned by reference, and this assignment replaces whatever it held.
    camp_message_receiver() = &push_camp_caption;
}

} // namespace velmora::camp
