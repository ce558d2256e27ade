/*
 * Builds and shows the pop-up tables of a companion's powers and traits. A fill function adds rows
 * to a balloon_table_t and then calls layout, which measures the columns and sums the height.
 * balloon_table_show sizes an empty text box from the result and hands the table to the box's
 * callback, which draws it after the box. Rows must therefore all be in before layout, and layout
 * must run before the table is shown.
 */
#include "camp/show/balloon_table.h"

#include "camp/scene/hooks.h"
#include "camp/scene/layout.h"
#include "data/config.h"
#include "data/tables/passive_kinds.h"
#include "data/text/text_table.h"
#include "foundation/files/file_kinds.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "settings/screen.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "store/valets/youkon.h"
#include "store/valets/youriki.h"
#include "ui/menu2/text/shared_font.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora::camp {
namespace {

constexpr std::int32_t base_font_size = 20;
constexpr std::uint32_t table_font_flags = 0x10C00;
constexpr std::u16string_view table_icons = u"battle\\bt_icons16";
constexpr std::int32_t table_icon_cell = 20;
constexpr std::uint32_t balloon_flags = text_layout::may_leave_screen | text_layout::centred;

constexpr gfx::color_t title_colour = 0xFF3F7F3F;
constexpr gfx::color_t black = 0xFF000000;
constexpr gfx::color_t light_grey = 0xFFA0A0A0;
constexpr gfx::color_t gained_blue = 0xFF3F7FFF;
constexpr gfx::color_t lost_red = 0xFFFF3F3F;

// Texts of the general group.
constexpr std::int32_t power_title = 61;
constexpr std::int32_t trait_unit = 150;
constexpr std::int32_t trait_title = 156;
// The parameter's number is added to this, so parameter 1 reads text 0x126.
constexpr std::int32_t parameter_names = 0x125;
// Config cell with the highest level that add_one_parameter lists.
constexpr std::int32_t trait_level_cell = 188;

// Powers whose slot lies outside 1 to 9 get no row.
constexpr std::int32_t first_slot = 1;
constexpr std::int32_t last_slot = 9;

const std::u16string& general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

// Builds an inline tag with two hex digits per channel: 160, 160, 160 gives [a0a0a0].
std::u16string colour_tag(std::int32_t r, std::int32_t g, std::int32_t b) {
    return os::format(u"[%02x%02x%02x]", r, g, b);
}

std::u16string number_text(std::int32_t n) {
    return os::format(u"%d", n);
}

/// The game area's corner and the display scale, now.
math::point_t table_position(double x, double y) {
    // Scales a logical point, adds the view corner and rounds halves to even: with scale 1.5 and a
    // view left of 10, x = 192 gives 298.
    const settings::screen_t& screen = settings::screen();
    return {math::to_int(static_cast<double>(round_half_even(static_cast<float>(screen.view.left + screen.scale * x)))),
            math::to_int(static_cast<double>(round_half_even(static_cast<float>(screen.view.top + screen.scale * y))))};
}

/// The name of a trait level, from the passive text of that level.
const bt_text_t* trait_name(std::int32_t parameter, std::int32_t level) {
    // The name is the second text of the list. A shorter list gives null, and callers then skip
    // that level.
    const auto entries = bt_text_list(text_group::names, info::passive_set::youkon(parameter, level));
    return entries.size() >= 2 ? &entries[1] : nullptr;
}

std::u16string trait_title_text(std::int32_t parameter) {
    return os::format(general(trait_title), general(parameter_names + parameter));
}

balloon_table_t::cell_t slot_cell(std::int32_t slot) {
    // A rank value of 0 gives an empty first cell instead of a printed 0.
    const std::int32_t value = data::rank_value(slot);
    if (value == 0) {
        return {};
    }
    return {.text = number_text(value), .align = balloon_table_t::right, .gap = true};
}

// Accepts an entry whose range has an open start and takes its end as the slot. The slot may be
// written even when the result is false, so it is to be read only after true.
bool is_slot_power(const camp_hooks_t::power_entry_t& entry, std::int32_t& slot) {
    if (!entry.master || entry.master->from != info::ranged_entry_t::open) {
        return false;
    }
    slot = entry.master->to;
    return slot >= first_slot && slot <= last_slot;
}

// Without a preview, one list at the rank limit gives the rows. With one, two lists are merged:
// the first, at the previewed value, supplies blue-tagged texts by slot, and the second, at the
// rank limit, decides which rows appear and in what order.
void add_powers(balloon_table_t& table, std::int32_t id, std::int32_t preview) {
    const std::int32_t cap = data::youriki_rank_limit(id);
    const std::int32_t level_cap = data::level_cap();
    const std::u16string grey = colour_tag(160, 160, 160);
    const auto& list = camp_hooks().valet_power_list;
    if (preview == 0) {
        for (const auto& entry : list(id, level_cap, cap, grey)) {
            if (std::int32_t slot = 0; is_slot_power(entry, slot)) {
                table.add_pair(table.row_height(), black, slot_cell(slot), entry.text);
            }
        }
        return;
    }
    const std::int32_t shown = data::ryriki_value(id) + preview;
    std::map<std::int32_t, std::u16string> previewed;
    for (const auto& entry : list(id, level_cap, shown, colour_tag(63, 127, 255))) {
        if (std::int32_t slot = 0; is_slot_power(entry, slot) && entry.flag) {
            // If a slot comes up twice, the later flagged text wins.
            previewed[slot] = entry.text;
        }
    }
    for (const auto& entry : list(id, level_cap, cap, grey)) {
        std::int32_t slot = 0;
        if (!is_slot_power(entry, slot)) {
            continue;
        }
        if (const auto found = previewed.find(slot); found != previewed.end()) {
            table.add_pair(table.row_height(), black, slot_cell(slot), found->second);
        } else {
            // A slot beyond the previewed value gets the grey tag. With a value of 3 and a preview
            // of 2, shown is 5, so slot 6 turns grey while slot 5 keeps the list's own text.
            table.add_pair(table.row_height(), black, slot_cell(slot), shown < slot ? grey + entry.text : entry.text);
        }
    }
}

// Lists the named levels of one parameter up to the configured maximum, black as far as the
// changed value and grey beyond, then recolours at most one row to mark the change.
void add_one_parameter(balloon_table_t& table, std::int32_t id, std::int32_t kind, std::int32_t delta,
                       std::int32_t direction) {
    table.add_title(trait_title_text(kind), table.row_height() * 5 / 4);
    const std::int32_t value = data::valet_param(id, kind) + delta;
    const config_cell_t* levels = config_cell(trait_level_cell);
    if (!levels) {
        return;
    }
    const std::u16string& unit = general(trait_unit);
    // An index stays valid while the rows grow, and it limits the recolouring below to the level
    // rows added here.
    const std::size_t first_level_row = table.rows().size();
    for (std::int32_t n = 1; n <= config_int(*levels); ++n) {
        if (const bt_text_t* name = trait_name(kind, n)) {
            table.add_triple(table.row_height(), n <= value ? black : light_grey, unit, n, name->wide());
        }
    }
    auto level_rows = std::span(table.rows()).subspan(first_level_row);
    // A gain marks the highest level reached, a loss the first level no longer reached. A value of
    // 3 after +1 turns row 3 blue; a value of 2 after -1 turns row 3 red.
    if (direction > 0) {
        const auto last_black =
            std::find_if(level_rows.rbegin(), level_rows.rend(), [](const auto& row) { return row.colour == black; });
        if (last_black != level_rows.rend()) {
            last_black->colour = gained_blue;
        }
    } else if (direction < 0) {
        const auto first_grey =
            std::ranges::find_if(level_rows, [](const auto& row) { return row.colour == light_grey; });
        if (first_grey != level_rows.end()) {
            first_grey->colour = lost_red;
        }
    }
}

void add_all_parameters(balloon_table_t& table, std::int32_t id, const std::array<std::int32_t, 4>* deltas) {
    const std::u16string& unit = general(trait_unit);
    for (std::int32_t k = 1; k <= 3; ++k) {
        const std::int32_t base = data::valet_param(id, k);
        // The array is indexed by parameter number, so element 0 is not read.
        const std::int32_t delta = deltas ? (*deltas)[static_cast<std::size_t>(k)] : 0;
        const std::int32_t shown = base + delta;
        // A loss still lists up to the old level, so that what was lost can be seen. Base 4 with
        // -1 lists four levels, the fourth in red; base 2 with +2 also lists four, the third and
        // fourth in blue.
        const std::int32_t last = delta < 0 ? base : shown;
        bool titled = false;
        for (std::int32_t n = 1; n <= last; ++n) {
            const bt_text_t* name = trait_name(k, n);
            if (!name) {
                continue;
            }
            // The title waits for the first named level, so a parameter without one leaves no
            // heading behind.
            if (!titled) {
                if (!table.rows().empty()) {
                    // Space between blocks comes from stretching the last row of the block before:
                    // a row height of 24 adds 24 * 2 / 5 = 9.
                    table.rows().back().height += table.row_height() * 2 / 5;
                }
                table.add_title(trait_title_text(k), table.row_height() * 5 / 4);
                titled = true;
            }
            const gfx::color_t colour = n > base ? gained_blue : n > shown ? lost_red : black;
            table.add_triple(table.row_height(), colour, unit, n, name->wide());
        }
    }
}

} // namespace

