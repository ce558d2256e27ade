/*
 * Fills a camp list with one row per companion and puts the companion's sheet in the balloon when
 * its row is entered. listed_valets picks and orders the unit ids; fill passes them to
 * make_valet_row, which a derived menu supplies, and adds the rows it gets back. On entry,
 * on_entry goes through describe to unit_preview, which appends the sheet to the caller's tokens.
 */
#include "camp/menu/valet_list.h"

#include "camp/scene/layout.h"
#include "camp/scene/system.h"
#include "camp/text/description_valet.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "store/state/tables.h"

#include <map>
#include <utility>

namespace velmora::camp {

using valet_row_t = base_valets_menu_t::data_t;

valet_row_t::data_t(system_t& scene, std::weak_ptr<itemlike_menu_t> owner, std::int32_t unit_id,
                    std::int32_t preview_mode)
    : scene_(&scene), owner_(std::move(owner)), unit_id_(unit_id), shown_unit_(unit_id), preview_mode_(preview_mode) {}

itemlike_data_t::key_t valet_row_t::shortcut_key() const {
    return {static_cast<std::uint32_t>(unit_id_), 0};
}

std::u16string valet_row_t::text() const {
    return bt_text(text_group::names, unit_id_);
}

std::u16string valet_row_t::right_text() const {
    if (unit_id_ == 0) {
        return {};
    }
    const data::valet_map_t& valets = data::dvalet_table();
    const auto found = valets.find(unit_id_);
    if (found == valets.end()) {
        return {};
    }
    return os::format(u"%I32i%s", found->second.level.level, u"");
}

// The mode argument is ignored: the sheet follows the preview mode given to the row at
// construction, so on_entry and a direct call to describe show the same.
void valet_row_t::describe(tokens_t& tokens, std::int32_t /*mode*/) const {
    unit_preview(tokens, scene_->balloon_viewer().get());
    tokens.insert(tokens.end(), extra_previews_.begin(), extra_previews_.end());
}

void valet_row_t::on_entry(tokens_t& tokens) const {
    describe(tokens, preview_mode_);
}

void valet_row_t::unit_preview(tokens_t& tokens, balloon_viewer_t* viewer) const {
    if (viewer == nullptr) {
        return;
    }
    // The preview modes are the sheet's focuses; another number shows the plain sheet.
    const bool known = preview_mode_ >= static_cast<std::int32_t>(valet_focus_t::none) &&
                       preview_mode_ <= static_cast<std::int32_t>(valet_focus_t::grade);
    const valet_focus_t focus = known ? static_cast<valet_focus_t>(preview_mode_) : valet_focus_t::none;
    tokens.push_back(describe_valet(*viewer, unit_id_, focus));
}

std::vector<std::int32_t> listed_valets() {
    std::multimap<std::int32_t, std::int32_t> ordered;
    for (const auto& [unit_id, valet] : data::dvalet_table()) {
        if (valet.temporary) {
            continue;
        }
        const info::unitinf_t* unit = info::find_unitinf(unit_id);
        // A multimap puts an equal key after the ones already there, so ties keep the table's order.
        ordered.emplace(unit != nullptr ? unit->order : base_valets_menu_t::unsorted, unit_id);
    }
    std::vector<std::int32_t> units;
    units.reserve(ordered.size());
    for (const auto& entry : ordered) {
        units.push_back(entry.second);
    }
    return units;
}

void base_valets_menu_t::plugin_t::place(menu_point_t& origin) {
    // Half of the free width, moved 50 to the left: a list 400 wide gives (1280 - 400) * 0.5 - 50
    // = 390. The width must be settled by the time this runs.
    origin.x = static_cast<std::int32_t>(round_half_even((1280.0f - static_cast<float>(width())) * 0.5f - 50.0f));
    origin.y = list_y;
}

void base_valets_menu_t::plugin_t::fill(widget_t& widget, itemlike_menu_t& menu) {
    for (const std::int32_t unit_id : listed_valets()) {
        // A derived menu leaves a companion out by returning null for it; otherwise the row's
        // ownership passes to the list.
        if (std::unique_ptr<itemlike_data_t> row = make_valet_row(menu, unit_id)) {
            add_data_row(widget, std::move(row));
        }
    }
}

} // namespace velmora::camp
