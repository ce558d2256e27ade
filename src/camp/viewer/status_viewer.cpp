/*
 * Lays out the camp's status window as text widgets and rebuilds them whenever something they show
 * changes. refresh() makes the head lines and then both member blocks; build_member() makes one
 * block from either the newest living preview or the current equipment. Previews and row
 * highlights are held by the menus, while the blocks keep weak pointers only, so letting go of a
 * token ends its effect. A highlight redraws from its destructor, whereas the end of a preview is
 * noticed by advance(). The free functions at the end prepare the map that preview_equipment()
 * reads.
 */
#include "camp/viewer/status_viewer.h"

#include "camp/facility/facilities.h"
#include "camp/scene/layout.h"
#include "core/node/state.h"
#include "data/tables/difficulty.h"
#include "data/tables/image.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "script/variables.h"
#include "settings/screen.h"
#include "store/io/io.h"
#include "store/items/equipment.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/widget/font_text.h"
#include "ui/widget/image.h"
#include "ui/widget/line_segment.h"

#include <algorithm>
#include <cmath>

namespace velmora::camp {
namespace {

const float line_height = camp_layout().status_spacing;
const float window_width = camp_layout().status_width;
const float window_x = camp_layout().status_left;
constexpr float window_y = 127;
constexpr float value_column = 94;
constexpr float bonus_column = 119;
constexpr float total_column = 170;
constexpr std::int32_t icon_entry = 1013;
constexpr std::uint32_t gain_colour = 0xFF6AB5FF;
constexpr std::uint32_t loss_colour = 0xFFFF796A;
constexpr std::uint32_t underline_colour = 0xFF6E69F1;

// General texts.
constexpr std::int32_t level_label = 288;
constexpr std::int32_t second_label = 202;
constexpr std::int32_t exp_format = 290;
constexpr std::int32_t title_format = 287;
constexpr std::int32_t parameter_labels = 293;
constexpr std::int32_t bonus_marker = 4;
constexpr std::int32_t hidden_value = 17;
constexpr std::int32_t empty_slot_format = 108;
constexpr std::int32_t difficulty_group = 10;

// Counts up before each use, so the first preview gets 1 and 0 remains free to mean that a block
// shows no preview.
std::int32_t preview_serial = 0;

// nearbyint follows the current rounding mode; in the default one a half goes to the even
// neighbour, so 15.5 gives 16 and 16.5 also gives 16.
float rounded(double value) {
    return static_cast<float>(std::nearbyint(value));
}

/// The member whose block goes first: the one that script value 0 names, else the first member the game has a
/// record of. Script value 0 may name nobody (a camp that no battle has set it for), and without a leader both
/// blocks would be drawn over each other in the second place.
std::int32_t leading_member(std::int32_t leader) {
    const auto& keys = status_viewer_t::member_keys;
    if (std::ranges::find(keys, leader) != keys.end() && info::find_unitinf(leader)) {
        return leader;
    }
    const auto first = std::ranges::find_if(keys, [](std::int32_t key) { return info::find_unitinf(key) != nullptr; });
    // With no record for either member the result is 0. That matches no block, and build_member()
    // returns before it asks for a leader.
    return first != keys.end() ? *first : 0;
}

/// The icon tag of an image's icon number; empty for an image the table does not have.
std::u16string glyph(std::int32_t icon_id) {
    const imageinf_t* const image = icon_id != 0 ? find_imageinf(icon_id) : nullptr;
    // The number is written in hexadecimal with at least two digits: icon 10 becomes {0a}.
    return image ? os::format(u"{%02x}", image->icon) : std::u16string();
}

std::int32_t weapon_icon(std::int32_t member) {
    const info::unitinf_t* unit = info::find_unitinf(member);
    if (!unit) {
        return 0;
    }
    // The lowest set bit decides. A mask of binary 0110 gives first_weapon + 1; a mask without a
    // weapon bit gives 0, which glyph() turns into an empty string.
    for (std::uint32_t bit = 0; bit < info::weapon_type_count; ++bit) {
        if ((unit->unit.equipment_mask & (1U << bit)) != 0) {
            return info::appearance::first_weapon + static_cast<std::int32_t>(bit);
        }
    }
    return 0;
}

} // namespace

// By the time this runs the last shared pointer is gone, so the weak pointers in the blocks
// already count as expired. The redraw therefore drops this row and goes back to an older living
// highlight, if there is one. The lock fails when the viewer has ended first, and then nothing is
// redrawn.
status_viewer_t::remarkable_t::~remarkable_t() {
    if (const auto viewer = viewer_.lock()) {
        viewer->refresh();
    }
}

namespace {

math::rectf_t window_rect() {
    const bool extra = data::ivalue_at(15) != 0 && data::ivalue_at(16) != 0;
    const double rows = extra ? 1.5 : 0;
    // Without the extra rows the bottom is 19.6 * 20 - 2 + 127 = 517; with them 1.5 rows add 30,
    // which gives 547. The 127 here is window_y, so both must change together or the height
    // changes too.
    return {window_x, window_y, window_x + window_width, rounded((rows + 10.6 + 9) * 20 - 2 + 127)};
}

} // namespace

// No text is made here; the window stays an empty frame until a refresh or a token builds its
// contents.
status_viewer_t::status_viewer_t(system_t& scene)
    : base_status_viewer_t(scene, window_rect()), icons_(widget::make_user_icon(icon_entry)) {
    blocks_[0].key = member_keys[0];
    blocks_[1].key = member_keys[1];
    preview_serial = 0;
    // Handing out a shared pointer to itself inside the constructor needs an owner that exists
    // already, hence the rule to create the viewer with pre_shared::make.
    scene.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
}

void status_viewer_t::on_switch_player(std::int32_t /*unit_id*/) {
    // The id is not needed, because refresh_members() reads the leader from the script values.
    refresh();
}

void status_viewer_t::refresh() {
    const std::int32_t difficulty = get_named_int("Difficulty");
    const info::difficultyinf_t& rules = info::find_difficultyinf(difficulty);
    if (first_refresh_) {
        first_refresh_ = false;
        scene().add_switch_listener(shared_from(static_cast<on_switch_player_t*>(this)));
    }
    // The former texts stay owned by this local until the function returns, after their
    // replacements have been made.
    const viewer_texts_t old = std::move(head_);
    head_.clear();
    const level_summary_t level = scene().io().level_summary();
    float y = rounded(0 * line_height + 6.8);
    add_label(head_, {0, y}, level_label);
    add_number(head_, {value_column, y}, level.level);
    // Difficulty 0 is shown without a name, as is one whose text is empty.
    if (difficulty != 0) {
        if (const std::u16string& name = bt_text(difficulty_group, rules.id); !name.empty()) {
            add_string(head_, {window_width, y}, name).set_align({widget::align_t::end, 0});
        }
    }
    y += line_height;
    const bool keeps = rules.has(info::difficulty_flag_t::companions_keep_levels);
    // The second level appears only in a camp opened from a script. Under the flag that keeps
    // companions' levels it must also say something new: with level 12 a maximum of 0 or 12 is
    // left out and 15 is shown. Without the flag even an equal maximum is shown. The experience
    // text uses this same line in either case.
    if (scene().facility().from_script() && !(keeps && (level.max_level == 0 || level.max_level == level.level))) {
        add_label(head_, {17, y}, second_label);
        add_number(head_, {value_column, y}, level.max_level);
    }
    const std::int32_t to_next = rules.has(info::difficulty_flag_t::no_experience) ? 0 : level.exp_to_next;
    add_id_format(head_, {window_width, y}, exp_format, os::make_format_args(to_next), widget::align_t::end);
    refresh_members();
}

// Both blocks are rebuilt together because a change of leader swaps their places.
void status_viewer_t::refresh_members() {
    leader_ = data::ivalue_at(data::ivalue::player_id);
    for (member_block_t& block : blocks_) {
        build_member(block);
    }
}

void status_viewer_t::build_member(member_block_t& block) {
    const viewer_texts_t old = std::move(block.texts);
    const std::shared_ptr<draw::node_t> old_line = std::move(block.line);
    block.texts.clear();
    block.line.reset();
    block.stats_shown = scene().io().floor_list_empty();
    // Only the end of the list is pruned, so an expired entry further in stays until it becomes
    // the last. With highlights A then B, letting go of B brings back A's row; letting go of A
    // first changes nothing on screen.
    while (!block.highlights.empty() && block.highlights.back().expired()) {
        block.highlights.pop_back();
    }
    // Rows run from 0 to 3, so 4 matches none and no underline is drawn.
    block.highlighted = block.highlights.empty() ? 4 : block.highlights.back().lock()->row();
    while (!block.previews.empty() && block.previews.back().expired()) {
        block.previews.pop_back();
    }
    const std::shared_ptr<equipment_t> preview = block.previews.empty() ? nullptr : block.previews.back().lock();
    // Recorded before the early return below, so that preview_changed() does not report the same
    // preview again for a member who has no block.
    block.shown_serial = preview ? preview->serial : 0;
    // A game of one heroine has no record of the other: her block would be a nameless row of zeros.
    if (!info::find_unitinf(block.key)) {
        return;
    }

    const std::int32_t n = leading_member(leader_) == block.key ? 2 : 11;
    float y = rounded(n * line_height + 6.8 + 10);
    const equip_preview_t record =
        preview ? preview->record : scene().io().equip_preview(block.key, {nullptr, false, 0});

    // The image id of the title's icon is the low 20 bits of the key under a fixed upper part: key
    // 10 gives 0x2110000A and key 20 gives 0x21100014.
    widget::font_text_t& title = add_id_format(
        block.texts, {0, y}, title_format,
        os::make_format_args(glyph((block.key & 0xFFFFF) | 0x21100000), bt_text(text_group::names, block.key)),
        widget::align_t::start);
    if (icons_) {
        title.set_user_icons(icons_);
    }
    y += line_height + rounded(line_height * 0.1);

    const settings::screen_t& screen = settings::screen();
    for (std::int32_t i = 0; i < 4; ++i) {
        add_label(block.texts, {0, y}, parameter_labels + i);
        const std::int32_t base = record.values[static_cast<std::size_t>(i)];
        const std::int32_t bonus = record.changes[static_cast<std::size_t>(i)];
        // A change adds a marker and the total beside the base value. A base of 40 with a change
        // of -5 shows 40, the marker and 35, the last two in the loss colour. While stats are
        // hidden, both are left out and a substitute text takes the value's place.
        if (bonus != 0 && block.stats_shown) {
            const std::uint32_t colour = bonus > 0 ? gain_colour : loss_colour;
            add_format(block.texts, {bonus_column, y}, u"[%06x]%s",
                       os::make_format_args(colour, bt_text(text_group::general, bonus_marker)), widget::align_t::end);
            add_format(block.texts, {total_column, y}, u"[%06x]%d", os::make_format_args(colour, base + bonus),
                       widget::align_t::end);
        }
        if (block.stats_shown) {
            add_number(block.texts, {value_column, y}, base);
        } else {
            add_label(block.texts, {value_column, y}, hidden_value).set_align({widget::align_t::end, 0});
        }
        if (i == block.highlighted) {
            const float line_y = rounded(y + 8.5);
            auto line = std::make_shared<widget::line_segment_t>(math::vec2_t{0, line_y},
                                                                 math::vec2_t{window_width, line_y}, underline_colour,
                                                                 static_cast<float>(1.75 * screen.scale), 1.0);
            root().insert(line);
            block.line = std::move(line);
        }
        y += line_height;
    }
    y += rounded(line_height * 0.25);

    // The order must match record.names, since one index serves both: weapon, protector,
    // accessory.
    const std::array<std::int32_t, 3> slot_icons{weapon_icon(block.key), info::appearance::protector,
                                                 info::appearance::accessory};
    for (std::size_t j = 0; j < 3; ++j) {
        const std::u16string icon = glyph(slot_icons[j]);
        // A name goes in as an argument of %s, so a percent sign in it is not read as a
        // placeholder. An empty slot shows its icon through a text of its own.
        widget::font_text_t& text =
            record.names[j].empty()
                ? add_id_format(block.texts, {0, y}, empty_slot_format, os::make_format_args(icon),
                                widget::align_t::start)
                : add_format(block.texts, {0, y}, u"%s", os::make_format_args(record.names[j]), widget::align_t::start);
        if (icons_) {
            text.set_user_icons(icons_);
        }
        y += line_height;
    }
}

// The returned list is the sole lasting owner of the new records. It is never null, but it is
// empty when no member has an entry with a usable mode.
status_viewer_t::previews_t status_viewer_t::preview_equipment(const equipment_preview_t& preview) {
    auto made = std::make_shared<std::vector<std::shared_ptr<equipment_t>>>();
    for (member_block_t& block : blocks_) {
        const auto found = preview.find(block.key);
        if (found == preview.end()) {
            continue;
        }
        const preview_entry_t& entry = found->second;
        if (entry.mode != -1 && entry.mode != 1 && entry.mode != 2) {
            continue;
        }
        // Only mode -1 asks without comparison. Mode 2 forces the value to 0, which leaves the
        // colour at 0; in the other modes 3 gives the gain colour and -2 the loss colour.
        const bool compare = entry.mode != -1;
        const std::int32_t value = entry.mode == 2 ? 0 : entry.value;
        const std::uint32_t colour = value >= 1 ? gain_colour : value < 0 ? loss_colour : 0;
        auto equipment = std::make_shared<equipment_t>(
            equipment_t{++preview_serial, scene().io().equip_preview(block.key, {entry.item, compare, colour})});
        while (!block.previews.empty() && block.previews.back().expired()) {
            block.previews.pop_back();
        }
        block.previews.push_back(equipment);
        made->push_back(std::move(equipment));
    }
    // Built while the local list still owns the records; otherwise the weak pointers would have
    // expired and the blocks would show current equipment.
    for (member_block_t& block : blocks_) {
        build_member(block);
    }
    return made;
}

std::shared_ptr<status_viewer_t::remarkable_t> status_viewer_t::highlight_row(std::int32_t row) {
    // The token refers to the viewer weakly, so a menu that holds one does not keep the window
    // alive.
    auto token = std::make_shared<remarkable_t>(std::static_pointer_cast<status_viewer_t>(shared_from(this)), row);
    for (member_block_t& block : blocks_) {
        while (!block.highlights.empty() && block.highlights.back().expired()) {
            block.highlights.pop_back();
        }
        // Both blocks share one token, so the same row is underlined for both members.
        block.highlights.push_back(token);
    }
    // Either branch rebuilds both blocks; the second also takes over a leader that has changed
    // since the last build.
    if (data::ivalue_at(data::ivalue::player_id) == leader_) {
        for (member_block_t& block : blocks_) {
            build_member(block);
        }
    } else {
        refresh_members();
    }
    return token;
}

// Reports whether the newest living preview differs from the one drawn. With serials 1 and 2 and 2
// on screen, the end of 2 leaves 1 at the back and gives true; once rebuilt, the block shows 1 and
// the answer is false. A list that runs empty here gives true once, so that the current equipment
// returns.
bool status_viewer_t::member_block_t::preview_changed() {
    if (previews.empty()) {
        return false;
    }
    while (!previews.empty() && previews.back().expired()) {
        previews.pop_back();
    }
    return previews.empty() || previews.back().lock()->serial != shown_serial;
}

void status_viewer_t::advance(const inputter::state_t& state) {
    // Returning before any pruning keeps an ended preview in the list, so the next running step
    // still finds the change.
    if (!state.runs) {
        return;
    }
    const bool first = blocks_[0].preview_changed();
    const bool second = blocks_[1].preview_changed();
    if (first || second) {
        refresh_members();
    }
}

// Each member gets an entry with mode 0, so the map previews nothing until preview_set() or
// preview_reset() changes it. An item that is no equipment, or has no slot, leaves the worn pieces
// null.
status_viewer_t::equipment_preview_t make_equipment_preview(const data::item_record_t& item) {
    status_viewer_t::equipment_preview_t preview;
    std::optional<data::equipment_slot_t> slot;
    if (item.is_equipment()) {
        if (const auto index = data::worn_slot(item)) {
            slot = static_cast<data::equipment_slot_t>(*index);
        }
    }
    const data::item_list_t& items = data::item_list(data::item_container_t::items);
    for (const std::int32_t member : status_viewer_t::member_keys) {
        const data::item_record_t* worn = nullptr;
        if (slot) {
            if (const auto index = data::find_equipped_item(items, member, *slot)) {
                // This points into the item list and is no copy, so the map must be used before
                // that record moves or goes away.
                worn = &items.records[*index];
            }
        }
        preview[member] = {worn, 0, 0};
    }
    return preview;
}

void preview_set(status_viewer_t::equipment_preview_t& preview, std::int32_t member, const data::item_record_t* item,
                 std::int32_t value) {
    // A null item or one that is no equipment leaves the member's entry as it was.
    if (item && item->is_equipment()) {
        preview[member] = {item, value, 1};
    }
}

void preview_reset(status_viewer_t::equipment_preview_t& preview, std::int32_t member) {
    // A member without an item in the entry keeps the old mode, since there is no piece to take
    // off.
    if (const auto found = preview.find(member); found != preview.end() && found->second.item) {
        found->second.value = 0;
        found->second.mode = -1;
    }
}

// The value 0 means that these previews carry neither the gain nor the loss colour.
void preview_set_members(status_viewer_t::equipment_preview_t& preview, bool first, bool second,
                         const data::item_record_t* item) {
    if (first) {
        preview_set(preview, status_viewer_t::member_keys[0], item, 0);
    }
    if (second) {
        preview_set(preview, status_viewer_t::member_keys[1], item, 0);
    }
}

} // namespace velmora::camp
