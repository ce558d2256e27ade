#pragma once

#include "foundation/util/hook.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::info {
struct ranged_entry_t;
}

namespace velmora::camp {

class facilitator_t;
class status_viewer_t;
class balloon_viewer_t;
class system_t;

/// The camp's viewers and menus that the scene and the facilities start. Each is set by the part that owns the
/// thing; while one is empty the scene goes without that thing.
struct camp_hooks_t {
    /// One entry of a companion's power list.
    struct power_entry_t {
        const info::ranged_entry_t* master = nullptr;
        bool flag = false;
        std::u16string text;
    };

    // The viewers.
    hook_t<std::shared_ptr<status_viewer_t>(system_t&)> make_status_viewer;
    /// The first refresh enters the viewer in the scene's switch listeners.
    hook_t<void(status_viewer_t&)> refresh_status_viewer;
    hook_t<std::shared_ptr<void>(system_t&)> make_static_money_viewer;
    hook_t<std::shared_ptr<void>(system_t&, std::int32_t money_kind)> make_dynamic_money_viewer;
    hook_t<std::shared_ptr<void>(system_t&)> make_static_youkon_viewer;
    hook_t<std::shared_ptr<void>(system_t&, facilitator_t&)> make_dynamic_youkon_viewer;
    /// The part of the help balloon that a menu's drawing takes along.
    hook_t<std::shared_ptr<const void>(balloon_viewer_t&, std::int32_t part)> balloon_cover;

    // The menus.
    /// The root command menu, with no parent menus. It keeps itself alive.
    hook_t<void(system_t&)> open_command_menu;
    /// The item list of the shortcut screen, for one shortcut slot.
    hook_t<void(system_t&, std::uint32_t slot)> open_shortcut_menu;
    /// The focused menu shows its cursor again.
    hook_t<void()> announce_focused;

    // Presentation.
    /// A race's full figure at a point of the logical screen; it shows while the result is held.
    hook_t<std::shared_ptr<void>(system_t&, std::int32_t race, double x, double y, double scale)> make_figure;
    /// A companion's powers as its description lists them, at a level and youriki rank, with a colour tag before the
    /// text of those out of reach.
    hook_t<std::vector<power_entry_t>(std::int32_t id, std::int32_t shown_level, std::int32_t shown_value,
                                      std::u16string_view prefix)>
        valet_power_list;
    /// A rising effect at a world point, in the effect scale and colour, with the parameters 1, 1 and 5.
    hook_t<void(math::vec3_t position, float scale, std::uint32_t colour)> spawn_rising_effect;
};

[[nodiscard]] camp_hooks_t& camp_hooks();

} // namespace velmora::camp
