#pragma once

// What the nook's record lists and the camp's help balloon show, for the records' play tests.

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/node.h"
#include "camp/menu/record_menu.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "platform/os/code_page.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/font_text.h"
#include "ui/widget/menu/menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// The right cell of the focused record list's row of the companion; "(none)" without one.
[[nodiscard]] inline std::string record_right_cell(std::int32_t unit) {
    using namespace velmora;
    const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    for (std::int32_t line = 0; list && list->widget() && line < list->widget()->line_count(); ++line) {
        const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
        const auto* row = payload ? dynamic_cast<const camp::record_menu_t::data_t*>(payload->first.get()) : nullptr;
        if (row && row->unit_id() == unit) {
            const menu2::CMenu2Item* cell = list->widget()->grid().GetItem({1, line});
            return cell ? os::to_utf8(cell->text()) : "(no cell)";
        }
    }
    return "(none)";
}

/// The lines of the camp's help balloon as it was last built.
[[nodiscard]] inline std::vector<std::string> camp_balloon_lines() {
    using namespace velmora;
    std::vector<std::string> lines;
    const auto scene = camp::current_camp();
    if (!scene || !scene->balloon_viewer()) {
        return lines;
    }
    for (const auto& token : scene->balloon_viewer()->built()) {
        if (const auto* text = dynamic_cast<const widget::font_text_t*>(token.get())) {
            lines.push_back(os::to_utf8(std::u16string_view(text->text())));
        }
    }
    return lines;
}

} // namespace test