// Sizes follow the display scale. Scale 1 gives a font of 20, rows of 24, a width of 240 and no
// padding; scale 1.875 gives a font of 37 and padding of 8. Members are initialised in the order
// of their declaration, so scale_ and font_size_ must be declared before the sizes worked out from
// them.
balloon_table_t::balloon_table_t()
    : scale_(settings::screen().scale), font_size_(static_cast<std::int32_t>(std::trunc(scale_ * base_font_size))),
      row_height_(font_size_ * 120 / 100), width_(font_size_ * 12),
      pad_(static_cast<std::int32_t>(std::trunc((scale_ - 1) / 0.875 * 8))) {
    // The proportional interface face, as the menus' own lists use.
    font_ = menu2::get_shared_font({.size = font_size_, .face = font_set_id_t::interface_p});
    // The font can be missing; layout, draw and the fill functions check for that themselves.
    if (font_) {
        font_->style.flags = table_font_flags;
        auto icons = std::make_shared<D3DFont_UserIcon>();
        icons->Load(CreateFileName(FILE_KIND::image, table_icons), table_icon_cell);
        font_->style.user_icons = std::move(icons);
    }
}

// The text sits in the middle cell with measuring off, so a long heading may run past its column
// without widening it.
void balloon_table_t::add_title(std::u16string text, std::int32_t height) {
    rows_.push_back({.cells = {cell_t{}, cell_t{.text = std::move(text), .gap = true}, cell_t{}},
                     .colour = title_colour,
                     .height = height,
                     .measure = false});
}

