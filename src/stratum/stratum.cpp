/*
 * Builds a floor from a layout source, answers questions about its cells and rooms, and keeps what
 * the player knows of it in the cells' flags. The constructor sets the order: the source fills the
 * map, the grid size is set, exits become cell numbers, and the routes are traced from those. The
 * map counts rooms from 1, while the methods here take and return indexes from 0. Methods that
 * change the knowledge set map_changed_, which tells save_map whether its kept bytes are stale.
 * restore_map reads field by field what write_map_record writes, so the two must change together.
 */
#include "stratum/stratum.h"

#include "foundation/system/log.h"
#include "foundation/system/log_stream.h"
#include "foundation/util/grid.h"
#include "stratum/overlays.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::stratum {
namespace {

constexpr std::int32_t radar_version = 1;

// Four 32-bit numbers make 16 bytes, the size restore_map expects for each rectangle; read_rect
// must take them in the same order.
void write_rect(os::byte_writer_t& out, const ROGUE::CRogueMap::Rect& rect) {
    out.i32(rect.x).i32(rect.y).i32(rect.w).i32(rect.h);
}

ROGUE::CRogueMap::Rect read_rect(os::byte_reader_t& in) {
    ROGUE::CRogueMap::Rect rect;
    rect.x = in.i32();
    rect.y = in.i32();
    rect.w = in.i32();
    rect.h = in.i32();
    return rect;
}

} // namespace

os::bytes_t write_map_record(const ROGUE::CRogueMap& map) {
    os::byte_writer_t out;
    out.i32(radar_version).i32(map.blockCols).i32(map.blockRows);
    // Each list is preceded by its length, which lets restore_map compare it with the floor before
    // it reads any element.
    out.i32(static_cast<std::int32_t>(map.blocks.size()));
    for (const ROGUE::CRogueMap::Block& block : map.blocks) {
        out.i32(block.kind).i32(block.room).i32(block.mark);
        for (const std::int32_t link : block.links) {
            out.i32(link);
        }
        for (const math::point_t tip : block.tips) {
            out.i32(tip.x).i32(tip.y);
        }
    }
    out.i32(static_cast<std::int32_t>(map.rooms.size()));
    for (const auto& room : map.rooms) {
        write_rect(out, room);
    }
    out.i32(map.width).i32(map.height).i32(static_cast<std::int32_t>(map.cells.size()));
    for (const floor_cell_t& cell : map.cells) {
        // A cell takes 25 bytes: three numbers of 4, one byte for the ground, 4 for the flags and
        // two zeros of 4 that restore_map reads and drops.
        out.i32(cell.block).i32(cell.kind).i32(cell.room).u8(cell.ground).u32(cell.flags).i32(0).i32(0);
    }
    out.i32(static_cast<std::int32_t>(map.roomRects.size()));
    for (const auto& rect : map.roomRects) {
        write_rect(out, rect);
    }
    return out.take();
}

stratum_t::stratum_t(draw::container_t* draws, advancer::container_t* advancers, const layout_source_t& source)
    : map_(std::make_unique<ROGUE::CRogueMap>()), draws_(draws), advancers_(advancers) {
    source(*map_);
    // The signs are tested before the casts because the unsigned product wraps: a width and a
    // height of -1 would multiply to 1 and pass for a floor of one cell.
    if (map_->width < 0 || map_->height < 0 ||
        map_->cells.size() != static_cast<std::size_t>(map_->width) * static_cast<std::size_t>(map_->height)) {
        throw std::domain_error(layout_error);
    }
    // This has to come before the exits are gathered, since grid_cell_index numbers positions by
    // the process-wide grid.
    set_floor_grid_size(static_cast<std::uint32_t>(map_->width), static_cast<std::uint32_t>(map_->height));
    width_ = map_->width;
    height_ = map_->height;
    cell_count_ = width_ * height_;

    const std::size_t rooms = map_->rooms.size();
    room_bounds_.assign(rooms, {});
    room_exits_.assign(rooms, {});
    // The map's room numbers start at 1, so room 1 fills entry 0 of both lists.
    for (std::int32_t room = 1; room <= static_cast<std::int32_t>(rooms); ++room) {
        math::rect_t found;
        // The map gives the last column and row that belong to the room, and one is added to make
        // them exclusive: columns 2 to 5 are kept as 2 and 6, a width of 4. A room for which it
        // finds nothing keeps the zeros assigned above.
        if (map_->GetRoomBounds(room, found)) {
            room_bounds_[static_cast<std::size_t>(room - 1)] = {found.left, found.top, found.right + 1,
                                                                found.bottom + 1};
        }
        std::vector<math::point_t> points;
        map_->room_exit_points(room, points);
        std::vector<grid_no>& exits = room_exits_[static_cast<std::size_t>(room - 1)];
        for (const math::point_t point : points) {
            exits.push_back(grid_cell_index(point));
        }
        // The exits are put in the ascending order that room_exits promises, and the points that
        // had no cell number are then dropped.
        std::ranges::sort(exits, cell_order_t{});
        std::erase(exits, -1);
    }
    // The tracing starts from the exits, so every room's list must be complete by now.
    routes_.build(*map_, room_exits_);
    map_->CreateMapTexture(0, true);
    // The overlays are handed this floor while it is still being constructed, so they come after
    // the grid, the rooms and the routes.
    overlays_ = std::make_unique<overlays_t>(*this);
}

