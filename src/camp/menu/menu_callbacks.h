#pragma once

#include "camp/menu/menu_node.h"
#include "store/records/item_record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace menu2 {
class CMenu2;
class CMenu2Item;
} // namespace menu2

/// The small function objects that the camp's menus hand to the widgets and to each other.
namespace velmora::camp {

/// Tokens that a menu hands on when an answer comes, and the menu they belong to.
class held_tokens_t {
public:
    held_tokens_t(std::vector<std::shared_ptr<void>> tokens, std::weak_ptr<menu_node_t> menu)
        : tokens_(std::move(tokens)), menu_(std::move(menu)) {}

    /// Hands the tokens to the scene, or just lets go of them once the menu is gone, and shows the cursor's entry
    /// again. The menu, or null.
    std::shared_ptr<menu_node_t> release_and_refresh();
    /// The same, then closes the menu.
    void release_and_close();

private:
    std::vector<std::shared_ptr<void>> tokens_;
    std::weak_ptr<menu_node_t> menu_;
};

/// Drops what it holds, then has its menu show the cursor's entry again.
[[nodiscard]] std::function<void()> cursor_reannounce(std::weak_ptr<menu_node_t> menu, std::shared_ptr<void> held);

/// The distribution of points over a companion's three allotments, as the distribute menu counts them.
struct distribution_t {
    std::int32_t unit_id = 0;
    /// Points added to allotments 1 to 3; element 0 is not used.
    std::array<std::int32_t, 4> points{};
};

/// Writes the points into the companion's allotments, each within the build-up limit and not below 0, and takes
/// their sum from the player's youkon; money becomes `after` less `before`, and never below 0. The counters are
/// emptied.
void distribute_commit(distribution_t& distribution, std::int32_t before, std::int32_t after);

/// Takes a companion's allotments back to 0 and returns their points to the player's youkon.
void youkon_reset(std::int32_t unit_id);

/// The distribute menu's width: nine columns of 30 logical pixels at the display scale.
void distribute_spacing(menu2::CMenu2& grid, double scale);

/// The trade menus' fill: with a message id, that text alone, which cancels the menu when chosen; else the rows that
/// the trade's builder adds (the buy menu passes 120, the sell menu 0), and the trade rows count as built.
using trade_rows_fn = std::function<void(widget::menu::menu_t& widget, std::int32_t value)>;
void trade_fill(menu_node_t& menu, widget::menu::menu_t& widget, std::int32_t message_id, const trade_rows_fn& rows,
                std::int32_t value);
inline constexpr std::int32_t buy_rows_value = 120;
inline constexpr std::int32_t sell_rows_value = 0;
/// Set once a trade menu has built its rows.
[[nodiscard]] bool& trade_rows_built();

/// Walks the rows of a trade list for the row at a wanted position, not counting rows that the cursor skips.
struct buy_locate_t {
    std::int32_t wanted = 0;
    std::int32_t counter = 0;
    std::int32_t found_index = -1;
    std::int32_t found_total = -1;

    /// False ends the walk.
    bool operator()(const any::CAny& payload, const menu2::CMenu2Item& cell, const menu2::CMenu2Item* previous);
};

/// Finds the last item row of a trade list that the cursor may rest on.
struct buy_last_item_t {
    std::int32_t counter = 0;
    std::int32_t found_index = -1;

    bool operator()(const any::CAny& payload, const menu2::CMenu2Item& cell, const menu2::CMenu2Item* previous);
};

/// Finds the row of an item: by owner and equipment class, or by owner and id. The found index counts rows from 1.
struct item_row_locate_t {
    using lookup_fn = std::function<const data::item_record_t*(const any::CAny& payload)>;

    lookup_fn lookup;
    bool by_class = false;
    std::int32_t owner = 0;
    std::int32_t id = 0;
    std::int32_t wanted_class = 0;
    std::int32_t counter = 0;
    std::int32_t found_index = -1;

    bool operator()(const any::CAny& payload, const menu2::CMenu2Item& cell, const menu2::CMenu2Item* previous);
};

/// What a locate walk is given for each row: its payload (empty for a row without one), its cell, and the cell
/// before it (null for the first). False ends the walk.
using locate_fn =
    std::function<bool(const any::CAny& payload, const menu2::CMenu2Item& cell, const menu2::CMenu2Item* previous)>;
/// Hands the widget's rows to `locate` in order.
void walk_rows(widget::menu::menu_t& widget, const locate_fn& locate);

/// Where a trade list of the player's belongings puts a row after a rebuild: with `last` its last item row, else the
/// row at `index` counted without the rows that the cursor skips, or the last item row when there is none there.
[[nodiscard]] std::int32_t locate_sale_row(widget::menu::menu_t& widget, bool last, std::int32_t index);

/// The record behind an item row's payload; null for any other row.
[[nodiscard]] const data::item_record_t* item_of_row(const any::CAny& payload);

/// 0, 1 and 2 for worn pieces (weapon, protector, accessory), 3 for anything else.
[[nodiscard]] std::int32_t equipment_class(const data::item_record_t& item);

} // namespace velmora::camp
