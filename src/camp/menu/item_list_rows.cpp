/*
 * Turns saved item records into menu rows and pages those rows over one of the store's item lists.
 * A row keeps a copy of its record and derives its label, count and shortcut key from that copy.
 * Describing a row collects tokens from the menu hooks and the scene's viewers, and the equipment
 * previews point into copies that must stay alive with them. The plugin's fill takes one page
 * window of the list, has make_data build a row for each record in it, and then places the page
 * arrows. Sorting is passed to organize_items with the front unit and the player's parameters.
 */
#include "camp/menu/item_list_rows.h"

#include "camp/menu/item_order.h"
#include "camp/menu/menu_hooks.h"
#include "camp/viewer/status_viewer.h"
#include "data/config.h"
#include "data/tables/image.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "settings/settings.h"
#include "store/items/equipment.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/menu/menu.h"

#include <cmath>
#include <utility>

namespace velmora::camp {
namespace {

// The low 20 bits are clear, so owner_icon can put the masked owner there without disturbing the
// rest.
constexpr std::int32_t owner_icon_base = 0x21100000;
// describe_item asks for this skill's preview ahead of a consumable's own.
constexpr std::int32_t consumable_skill = 0x10000020;
constexpr std::int32_t sort_by_unit = 3;
// The configuration cell that holds the highest item level; describe_item falls back on 99.
constexpr std::int32_t item_level_cap_cell = 10;
/// The effect kind that raises the refinement of a worn piece: its first parameter the amount, its second the kind.
constexpr std::int32_t refining_effect = 14;

bool is_kind(const data::item_record_t& item, info::unit_kind_t kind) {
    return item.info && item.info->kind == kind;
}

// Goes by the kind in the item's table data and is false without it, while is_equipment() asks the
// record itself. describe_item relies on both tests.
bool is_equipment_kind(const data::item_record_t& item) {
    return item.info && info::is_equipment(item.info->kind);
}

/// Lives as long as the status window shows the preview: the preview points into the item kept beside it.
struct held_preview_t {
    std::shared_ptr<data::item_record_t> item;
    status_viewer_t::previews_t previews;
};

/// A preview's item, kept while the preview's token is.
const data::item_record_t* keep_item(std::vector<std::shared_ptr<data::item_record_t>>& kept,
                                     const data::item_record_t& item) {
    // Every record gets its own allocation, so growing the vector moves only the shared pointers
    // and the addresses already handed out stay valid.
    kept.push_back(std::make_shared<data::item_record_t>(item));
    return kept.back().get();
}

} // namespace

std::int32_t owner_icon(const data::item_record_t& item) {
    if (!item.is_equipment()) {
        return 0;
    }
    // Only the low 20 bits of the owner enter the key: owner 0x10000001 gives 0x21100001. An
    // unworn piece looks up key 0.
    const std::int32_t key = item.owner == 0 ? 0 : owner_icon_base | (item.owner & 0xFFFFF);
    const imageinf_t* image = find_imageinf(key);
    return image ? image->icon : 0;
}

// Equipment of one id at levels 3 and 5 gets two different keys, while stacks of one id share a
// key because their level part is fixed at 0.
itemlike_data_t::key_t item_data_t::shortcut_key() const {
    return {static_cast<std::uint32_t>(item_.id), item_.is_equipment() ? static_cast<std::uint32_t>(item_.level) : 0U};
}

std::u16string item_data_t::text() const {
    // The icon goes into braces as at least two hex digits, so icon 0x1f gives "{1f}" before the
    // name and no icon gives "{00}".
    return os::format(u"{%02x}%s", owner_icon(item_), data::item_view_text(item_, data::item_text::short_label));
}

std::u16string item_data_t::right_text() const {
    if (item_.is_equipment()) {
        return {};
    }
    const std::int32_t limit = item_.info ? item_.info->item.stack_limit : 0;
    // A single piece of a stackable item still shows "x1"; the count is left out only when neither
    // the stack nor its limit reaches 2. Without table data the limit counts as 0.
    if (item_.stack >= 2 || limit >= 2) {
        return os::format(u"x%d", item_.stack);
    }
    return {};
}

bool item_data_t::registrable() const {
    if (!item_.info) {
        return false;
    }
    // This is a range test on the enum's numeric order, so a kind inserted between consumable and
    // material becomes registrable as well.
    const auto kind = static_cast<std::int32_t>(item_.info->kind);
    return kind >= static_cast<std::int32_t>(info::unit_kind_t::consumable) &&
           kind <= static_cast<std::int32_t>(info::unit_kind_t::material) && data::item_is_identified(item_);
}

void item_data_t::describe(tokens_t& tokens, std::int32_t mode) const {
    describe_item(tokens, mode, 0);
}

// Works on a copy of the worn record, so the belongings stay untouched. Each early exit means
// there is nothing to preview: no refining effect, no unit, a kind other than weapon or protector,
// an empty slot, or an unchanged level.
std::optional<data::item_record_t> level_raise_preview(const data::item_record_t& stack, std::int32_t unit,
                                                       std::int32_t cap) {
    // The first refining effect of the stack's skill raises what the unit wears of that kind.
    const info::skillinf_t* raise = nullptr;
    for (const info::skillinf_t& effect : info::skill_table.equal_range(stack.id)) {
        if (effect.kind == refining_effect) {
            raise = &effect;
            break;
        }
    }
    if (stack.is_equipment() || !raise || unit == 0) {
        return std::nullopt;
    }
    const std::int32_t kind = raise->params[1];
    if (kind != static_cast<std::int32_t>(info::unit_kind_t::weapon) &&
        kind != static_cast<std::int32_t>(info::unit_kind_t::protector)) {
        return std::nullopt;
    }
    const data::item_list_t& belongings = data::item_list(data::item_container_t::items);
    // Slots are numbered from the weapon kind, so a weapon maps to slot 0; the slot enum has to
    // keep the same spacing as the kinds.
    const auto slot = static_cast<data::equipment_slot_t>(kind - static_cast<std::int32_t>(info::unit_kind_t::weapon));
    const std::optional<std::size_t> worn = data::find_equipped_item(belongings, unit, slot);
    if (!worn) {
        return std::nullopt;
    }
    data::item_record_t shown = belongings.records[*worn];
    // The sum is taken in 64 bits so that it cannot overflow before the clamp. With cap 99, level
    // 98 raised by 3 gives 101 and is held at 99; a piece already at 99 stays there and yields no
    // preview.
    const std::int64_t raised = std::int64_t{shown.level} + raise->params[0];
    const auto level = static_cast<std::int32_t>(std::clamp<std::int64_t>(raised, -std::int64_t{cap}, cap));
    if (level == shown.level) {
        return std::nullopt;
    }
    shown.level = level;
    return shown;
}

// A negative mode previews the item raised by that many levels, so -2 shows a level 5 piece at
// level 7. The other modes are those of describe_mode, and automatic is settled separately for
// each member.
void item_data_t::describe_item(tokens_t& tokens, std::int32_t mode, std::int32_t unit_filter) const {
    system_t& scene = *scene_;
    status_viewer_t::equipment_preview_t preview = make_equipment_preview(item_);
    std::vector<std::shared_ptr<data::item_record_t>> kept;
    const bool identified = data::item_is_identified(item_);
    const holding_t where = holding();
    const bool in_belongings = where.container == data::item_container_t::items;
    const data::item_list_t& belongings = data::item_list(data::item_container_t::items);
    // The stored index counts only for a row of the belongings and only while it lies inside the
    // list as it is now.
    const bool index_valid =
        in_belongings && where.index >= 0 && static_cast<std::size_t>(where.index) < belongings.records.size();

    if (identified) {
        // A consumable shows the shared skill first and then its own; any other stack shows its
        // own only if the skill table has an entry for it.
        if (!is_kind(item_, info::unit_kind_t::consumable)) {
            if (!item_.is_equipment() && info::skillinf_lookup(item_.id)) {
                if (auto token = menu_hooks().skill_preview(scene, item_.id, 0)) {
                    tokens.push_back(std::move(token));
                }
            }
        } else {
            if (auto token = menu_hooks().skill_preview(scene, consumable_skill, 0)) {
                tokens.push_back(std::move(token));
            }
            if (auto token = menu_hooks().skill_preview(scene, item_.id, 0)) {
                tokens.push_back(std::move(token));
            }
        }
    }

    const std::int32_t cap = config_int_or(item_level_cap_cell, 99);
    if (identified && scene.status_viewer()) {
        // This concerns a refining stack, and the change appears on what the front unit wears
        // rather than on the stack itself.
        if (const std::optional<data::item_record_t> shown = level_raise_preview(item_, data::save_list_front(), cap)) {
            preview_set(preview, data::save_list_front(), keep_item(kept, *shown), 0);
        }
    }
    if (scene.status_viewer() && is_equipment_kind(item_)) {
        for (const std::int32_t unit : status_viewer_t::member_keys) {
            if (unit_filter != 0 && unit_filter != unit) {
                continue;
            }
            std::int32_t unit_mode = mode;
            if (unit_mode == describe_mode::automatic) {
                // The record at the index is compared with the row's copy, because the list may
                // have changed since the row was made; a mismatch falls back to equip.
                const bool worn_by_unit = index_valid &&
                                          belongings.records[static_cast<std::size_t>(where.index)] == item_ &&
                                          item_.is_equipment() && item_.owner == unit;
                unit_mode = worn_by_unit ? describe_mode::unequip : describe_mode::equip;
            }
            adjust_mode(unit_mode);
            if (unit_mode < 0) {
                // A raise is previewed only for an identified item below the cap that this member
                // can equip. Otherwise the code goes on to a plain equip preview at the present
                // level.
                if (identified && item_.level < cap && data::item_equip_check(item_, unit) == data::item_result::ok) {
                    data::item_record_t raised = item_;
                    raised.level += -unit_mode;
                    preview_set(preview, unit, keep_item(kept, raised), 0);
                    if (const auto& viewer = scene.balloon_viewer()) {
                        if (auto token = menu_hooks().item_description(*viewer, item_, -unit_mode)) {
                            tokens.push_back(std::move(token));
                        }
                    }
                    continue;
                }
                unit_mode = describe_mode::equip;
            }
            if (unit_mode == describe_mode::equip) {
                bool allowed = false;
                // For an item in the belongings the scene answers for both members at once, the
                // first value belonging to member_keys[0]. An item lying elsewhere is checked
                // directly.
                if (index_valid) {
                    const auto [first, second] =
                        scene.io().equippable_by_pair(static_cast<std::size_t>(where.index), false);
                    allowed = unit == status_viewer_t::member_keys[0] ? first : second;
                } else {
                    allowed = data::item_equip_check(item_, unit) == data::item_result::ok;
                }
                if (allowed) {
                    preview_set(preview, unit, keep_item(kept, item_), 0);
                }
            } else if (unit_mode == describe_mode::unequip) {
                // Only what this member really wears can be shown as taken off; otherwise the
                // preview keeps its state for the member.
                if (index_valid && item_.is_equipment() && item_.owner == unit) {
                    preview_reset(preview, unit);
                }
            }
        }
    }
    if (const auto& viewer = scene.status_viewer()) {
        // The pair ties the item copies to the viewer's token. Its members are destroyed in
        // reverse order, so the token is released before the records that the preview points into.
        auto held =
            std::make_shared<std::pair<std::vector<std::shared_ptr<data::item_record_t>>, status_viewer_t::previews_t>>(
                std::move(kept), nullptr);
        held->second = viewer->preview_equipment(preview);
        tokens.push_back(std::move(held));
    }
    if (const auto& viewer = scene.balloon_viewer()) {
        if (auto token = menu_hooks().item_description(*viewer, item_, 0)) {
            tokens.push_back(std::move(token));
        }
    }
}

// The plugin over a list.

std::int32_t packed_itemlike_plugin_t::rows() const {
    // An unpaged list has a fixed height. A paged one adds a row for organize when shown and
    // another outside battle, which makes page_rows + 2 with both.
    if (!is_paged_) {
        return 15;
    }
    return page_rows + (organize_row_shown_ ? 1 : 0) + (scene().io().in_battle() ? 0 : 1);
}

std::u16string packed_itemlike_plugin_t::title_right() const {
    if (!is_paged_) {
        return {};
    }
    // page_ counts from 0, hence the + 1 for display.
    return os::format(bt_text(text_group::general, pages_ > 1 ? paged_title : single_page_title), page_ + 1, pages_);
}

void packed_itemlike_plugin_t::fill(widget_t& widget, itemlike_menu_t& menu) {
    const std::vector<data::item_record_t>& records = data::item_list(items_).records;
    const page_window_t window = page_records(is_paged_, records.size(), page_, pages_);
    // The index passed on is the position in the whole list, not on the page, so a row's holding
    // stays usable on later pages.
    for (std::size_t index = window.first; index < window.end; ++index) {
        add_data_row(widget, make_data(records[index], static_cast<std::int32_t>(index)));
    }
    place_arrows(widget, menu);
}

std::int32_t digit_count(std::int32_t n) {
    std::int32_t digits = 1;
    // The 64-bit value lets the smallest 32-bit number be negated. 120 goes to 12 and then 1,
    // which counts three digits.
    for (std::int64_t value = n < 0 ? -static_cast<std::int64_t>(n) : n; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

void paged_item_plugin_t::place_arrows(widget::menu::menu_t& widget, itemlike_menu_t& menu) {
    using place_t = widget::menu::menu_t::button_place_t;
    // Dropping the stored pointers along with the buttons means that arrows made later start
    // without the old repeat state.
    if (!is_paged_ || pages_ < 2) {
        widget.remove_button(place_t::left);
        widget.remove_button(place_t::right);
        left_arrow_.reset();
        right_arrow_.reset();
    } else {
        // The left box moves out as the caption grows. Page 3 of 12 has 1 + 2 digits, so the box
        // runs from -12.75 to -9.25, while the right one stays at the edge.
        const float digits = static_cast<float>(digit_count(page_ + 1) + digit_count(pages_));
        // Beside the page count in the caption, measured in half characters from the right edge.
        const widget::menu::aux_button_t::hit_area_t left_box{
            {-(digits + 6.25F) - 3.5F, -1.25F, -(digits + 6.25F), 0}, true, false, true};
        const widget::menu::aux_button_t::hit_area_t right_box{{-4.75F, -1.25F, -1.25F, 0}, true, false, true};
        constexpr widget::menu::aux_button_t::images_t left_images{.normal = 0x402, .hover = 0x403, .pressed = 0x404};
        constexpr widget::menu::aux_button_t::images_t right_images{.normal = 0x405, .hover = 0x406, .pressed = 0x407};
        // The former storage goes into the new button's traits, so the repeat state of a held
        // arrow carries over when the page is filled again. On the first call both pointers are
        // null.
        auto left_storage = std::static_pointer_cast<widget::menu::repeat_storage_t>(left_arrow_);
        auto right_storage = std::static_pointer_cast<widget::menu::repeat_storage_t>(right_arrow_);
        left_arrow_ = widget.make_button(place_t::left, std::make_unique<widget::menu::left_traits_t>(left_storage),
                                         left_images, std::int32_t{-1}, left_box);
        right_arrow_ = widget.make_button(place_t::right, std::make_unique<widget::menu::right_traits_t>(right_storage),
                                          right_images, std::int32_t{1}, right_box);
        // One handler serves both arrows, since the value carries the direction: -1 for left and 1
        // for right.
        const auto press = [this](inputter::state_t& /*state*/, menu2::CMenu2Item* /*cell*/, const any::CAny* value,
                                  bool repeated, bool pressed) {
            if (!pressed || !payload_is_int(value)) {
                return false;
            }
            return turn_by(value->to_int(), repeated);
        };
        widget.on_left = press;
        widget.on_right = press;
    }
    menu_ = std::static_pointer_cast<itemlike_menu_t>(menu.self());
}

// In this sort mode the order depends on the front unit, because item_less ranks wear by unit.
// Only the menu whose grid is in front asks for the rebuild.
bool packed_itemlike_plugin_t::rebuild_on_switch(itemlike_menu_t& menu) const {
    const widget_t* widget = menu.widget();
    return settings::battle().sort_mode == sort_by_unit && widget &&
           menu2::CWidgets::Instance().Front() == &widget->grid();
}

bool packed_itemlike_plugin_t::turn_page(std::int32_t delta, bool repeat) {
    return turn_by(delta, repeat);
}

// Returns the wanted position if it holds a data row or the organize row, otherwise the last data
// row, or -1 if there is none. With data at 0 to 4, asking for 9 gives 4.
std::int32_t packed_itemlike_plugin_t::locate_row(itemlike_menu_t& menu, bool last, std::int32_t index) {
    widget_t* widget = menu.widget();
    if (!widget) {
        return index;
    }
    if (!last && index < 0) {
        return -1;
    }
    std::int32_t last_data = -1;
    for (std::int32_t position = 0; menu2::CMenu2Item* cell = widget->grid().GetItemAt(0, position); ++position) {
        // Skipped cells still advance the position, so results are grid positions and not record
        // indices.
        if ((cell->flags() & menu2::item_flags::skip) != 0) {
            continue;
        }
        const any::CAny* payload = widget->value_of(cell);
        if (payload_as<row_payload_t>(payload)) {
            if (!last && position == index) {
                return index;
            }
            last_data = position;
        } else if (!last && position == index && payload_is_int(payload) && payload->to_int() == list_row::organize) {
            return index;
        }
    }
    return last_data;
}

std::vector<data::item_record_t>* packed_itemlike_plugin_t::container() {
    return &data::edit_item_list(items_).records;
}

// The argument is unused; the order depends only on the front unit and the player's parameters.
void packed_itemlike_plugin_t::organize(std::int32_t /*argument*/) {
    organize_items(*container(), {.unit = data::save_list_front(), .stats = scene().io().player_parameters()});
}

std::u16string packed_itemlike_plugin_t::count_title(std::int32_t text_id) const {
    const data::item_list_t& list = data::item_list(items_);
    return os::format(u"%s %u/%u", bt_text(text_group::general, text_id),
                      static_cast<std::uint32_t>(list.records.size()), static_cast<std::uint32_t>(list.header));
}

// With copies of an id at 2 and 8, hint 5 finds 8 and hint 9 finds 2.
found_item_t find_in_items(std::int32_t id, std::int32_t hint, bool detached) {
    // This comes before the id test, so a detached item counts as found even with id 0.
    if (detached) {
        return {true, -1};
    }
    if (id == 0) {
        return {};
    }
    const std::vector<data::item_record_t>& records = data::item_list(data::item_container_t::items).records;
    // A hint past the end is cut to the list's size, which leaves the first loop empty and the
    // search to the second.
    const std::size_t start = hint < 0 ? 0 : std::min(static_cast<std::size_t>(hint), records.size());
    for (std::size_t index = start; index < records.size(); ++index) {
        if (records[index].id == id) {
            return {true, static_cast<std::int32_t>(index)};
        }
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (records[index].id == id) {
            return {true, static_cast<std::int32_t>(index)};
        }
    }
    return {};
}

} // namespace velmora::camp
