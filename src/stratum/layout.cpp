/*
 * Makes the functions that fill a map record with a floor's layout, either through the generator's
 * three steps or by writing one rectangular room directly. choose_layout picks between the two by
 * mode, and the generator's parameters come from a table row, the defaults or a given grid size.
 * The map is filled only when the returned function runs, and unusable parameters surface then, as
 * an exception. Engines are seeded anew from the floor's seed, so earlier draws elsewhere have no
 * influence.
 */
#include "stratum/layout.h"

#include "data/config.h"
#include "data/random/draws.h"
#include "foundation/system/log.h"
#include "foundation/system/log_stream.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace velmora::stratum {
namespace {

constexpr std::uint32_t first_single_id = 1000;

// Beyond these a row describes no floor that anyone could play, and its vectors would not fit.
constexpr std::int32_t most_blocks_a_side = config_floor::most_blocks_a_side;
constexpr std::int32_t most_block_cells = 64;

// btConfig: the bounds of a plain room drawn at random.
constexpr std::int32_t plain_least_width_id = 87;
constexpr std::int32_t plain_least_height_id = 88;
constexpr std::int32_t plain_most_width_id = 89;
constexpr std::int32_t plain_most_height_id = 90;

// Every failure carries the same text, so the cause has to be logged before this call.
[[noreturn]] void fail() {
    throw std::domain_error(layout_error);
}

// A failed generator step is reported only while debug output is on; a faulty row goes to
// log_error without that test.
void report(const char* step) {
    if (debug_output_flag()) {
        WriteLog(CP_ACP, step);
    }
}

// Bounds from tables and settings may be reversed, so 20 and 10 are drawn as 10 and 20.
std::int32_t draw_between(Xorshift::xorshift_t<128>& engine, std::int32_t a, std::int32_t b) {
    return random_int_between(engine, std::min(a, b), std::max(a, b));
}

bool plain_size_fits(math::extent_t size) {
    return size.width > 0 && size.height > 0 && size.width <= largest_plain_side && size.height <= largest_plain_side;
}

} // namespace

roominf_t default_room_row() {
    roominf_t row;
    row.cols = row.rows = 5;
    row.room_min_cols = row.room_min_rows = 1;
    row.room_max_cols = row.room_max_rows = 2;
    // With equal bounds generated_layout draws no room count. The count must also fit into cols *
    // rows, which matters when sized_random_layout sets a smaller grid.
    row.room_count_min = row.room_count_max = config_floor::rooms_of_a_sized_floor;
    row.block_min_width = row.block_min_height = 10;
    row.block_max_width = row.block_max_height = 13;
    row.room_min_width = row.room_min_height = 6;
    row.plain_width = default_plain_size.width;
    row.plain_height = default_plain_size.height;
    return row;
}

const roominf_t* find_roominf(std::uint32_t id, Xorshift::xorshift_t<128>& engine) {
    const std::span<const roominf_t> rows = room_table.records();
    // The binary searches here need the table in ascending order of id; the single rows then form
    // its tail.
    const auto singles =
        std::ranges::partition_point(rows, [](const roominf_t& row) { return row.id < first_single_id; });
    if (id >= first_single_id) {
        const auto found = std::lower_bound(singles, rows.end(), id,
                                            [](const roominf_t& row, std::uint32_t key) { return row.id < key; });
        return found != rows.end() && found->id == id ? &*found : nullptr;
    }
    const std::span<const roominf_t> groups(rows.begin(), singles);
    if (groups.empty()) {
        return nullptr;
    }
    const auto [first, last] = std::ranges::equal_range(groups, id, {}, &roominf_t::id);
    // With groups 5, 5 and 7, id 6 gives the row of 7, and id 9 lies past the end and gives 7 as
    // well. If several rows share the next higher id, the first is taken without a draw.
    if (first == last) {
        return first == groups.end() ? &groups.back() : &*first;
    }
    const auto count = static_cast<std::uint32_t>(last - first);
    // The engine moves only when there is a choice. generated_layout goes on with the same engine,
    // so a draw here also affects the room count.
    return count == 1 ? &*first : &first[random_below(engine, count)];
}

// Returns the first fault found. Reversed room counts are no fault, because draw_between puts them
// in order.
std::optional<std::string> room_row_fault(const roominf_t& row) {
    const auto outside = [](std::int32_t value, std::int32_t least, std::int32_t most) {
        return value < least || value > most;
    };
    if (outside(row.cols, 1, most_blocks_a_side) || outside(row.rows, 1, most_blocks_a_side)) {
        return os::format("room row %u: %d x %d blocks is not between 1 and %d a side", row.id, row.cols, row.rows,
                          most_blocks_a_side);
    }
    if (row.room_min_cols < 1 || row.room_min_rows < 1) {
        return os::format("room row %u: the least room of %d x %d blocks has no area", row.id, row.room_min_cols,
                          row.room_min_rows);
    }
    if (row.room_max_cols < 1 || row.room_max_rows < 1) {
        return os::format("room row %u: the largest room of %d x %d blocks has no area", row.id, row.room_max_cols,
                          row.room_max_rows);
    }
    // Both sides have passed their bounds by now, so the product is positive and limited.
    const std::int32_t blocks = row.cols * row.rows;
    if (outside(row.room_count_min, 0, blocks) || outside(row.room_count_max, 0, blocks)) {
        return os::format("room row %u: %d to %d rooms is not between 0 and %d", row.id, row.room_count_min,
                          row.room_count_max, blocks);
    }
    for (const std::int32_t cells : {row.block_min_width, row.block_min_height, row.block_max_width,
                                     row.block_max_height, row.room_min_width, row.room_min_height}) {
        if (cells > most_block_cells) {
            return os::format("room row %u: %d cells is more than a block may have (%d)", row.id, cells,
                              most_block_cells);
        }
    }
    return std::nullopt;
}