void balloon_table_t::add_pair(std::int32_t height, gfx::color_t colour, cell_t first, std::u16string text) {
    rows_.push_back({.cells = {std::move(first), cell_t{.text = std::move(text), .gap = true}},
                     .colour = colour,
                     .height = height});
}

void balloon_table_t::add_triple(std::int32_t height, gfx::color_t colour, std::u16string a, std::int32_t n,
                                 std::u16string c) {
    // The number is aligned right so that the last digits of 9 and 10 stand under each other.
    rows_.push_back(
        {.cells = {cell_t{.text = std::move(a)}, cell_t{.text = number_text(n), .align = right, .gap = true},
                   cell_t{.text = std::move(c), .gap = true}},
         .colour = colour,
         .height = height});
}

void balloon_table_t::layout() {
    // Starting from nothing lets layout run again after more rows are added without counting the
    // old ones twice.
    column_widths_.clear();
    height_ = 0;
    for (row_t& row : rows_) {
        if (column_widths_.size() < row.cells.size()) {
            column_widths_.resize(row.cells.size(), 0);
        }
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            cell_t& cell = row.cells[i];
            cell.width = font_ && !cell.text.empty() ? font_->GetTextExtent(cell.text).width : 0;
            // Title rows still add columns and height, but their text does not count towards a
            // column's width.
            if (row.measure) {
                column_widths_[i] = std::max(column_widths_[i], cell.width);
            }
        }
        height_ += row.height;
    }
}