// Defined here and not in the header, where overlays_t is only declared: destroying the unique_ptr
// needs the complete type.
stratum_t::~stratum_t() = default;

overlays_t& stratum_t::overlays() {
    return *overlays_;
}

const floor_cell_t& stratum_t::cell(grid_no number) const {
    // As an unsigned number -1 becomes 4294967295, so one comparison rejects negative numbers too.
    // The second test protects the vector itself, because the grid size is process-wide and need
    // not be the size of this floor.
    if (static_cast<std::uint32_t>(number) >= floor_grid_size().cell_count ||
        static_cast<std::size_t>(static_cast<std::uint32_t>(number)) >= map_->cells.size()) {
        return outside_cell;
    }
    return map_->cells[static_cast<std::size_t>(number)];
}

const floor_cell_t& stratum_t::cell(math::point_t position) const {
    return cell(grid_cell_index(position));
}

std::int32_t stratum_t::room_of(grid_no number) const {
    // A room number of 0 in the cell means no room. It becomes -1 here, which fails the unsigned
    // comparison below; a stored 3 gives index 2.
    const std::int32_t room = cell(number).room - 1;
    return static_cast<std::uint32_t>(room) < floor_grid_size().cell_count ? room : -1;
}

std::int32_t stratum_t::floor_cell_index(math::point_t position) const {
    return room_of(grid_cell_index(position));
}

math::rect_t stratum_t::room_bounds(std::int32_t room) const {
    return static_cast<std::uint32_t>(room) < room_bounds_.size() ? room_bounds_[static_cast<std::size_t>(room)]
                                                                  : math::rect_t{};
}

const std::vector<grid_no>& stratum_t::room_exits(std::int32_t room) const {
    // The result is a reference, so the empty list must outlive the call.
    static const std::vector<grid_no> none;
    return static_cast<std::uint32_t>(room) < room_exits_.size() ? room_exits_[static_cast<std::size_t>(room)] : none;
}

std::vector<std::string> stratum_t::dump_lines() {
    std::vector<std::string> lines = map_->dump_lines();
    lines.emplace_back();
    lines.push_back("grid        (" + std::to_string(width_) + "," + std::to_string(height_) + ")");
    for (std::int32_t y = 0; y < height_; ++y) {
        std::string row = "        ";
        for (std::int32_t x = 0; x < width_; ++x) {
            const floor_cell_t& here = cell(math::point_t{x, y});
            // The order of the tests matters: a wall is drawn as a wall even when its ground is 0,
            // and a room's index appears only on cells that have ground.
            if (here.is_wall()) {
                row += '#';
            } else if (here.ground == 0) {
                row += 'X';
            } else if (here.is_room()) {
                row += std::to_string(here.room - 1);
            } else {
                row += ' ';
            }
        }
        lines.push_back(row);
    }
    return lines;
}

void stratum_t::dump() {
    // Tested first, so that no lines are put together while the debug output is off.
    if (!debug_output_flag()) {
        return;
    }
    for (const std::string& line : dump_lines()) {
        WriteLog(CP_ACP, line);
    }
}