namespace {

/// The generator over the row that `choose_row` gives from the seed's engine.
layout_source_t generated_layout(const floor_seed_t& seed,
                                 std::function<roominf_t(Xorshift::xorshift_t<128>&)> choose_row) {
    // The function owns its seed and chooser, so it can run long after this call and starts from
    // the same engine state each time.
    return [seed, choose_row = std::move(choose_row)](ROGUE::CRogueMap& map) {
        Xorshift::xorshift_t<128> local(seed);
        const roominf_t row = choose_row(local);
        // This test comes before the process-wide engine is reseeded, so a refused row leaves that
        // engine as it was.
        if (const std::optional<std::string> fault = room_row_fault(row)) {
            log_error(*fault);
            fail();
        }
        const std::int32_t count = row.room_count_min == row.room_count_max
                                       ? row.room_count_min
                                       : draw_between(local, row.room_count_min, row.room_count_max);
        // The generator's engine restarts from the seed instead of going on from the local one.
        // The draws spent on the row and the room count therefore do not shift those of the
        // generator.
        global_xorshift128() = Xorshift::xorshift_t<128>(seed);
        if (!map.SplitRect(count, count, row.cols, row.rows, row.room_min_cols, row.room_min_rows, row.room_max_cols,
                           row.room_max_rows)) {
            report("CreateRogueMap: SplitRect error.");
            fail();
        }
        if (!map.SetPass()) {
            report("CreateRogueMap: SetPass error.");
            fail();
        }
        if (!map.SetTip(row.block_min_width, row.block_min_height, row.block_max_width, row.block_max_height,
                        row.room_min_width, row.room_min_height)) {
            report("CreateRogueMap: SetTip error.");
            fail();
        }
    };
}

} // namespace

layout_source_t random_layout(const floor_seed_t& seed, std::uint32_t id) {
    // The table is searched when the source runs, not when it is made, and a miss falls back to
    // the default row.
    return generated_layout(seed, [id](Xorshift::xorshift_t<128>& local) {
        const roominf_t* found = find_roominf(id, local);
        return found ? *found : default_room_row();
    });
}

layout_source_t sized_random_layout(const floor_seed_t& seed, std::int32_t cols, std::int32_t rows) {
    // This chooser draws nothing. A grid with fewer blocks than the default row has rooms is
    // refused by room_row_fault.
    return generated_layout(seed, [cols, rows](Xorshift::xorshift_t<128>&) {
        roominf_t row = default_room_row();
        row.cols = cols;
        row.rows = rows;
        return row;
    });
}

layout_source_t plain_layout(math::extent_t size) {
    return [size](ROGUE::CRogueMap& map) {
        if (!plain_size_fits(size)) {
            log_error(os::format("a plain room of %d x %d cells is not between 1 and %d a side", size.width,
                                 size.height, largest_plain_side));
            fail();
        }
        constexpr std::int32_t side_margin = 2;
        constexpr std::int32_t top_margin = 2;
        constexpr std::int32_t bottom_margin = 3;
        // The default room of 21 by 15 makes a map of 25 by 20 cells, with ground from 2, 2 to 22,
        // 16. The margins keep a ring of wall inside the map's outermost ring, so place_pieces can
        // fit wall pieces around the room.
        map.width = size.width + 2 * side_margin;
        map.height = size.height + top_margin + bottom_margin;
        map.cells.assign(static_cast<std::size_t>(map.width * map.height), floor_cell_t());
        map.FillCells(side_margin, top_margin, side_margin + size.width - 1, top_margin + size.height - 1,
                      floor_cell_t{1, cell_kind::room, 1, 1, 0, {}});
        // The map counts as a single block holding room 1. The rectangle in roomRects covers the
        // whole map, margins included.
        map.blockCols = map.blockRows = 1;
        map.blocks.assign(1, ROGUE::CRogueMap::Block(ROGUE::CRogueMap::room_block, 1));
        map.rooms = {{0, 0, 1, 1}};
        map.roomRects = {{0, 0, map.width, map.height}};
    };
}

layout_choice_t choose_layout(const floor_seed_t& seed, std::int32_t mode, std::uint32_t id) {
    if (mode == layout_mode::random) {
        return {random_layout(seed, id), {0, 0}};
    }
    // This size stays when the mode is unknown or no row is found.
    math::extent_t size = default_plain_size;
    Xorshift::xorshift_t<128> local(seed);
    const roominf_t* row =
        mode == layout_mode::row_size || mode == layout_mode::config_size ? find_roominf(id, local) : nullptr;
    if (row && mode == layout_mode::row_size) {
        size = {row->plain_width, row->plain_height};
    } else if (row) {
        // In this mode the row only has to exist; its own plain size is not used. The engine
        // starts again so that a draw made by find_roominf does not shift the room's size.
        local = Xorshift::xorshift_t<128>(seed);
        const auto bound = [](std::int32_t id, std::int32_t fallback) {
            const config_cell_t* cell = config_cell(id);
            return cell ? config_int(*cell, fallback) : fallback;
        };
        // The bounds may come in either order.
        size.height = draw_between(local, bound(plain_least_height_id, 10), bound(plain_most_height_id, 20));
        // The width comes after the height from the same engine, so swapping the two draws would
        // change the room that a seed gives.
        size.width = draw_between(local, bound(plain_least_width_id, 10), bound(plain_most_width_id, 20));
    }
    // The size is not checked here: one outside the limits is returned as it is, and the source
    // throws when it runs.
    return {plain_layout(size), size};
}

} // namespace velmora::stratum
