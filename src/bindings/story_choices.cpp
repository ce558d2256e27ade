/*
 * Gives scripts their ways of offering the player a choice: menus of texts, jumps by the chosen
 * number, clickable links and touch areas. Most functions only reorder or bundle the script's
 * arguments for the scenario code. A fixed count of sixteen alternatives shapes both the menu and
 * the jump that can follow it, and their parameter lists are generated from that one constant.
 */
#include "bindings/families.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/log.h"
#include "scenario/choice/links.h"
#include "scenario/choice/notice.h"
#include "scenario/choice/selection.h"
#include "scenario/choice/touch_areas.h"
#include "script/host.h"
#include "ui/frame_menu/menu.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace bindings {
namespace {

using namespace scenario;

/// The texts of `_select`, and the labels of `_branch`.
constexpr std::size_t alternative_count = 16;

// Ignores the number and yields Type. Expanding it over a pack of indices therefore writes the
// same parameter type once per index.
template <std::size_t, class Type>
using repeated_t = Type;

// Jumps to the label at a position counted from 0, so 0 to 15 are valid. A number outside that
// range is logged and the script simply goes on.
void branch(std::int32_t index, const std::array<std::string_view, alternative_count>& labels) {
    // The index is signed and the size unsigned; cmp_greater_equal compares their true values
    // without a conversion.
    if (index < 0 || std::cmp_greater_equal(index, labels.size())) {
        DebugPrint("Branch(%d): error no. (%d)", labels.size(), index);
    } else if (const std::string_view label = labels[static_cast<std::size_t>(index)]; !label.empty()) {
        // An empty label means that this alternative has no jump, so the script continues with its
        // next command.
        JumpScript(label);
    }
}

// Index runs from 0 to 15 here, which gives each lambda sixteen parameters after its leading ones.
// Changing alternative_count changes both signatures together.
template <std::size_t... Index>
void bind_alternatives(script::api_t& api, std::index_sequence<Index...>) {
    api.bind("_select", [](std::int32_t number, bool cancellable, std::int32_t default_row,
                           repeated_t<Index, std::u16string>... texts) {
        // The texts are moved into a named array, which lives until select_command has returned.
        const std::array list{std::move(texts)...};
        select_command({number, cancellable, default_row, list});
    });
    api.bind("_branch",
             [](std::int32_t index, repeated_t<Index, std::string_view>... labels) { branch(index, {labels...}); });
}

void bind_menus(script::api_t& api) {
    bind_alternatives(api, std::make_index_sequence<alternative_count>());
    api.bind("_param", add_select_item);
    // Scripts pass modal before y, the menu function takes them the other way round.
    api.bind("_Message", [](std::u16string_view text, bool modal, float y) { show_message_menu(text, y, modal); });

    api.bind("_SetMenuPos", set_next_menu_position);
    api.bind("_SetMenuColor", [](std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        set_menu_color(gfx::argb(alpha, red, green, blue));
    });
    api.bind("_SetMenuDefaultFrame",
             [](std::u16string_view name) { CMenu::SetDefaultFrame(CreateFileName(FILE_KIND::image, name)); });
}

void bind_links(script::api_t& api) {
    api.bind("_setlink", [](std::u16string_view name, std::int32_t group, std::string normal, std::string hovered,
                            std::string chosen, std::string entered, std::string left) {
        add_link(name, group, {normal, hovered, chosen, entered, left});
    });
    // The order is turned round here: scripts begin with cancellable and end with the cancel link,
    // start_links expects the reverse.
    api.bind("_startlink", [](bool cancellable, std::u16string_view focus, std::u16string_view cancel_link) {
        start_links(cancel_link, focus, cancellable);
    });
    // An empty name asks whether there are links at all.
    api.bind("_haslink", [](std::u16string_view name) { return name.empty() ? has_links() : has_link(name); });
    api.bind("_clearlink", clear_links);

    api.bind("_stand_touch",
             [](std::u16string_view name, std::string_view function, float x, float y, float width, float height) {
                 add_touch_area(name, function, {x, y}, {width, height});
             });
    api.bind("_stand_free", add_idle_timer);
}

} // namespace

void bind_story_choices(script::api_t& api) {
    bind_menus(api);
    bind_links(api);
}

} // namespace bindings