bool stratum_t::would_see(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const {
    // Both ends of the rectangle belong to it, and it is cut to the floor. A rectangle wholly
    // outside leaves the loops empty and gives false. The first cell not yet seen settles the
    // answer.
    for (std::int32_t y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
        for (std::int32_t x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
            if (!(map_->cell(x, y).flags & knowledge::seen)) {
                return true;
            }
        }
    }
    return false;
}

void stratum_t::visit_cell(math::point_t position, std::int32_t radius) {
    floor_cell_t* here = map_->cell_at(position.x, position.y);
    if (!here) {
        return;
    }
    // A change of any cell's knowledge counts, newly seen neighbours too: else a save would keep a stale map.
    const bool changed = !(here->flags & knowledge::visited) ||
                         would_see(position.x - radius, position.y - radius, position.x + radius, position.y + radius);
    // The flags change only after `changed` is worked out, or the comparison would find the new
    // state and report nothing. At (5, 5) with radius 1, the nine cells from (4, 4) to (6, 6) are
    // marked seen, but only the middle one visited.
    here->flags |= knowledge::visited;
    map_->MarkSeen(position.x - radius, position.y - radius, position.x + radius, position.y + radius);
    map_changed_ = map_changed_ || changed;
}

void stratum_t::visit_cells(const std::vector<grid_no>& numbers) {
    if (numbers.empty()) {
        return;
    }
    if (numbers.size() == 1) {
        visit_cell(grid_cell_point(numbers.front()), 0);
        return;
    }
    for (const grid_no number : numbers) {
        // Numbers outside the floor are skipped one by one and the others still count. The test
        // also keeps a floor of width 0 from reaching the division below, as its cell count is 0.
        if (number == -1 || static_cast<std::uint32_t>(number) >= static_cast<std::uint32_t>(cell_count_)) {
            continue;
        }
        // The reverse of x + y * width: on a floor 10 wide, cell 23 is column 3 of row 2.
        const std::int32_t x = number % width_;
        const std::int32_t y = number / width_;
        floor_cell_t& here = map_->cells[static_cast<std::size_t>(number)];
        // Read before the marking, and for each cell separately. A number that appears twice
        // therefore counts as a change at most once.
        const bool changed = !(here.flags & knowledge::visited) || !(here.flags & knowledge::seen);
        here.flags |= knowledge::visited;
        map_->MarkSeen(x, y, x, y);
        map_changed_ = map_changed_ || changed;
    }
    map_->floor_map_redraw();
}

void stratum_t::enter_room(std::int32_t room) {
    if (room == current_room_) {
        return;
    }
    // Kept even when the room is -1, so that leaving a room and coming back runs the marking
    // again.
    current_room_ = room;
    math::rect_t found;
    // The index goes back to the map's count from 1. These bounds include their last column and
    // row, as would_see and MarkSeen take them; room_bounds_ has them one further and would mark
    // too much.
    if (room != -1 && map_->GetRoomBounds(room + 1, found)) {
        const bool changed = would_see(found.left, found.top, found.right, found.bottom);
        map_->MarkSeen(found.left, found.top, found.right, found.bottom);
        map_changed_ = map_changed_ || changed;
    }
}

void stratum_t::forget_map() {
    for (floor_cell_t& here : map_->cells) {
        // Drops all the knowledge at once, a reveal included.
        here.flags = 0;
    }
    map_->floor_map_redraw();
    map_blob_.clear();
    map_changed_ = true;
    // Without this, enter_room would take the player's present room for one already handled and
    // leave it unseen.
    current_room_ = -1;
}

void stratum_t::reveal_floor_map() {
    for (floor_cell_t& here : map_->cells) {
        // Each cell is compared before its flag is set, so revealing a floor that is already
        // revealed does not call for a new record.
        map_changed_ = map_changed_ || !(here.flags & knowledge::revealed);
        here.flags |= knowledge::revealed;
    }
    map_->floor_map_redraw();
}

void stratum_t::hide_floor_map() {
    for (floor_cell_t& here : map_->cells) {
        map_changed_ = map_changed_ || (here.flags & knowledge::revealed) != 0;
        // Only the revealed bit goes; cells that the player has seen or visited stay known.
        here.flags &= ~knowledge::revealed;
    }
    map_->floor_map_redraw();
}

const os::bytes_t& stratum_t::save_map() {
    // The flag starts as true, so the first call writes the record. Later calls return the same
    // bytes until the knowledge changes, and the reference shows the new contents after the next
    // rewrite.
    if (map_changed_) {
        map_blob_ = write_map_record(*map_);
        map_changed_ = false;
    }
    return map_blob_;
}

bool stratum_t::restore_map(os::byte_view_t bytes) {
    // The layout comes from the floor's seeds, which were laid out again before this: the record may only tell what
    // the player knew of it. Anything else that differs is damage, and a cell or a room taken from it would send the
    // battle's cell queries outside the floor.
    const ROGUE::CRogueMap& map = *map_;
    os::byte_reader_t in(bytes);
    const auto refuse = [](const char* what) {
        log_error(os::format("the saved floor map does not fit the floor: %s", what));
        return false;
    };
    in.i32(); // the version, which every save has as 1
    const std::int32_t cols = in.i32();
    const std::int32_t rows = in.i32();
    const std::int32_t block_count = in.i32();
    // The number of blocks must match this floor before the loop runs, since the loop goes by the
    // floor's own blocks and not by the saved count.
    if (!in.ok() || cols != map.blockCols || rows != map.blockRows ||
        block_count != static_cast<std::int32_t>(map.blocks.size()) ||
        !in.expect(static_cast<std::size_t>(block_count), ROGUE::CRogueMap::Block::stored_size)) {
        return refuse("blocks");
    }
    for (const ROGUE::CRogueMap::Block& laid : map.blocks) {
        ROGUE::CRogueMap::Block block;
        block.kind = in.i32();
        block.room = in.i32();
        block.mark = in.i32();
        for (std::int32_t& link : block.links) {
            link = in.i32();
        }
        for (math::point_t& tip : block.tips) {
            tip.x = in.i32();
            tip.y = in.i32();
        }
        if (block != laid) {
            return refuse("blocks");
        }
    }
    const std::int32_t room_count = in.i32();
    if (!in.ok() || room_count != static_cast<std::int32_t>(map.rooms.size()) ||
        !in.expect(static_cast<std::size_t>(room_count), 16)) {
        return refuse("rooms");
    }
    for (const ROGUE::CRogueMap::Rect& laid : map.rooms) {
        if (read_rect(in) != laid) {
            return refuse("rooms");
        }
    }
    const std::int32_t saved_width = in.i32();
    const std::int32_t saved_height = in.i32();
    const std::int32_t cell_total = in.i32();
    if (!in.ok() || saved_width != map.width || saved_height != map.height ||
        cell_total != static_cast<std::int32_t>(map.cells.size()) ||
        !in.expect(static_cast<std::size_t>(cell_total), floor_cell_t::stored_size)) {
        return refuse("cells");
    }
    // The flags are collected apart from the floor and applied only when the whole record has been
    // accepted. A record refused at its last rectangle thus leaves every cell as it was.
    std::vector<std::uint32_t> known(map.cells.size());
    for (std::size_t number = 0; number < map.cells.size(); ++number) {
        const floor_cell_t& laid = map.cells[number];
        floor_cell_t here;
        here.block = in.i32();
        here.kind = in.i32();
        here.room = in.i32();
        here.ground = in.u8();
        here.flags = in.u32();
        // These are the two zeros that end each cell in write_map_record; their values are not
        // checked.
        in.i32();
        in.i32();
        // The layout fields must equal those of the floor, and the flags may hold no bit outside
        // knowledge::any. Only the flags are taken over.
        if (here.block != laid.block || here.kind != laid.kind || here.room != laid.room ||
            here.ground != laid.ground || (here.flags & ~knowledge::any) != 0) {
            return refuse("cells");
        }
        known[number] = here.flags;
    }
    const std::int32_t rect_count = in.i32();
    if (!in.ok() || rect_count != static_cast<std::int32_t>(map.roomRects.size()) ||
        !in.expect(static_cast<std::size_t>(rect_count), 16)) {
        return refuse("room rectangles");
    }
    for (const ROGUE::CRogueMap::Rect& laid : map.roomRects) {
        if (read_rect(in) != laid) {
            return refuse("room rectangles");
        }
    }
    // The last rectangles are read after the latest check of the reader, so it is asked once more
    // before anything is applied.
    if (!in.ok()) {
        return refuse("room rectangles");
    }
    for (std::size_t number = 0; number < known.size(); ++number) {
        map_->cells[number].flags = known[number];
    }
    set_floor_grid_size(static_cast<std::uint32_t>(map.width), static_cast<std::uint32_t>(map.height));
    // The kept bytes may date from before the restore, so the next save has to write them anew.
    map_changed_ = true;
    map_->floor_map_redraw();
    return true;
}

bool stratum_holder_t::build(draw::container_t* draws, advancer::container_t* advancers,
                             const layout_source_t& source) {
    // The holder never replaces a floor; release must come first. When the constructor throws, the
    // assignment does not take place and the slot stays empty.
    if (*slot_) {
        return false;
    }
    try {
        *slot_ = std::make_shared<stratum_t>(draws, advancers, source);
        return true;
    } catch (const std::exception& error) {
        DebugPrint("stratum_holder_t::build: %s", error.what());
        return false;
    }
}

bool stratum_holder_t::CreateRogueMap(const floor_seed_t& seed, draw::container_t* draws,
                                      advancer::container_t* advancers, std::int32_t mode, std::uint32_t id,
                                      math::extent_t* size) {
    if (*slot_) {
        // Returns before a layout is chosen, so `size` is left untouched when a floor exists.
        return false;
    }
    layout_choice_t choice = choose_layout(seed, mode, id);
    if (size) {
        *size = choice.size;
    }
    // `size` has been filled by now, and keeps its value even when the build fails.
    return build(draws, advancers, choice.source);
}

} // namespace velmora::stratum