void balloon_table_t::draw(math::point_t origin) {
    if (!font_) {
        return;
    }
    // A quarter of the font size, at least one pixel: size 20 gives 5.
    const std::int32_t gap = std::max(font_size_ / 4, 1);
    // The first row starts a little above and right of the padded corner: at scale 1, where the
    // padding is 0, at the origin plus (4, -2).
    std::int32_t y = origin.y + pad_ - static_cast<std::int32_t>(std::trunc(scale_ * 2));
    const std::int32_t start_x = origin.x + pad_ + static_cast<std::int32_t>(std::trunc(scale_ * 4));
    for (row_t& row : rows_) {
        font_->style.color = row.colour;
        std::int32_t x = start_x;
        // A row may have fewer cells than the widest one, and there are no widths before layout;
        // the smaller count keeps both lookups in range.
        const std::size_t count = std::min(column_widths_.size(), row.cells.size());
        for (std::size_t i = 0; i < count; ++i) {
            const cell_t& cell = row.cells[i];
            // Taken before the alignment moves x, so a centred or right-aligned cell does not
            // shift the columns after it.
            const std::int32_t next = x + column_widths_[i];
            if (cell.align == centre) {
                x += (column_widths_[i] - cell.width) / 2;
            } else if (cell.align == right) {
                x += column_widths_[i] - cell.width;
            }
            static_cast<void>(font_->Draw(x, y, cell.text));
            x = next + (cell.gap ? gap : 0);
        }
        y += row.height;
    }
}

balloon_ptr balloon_table_show(std::unique_ptr<balloon_table_t> table, std::int32_t x, std::int32_t y) {
    // A table without height, such as one with no rows after layout, gives no balloon.
    if (!table || table->height() <= 0) {
        return nullptr;
    }
    const math::extent_t content{table->width() + 2 * table->pad(), table->height() + 2 * table->pad()};
    // Shared ownership keeps the lambda copyable, which a captured unique_ptr would not.
    std::shared_ptr<balloon_table_t> owned(std::move(table));
    auto callback = [owned](text_layout& /*box*/, text_layout::phase_t phase,
                            std::optional<math::point_t> text_start) mutable {
        if (phase == text_layout::phase_t::after_draw && owned && text_start) {
            owned->draw(*text_start);
        } else if (phase == text_layout::phase_t::released) {
            // Lets go of the table, and with it the font, as soon as the box is released, even if
            // the callback object lives on.
            owned.reset();
        }
        return false;
    };
    text_layout_ptr box = text_layout_create_empty(x, y, content, std::move(callback), balloon_flags);
    return balloon_ptr(std::move(box));
}

math::point_t power_table_position() {
    return table_position(192, 432);
}

math::point_t trait_table_position() {
    return table_position(192, 360);
}

bool fill_power_table(balloon_table_t& table, const power_request_t& request) {
    // False stands for a missing companion. A missing font still gives true, with no rows added.
    if (request.id == 0 || !data::dvalet_table().contains(request.id)) {
        return false;
    }
    if (table.has_font()) {
        table.add_title(general(power_title), table.row_height() * 5 / 4);
        add_powers(table, request.id, request.preview);
        table.layout();
    }
    return true;
}

void fill_trait_table(balloon_table_t& table, std::int32_t id, std::int32_t kind,
                      const std::array<std::int32_t, 4>* deltas, std::int32_t direction) {
    if (!table.has_font()) {
        return;
    }
    // A kind from 1 to 3 shows that parameter alone. Any other kind lists all three, and the
    // direction then plays no part.
    if (kind >= 1 && kind <= 3) {
        add_one_parameter(table, id, kind, deltas ? (*deltas)[static_cast<std::size_t>(kind)] : 0, direction);
    } else {
        add_all_parameters(table, id, deltas);
    }
    table.layout();
}

balloon_ptr show_power_table(const power_request_t& request) {
    auto table = std::make_unique<balloon_table_t>();
    if (!fill_power_table(*table, request)) {
        return nullptr;
    }
    const math::point_t at = power_table_position();
    return balloon_table_show(std::move(table), at.x, at.y);
}

balloon_ptr show_trait_table(std::int32_t id, std::int32_t kind, const std::array<std::int32_t, 4>* deltas,
                             std::int32_t direction) {
    auto table = std::make_unique<balloon_table_t>();
    // Filled before it is shown, because the box takes its size from the finished layout.
    fill_trait_table(*table, id, kind, deltas, direction);
    const math::point_t at = trait_table_position();
    return balloon_table_show(std::move(table), at.x, at.y);
}

} // namespace velmora::camp
