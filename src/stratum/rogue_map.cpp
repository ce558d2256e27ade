/*
 * Generates a floor at two scales: a coarse grid of blocks holding rooms, junctions and gaps, then
 * a grid of cells painted from it. SplitRect places rooms and junctions, SetPass decides which
 * neighbouring blocks are linked, and SetTip sizes the blocks, draws rooms and doors and paints
 * the cells. They must run in that order, as each reads what the one before left in the blocks.
 * Block marks and scratch_ are working space that the searches overwrite. The choices come from
 * random draws, so adding, dropping or reordering a draw changes the floor that a seed gives.
 */
#include "stratum/rogue_map.h"

#include "data/random/draws.h"
#include "foundation/system/log.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <set>

namespace ROGUE {

using velmora::random_between;
using velmora::stratum::floor_cell_t;
namespace cell_kind = velmora::stratum::cell_kind;

namespace {

// Indexed by side: 0 left, 1 up, 2 right, 3 down, with y growing downward. opposite() relies on
// facing sides lying two apart.
constexpr math::point_t side_steps[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

constexpr std::int32_t opposite(std::int32_t side) {
    return (side + 2) % 4;
}

/// One engine output with its top bit cleared.
std::int32_t raw_draw() {
    // The result is never negative, so neither are the remainders that callers take of it.
    return random_between(0, 0x7fffffff);
}

// Parameters that no layout can satisfy would make these repeat for ever. The splitting is bounded by the blocks it
// decides in all: rows that ask for many rooms in few blocks can take thousands of attempts (36 rooms in 10 x 10 blocks
// took up to 4,700 in a trial), and are still given room to succeed.
constexpr std::int64_t most_split_decisions = 5'000'000;
constexpr int most_connect_walks = 100000;
constexpr int most_room_redraws = 100000;

// An undecided or forced link counts as open, so the searches walk through sides that have not
// been closed yet.
bool is_open(std::int32_t link) {
    return link != CRogueMap::closed;
}

/// A block left by a room that did not fit where it was tried.
bool is_roomless(const CRogueMap::Block& block) {
    return block.kind == CRogueMap::room_block && block.room < 1;
}

// A forced link can be walked through but counts as shut here, so an opening made for a dead-end
// neighbour is no exit for the block that received it.
bool is_shut(std::int32_t link) {
    return link == CRogueMap::closed || link == CRogueMap::forced;
}

} // namespace

CRogueMap::~CRogueMap() = default;

// Steps in x and y rather than in the index, so it cannot wrap into the next row: with 4 columns,
// index 3 has no right neighbour and gives -1, not 4.
std::int32_t CRogueMap::neighbour(std::int32_t index, std::int32_t side) const {
    const std::int32_t x = index % blockCols + side_steps[side].x;
    const std::int32_t y = index / blockCols + side_steps[side].y;
    if (x < 0 || y < 0 || x >= blockCols || y >= blockRows) {
        return -1;
    }
    return x + blockCols * y;
}

const floor_cell_t& CRogueMap::cell(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return velmora::stratum::outside_cell;
    }
    return cells[static_cast<std::size_t>(x + width * y)];
}

// Gives null outside the grid. The pointer holds until SetTip assigns the cells anew.
floor_cell_t* CRogueMap::cell_at(std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return nullptr;
    }
    return &cells[static_cast<std::size_t>(x + width * y)];
}

// Takes two corners in any order, both included, and clips them to the grid. SetTip depends on
// this, as a passage may run left or up from its tip.
void CRogueMap::FillCells(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          const floor_cell_t& cell) {
    const std::int32_t left = std::max(std::min(x1, x2), 0);
    const std::int32_t right = std::min(std::max(x1, x2), width - 1);
    const std::int32_t top = std::max(std::min(y1, y2), 0);
    const std::int32_t bottom = std::min(std::max(y1, y2), height - 1);
    for (std::int32_t y = top; y <= bottom; ++y) {
        for (std::int32_t x = left; x <= right; ++x) {
            cells[static_cast<std::size_t>(x + width * y)] = cell;
        }
    }
}

// Reads this block's own link, not the neighbour's. The two can differ: a room block outside every
// room is open toward empty blocks whose links are closed, so callers test the kind of the block
// they are given.
template <class Visit>
void CRogueMap::for_each_open_neighbour(std::int32_t index, Visit&& visit) const {
    const Block& block = blocks[static_cast<std::size_t>(index)];
    const std::int32_t x = index % blockCols;
    const std::int32_t y = index / blockCols;
    // In the order left, right, up, down.
    if (x > 0 && is_open(block.links[left])) {
        visit(index - 1);
    }
    if (x < blockCols - 1 && is_open(block.links[right])) {
        visit(index + 1);
    }
    if (y > 0 && is_open(block.links[up])) {
        visit(index - blockCols);
    }
    if (y < blockRows - 1 && is_open(block.links[down])) {
        visit(index + blockCols);
    }
}

// Floods outward from unmarked blocks and leaves the group number in mark. The label grows only
// while blocks remain, so groups of 3 and 2 blocks give 2, and a grid of nothing but empty blocks
// gives 1, not 0.
std::int32_t CRogueMap::CountComponents() {
    for (Block& block : blocks) {
        block.mark = 0;
    }
    std::int32_t label = 1;
    std::vector<std::int32_t> stack;
    std::size_t unmarked =
        static_cast<std::size_t>(std::ranges::count_if(blocks, [](const Block& b) { return b.kind != empty; }));
    for (std::size_t start = 0; start < blocks.size(); ++start) {
        if (blocks[start].kind == empty || blocks[start].mark != 0) {
            continue;
        }
        stack.push_back(static_cast<std::int32_t>(start));
        while (!stack.empty()) {
            const std::int32_t at = stack.back();
            stack.pop_back();
            Block& block = blocks[static_cast<std::size_t>(at)];
            // Several neighbours may push a block before its turn comes, and unmarked must fall
            // just once for it.
            if (block.kind == empty || block.mark != 0) {
                continue;
            }
            block.mark = label;
            --unmarked;
            for_each_open_neighbour(at, [&](std::int32_t next) { stack.push_back(next); });
        }
        if (unmarked > 0) {
            ++label;
        }
    }
    return label;
}

// Searches depth first over open links, undecided ones included. SetPass closes a side before
// asking, so the answer tells whether another way round exists.
bool CRogueMap::reachable(std::int32_t from, std::int32_t to) {
    scratch_.assign(blocks.size(), 0);
    std::vector<std::int32_t> stack{from};
    while (!stack.empty()) {
        const std::int32_t at = stack.back();
        stack.pop_back();
        if (at == to) {
            return true;
        }
        std::uint8_t& seen = scratch_[static_cast<std::size_t>(at)];
        if (seen || blocks[static_cast<std::size_t>(at)].kind == empty) {
            continue;
        }
        seen = 1;
        for_each_open_neighbour(at, [&](std::int32_t next) { stack.push_back(next); });
    }
    return false;
}

// Redoes the whole grid until one scan yields at least roomCount rooms, then adds junctions until
// the blocks hang together. False means sizes that cannot work or a bound used up; the members may
// already have changed by then.
bool CRogueMap::SplitRect(std::int32_t roomCount, std::int32_t roomLimit, std::int32_t cols, std::int32_t rows,
                          std::int32_t roomMinCols, std::int32_t roomMinRows, std::int32_t roomMaxCols,
                          std::int32_t roomMaxRows) {
    if (roomMinCols < 1 || roomMinRows < 1 || cols < 0 || rows < 0) {
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        blockCols = cols;
        blockRows = rows;
        // Counts the least-sized rooms that fit side by side: 10 x 10 blocks with rooms of at
        // least 2 columns and 3 rows hold (10 / 3) * (10 / 2) = 15, so a request for 16 is refused
        // before any draw.
        if ((rows / roomMinRows) * (cols / roomMinCols) < roomCount) {
            return false;
        }
        blocks.assign(static_cast<std::size_t>(cols * rows), Block());
        if (blocks.empty()) {
            return false;
        }
        rooms.clear();
        for (std::int32_t index = 0; index < cols * rows; ++index) {
            Block& block = blocks[static_cast<std::size_t>(index)];
            // Room 0 means not yet decided in this attempt. Ahead of the scan, a block is nonzero
            // only where an earlier room covers it.
            if (block.room != 0) {
                continue;
            }
            const std::int32_t x = index % cols;
            const std::int32_t y = index / cols;
            if (static_cast<std::int32_t>(rooms.size()) >= roomLimit) {
                block = Block(raw_draw() % 2 == 0 ? junction : empty, -1);
                continue;
            }
            const std::int32_t r = raw_draw();
            // Remainder 0 gives an empty block, 1 a junction, and 2 tries a room with its top left
            // corner here.
            if (r % 3 != 2) {
                block = Block(r % 3 == 0 ? empty : junction, -1);
                continue;
            }
            // Measuring only this row and this column is enough: a room placed earlier starts on
            // this row or above, so one that reaches into the rows below takes up part of this row
            // too.
            std::int32_t free_width = 1;
            while (x + free_width < cols && blocks[static_cast<std::size_t>(index + free_width)].room == 0) {
                ++free_width;
            }
            std::int32_t free_height = 1;
            while (y + free_height < rows && blocks[static_cast<std::size_t>(index + cols * free_height)].room == 0) {
                ++free_height;
            }
            if (free_width < roomMinCols || free_height < roomMinRows) {
                // A room that does not fit leaves a room block outside every room. It keeps that kind for the link
                // decisions, which a saved floor replays, and is painted as a passage junction.
                block = Block(room_block, -1);
                continue;
            }
            // Draws between the least and the smaller of free space and the most: free 5, most 3
            // and least 1 give 1 to 3. When both ends are equal, no draw is spent.
            const auto span = [](std::int32_t free, std::int32_t most, std::int32_t least) {
                const std::int32_t m = std::min(free, most);
                return least == m ? m : random_between(std::min(least, m), std::max(least, m));
            };
            const std::int32_t w = span(free_width, roomMaxCols, roomMinCols);
            const std::int32_t h = span(free_height, roomMaxRows, roomMinRows);
            rooms.push_back({x, y, w, h});
            const auto number = static_cast<std::int32_t>(rooms.size());
            for (std::int32_t by = y; by < y + h; ++by) {
                for (std::int32_t bx = x; bx < x + w; ++bx) {
                    blocks[static_cast<std::size_t>(bx + cols * by)] = Block(room_block, number);
                }
            }
        }
        if (static_cast<std::int32_t>(rooms.size()) >= roomCount) {
            break;
        }
        // The bound counts blocks, not attempts: a 10 x 10 grid gets 50,000 attempts and a larger
        // one fewer.
        if (static_cast<std::int64_t>(attempt + 1) * cols * rows >= most_split_decisions) {
            return false;
        }
    }
    // Each walk tosses a coin at the empty blocks in order, turns the first that wins, and has the
    // groups counted again. The first empty block is taken half the time and the second a quarter,
    // so junctions gather toward the start of the grid.
    for (int walks = 0; CountComponents() >= 2; ++walks) {
        if (walks == most_connect_walks) {
            return false;
        }
        for (Block& block : blocks) {
            if (block.kind == empty && raw_draw() % 2 == 0) {
                block.kind = junction;
                break;
            }
        }
    }
    return true;
}

// Sets all links afresh, so earlier decisions are lost. Sides toward the edge or an empty block
// are closed, sides within a room become room_block, and the rest stay undecided.
void CRogueMap::InitLinks() {
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(blocks.size()); ++index) {
        Block& block = blocks[static_cast<std::size_t>(index)];
        if (block.kind == empty) {
            block.links.fill(closed);
            continue;
        }
        block.links.fill(undecided);
        for (std::int32_t side = 0; side < 4; ++side) {
            const std::int32_t next = neighbour(index, side);
            if (next < 0 || blocks[static_cast<std::size_t>(next)].kind == empty) {
                block.links[side] = closed;
            }
        }
        // Has to follow the closing loop. It compares room numbers alone, so a block with room -1
        // also gets open links toward neighbours numbered -1, empty blocks and junctions included.
        if (block.kind == room_block) {
            for (std::int32_t side = 0; side < 4; ++side) {
                const std::int32_t next = neighbour(index, side);
                if (next >= 0 && blocks[static_cast<std::size_t>(next)].room == block.room) {
                    block.links[side] = room_block;
                }
            }
        }
    }
}

// A room has 2 * (w + h) outer block sides, and the links inside it are not shut. It is a dead end
// when all but one are shut: a room of 2 x 1 blocks has 6 sides and is one at 5, but not at 6. A
// number that names no room gives false.
bool CRogueMap::room_dead_end(std::int32_t room) const {
    if (room < 1 || room > static_cast<std::int32_t>(rooms.size())) {
        return false;
    }
    const Rect& rect = rooms[static_cast<std::size_t>(room - 1)];
    std::int32_t shut = 0;
    for (std::int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        for (std::int32_t x = rect.x; x < rect.x + rect.w; ++x) {
            for (const std::int32_t link : blocks[static_cast<std::size_t>(x + blockCols * y)].links) {
                shut += is_shut(link) ? 1 : 0;
            }
        }
    }
    return shut == 2 * (rect.w + rect.h) - 1;
}

bool CRogueMap::passage_dead_end(const Block& block) const {
    return std::ranges::count_if(block.links, is_shut) == 3;
}

bool CRogueMap::block_dead_end(const Block& block) const {
    if (block.kind == empty) {
        return false;
    }
    return block.kind == room_block ? room_dead_end(block.room) : passage_dead_end(block);
}

bool CRogueMap::IsDeadEndAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= blockCols || y >= blockRows) {
        return false;
    }
    return block_dead_end(blocks[static_cast<std::size_t>(x + blockCols * y)]);
}

// Lists the runs of depth empty blocks that lead away from a block. With toward_dead_end set, a
// run counts only if its last block touches another dead end.
std::vector<std::vector<std::int32_t>> CRogueMap::find_paths(std::int32_t x, std::int32_t y, std::int32_t depth,
                                                             bool toward_dead_end) {
    for (Block& block : blocks) {
        block.mark = 0;
    }
    std::vector<std::vector<std::int32_t>> found;
    // The depth is at most 2, so the recursion is shallow.
    const auto visit = [&](const auto& self, std::int32_t at, std::int32_t d, std::vector<std::int32_t> path) -> void {
        Block& block = blocks[static_cast<std::size_t>(at)];
        // A block is expanded once, but merely ending a run does not mark it, so it can end
        // several runs.
        if (block.mark != 0) {
            return;
        }
        --d;
        block.mark = 1;
        // This order fixes the order of the list. FixDeadEnds picks from the list by position, so
        // another order would pick other blocks for the same draw.
        for (const std::int32_t side : {left, right, up, down}) {
            const std::int32_t next = neighbour(at, side);
            if (next < 0 || blocks[static_cast<std::size_t>(next)].kind != empty) {
                continue;
            }
            path.push_back(next);
            if (d > 0) {
                self(self, next, d, path);
            } else {
                bool wanted = !toward_dead_end;
                const math::point_t n{next % blockCols, next / blockCols};
                const math::point_t ahead = side_steps[side];
                // Swapping the coordinates gives a step at right angles: (-1, 0) becomes (0, -1).
                // The block behind is not tested, being the one the run came from.
                const math::point_t across{ahead.y, ahead.x};
                for (const math::point_t beside : {n + ahead, n + across, n - across}) {
                    wanted = wanted || IsDeadEndAt(beside.x, beside.y);
                }
                if (wanted) {
                    found.push_back(path);
                }
            }
            path.pop_back();
        }
    };
    visit(visit, x + blockCols * y, depth, {});
    return found;
}

// Mends dead ends by turning empty blocks into junctions: a one-block bridge to another dead end
// if there is one, then a two-block bridge, then any empty neighbour. A repair changes which sides
// are closed, so the links are set up again and the scan restarts. This ends because each repair
// uses up at least one empty block; a dead end without empty neighbours stays.
void CRogueMap::FixDeadEnds() {
    for (bool again = true; again;) {
        again = false;
        InitLinks();
        for (std::int32_t index = 0; index < static_cast<std::int32_t>(blocks.size()) && !again; ++index) {
            const Block& block = blocks[static_cast<std::size_t>(index)];
            if (block.kind == empty || !block_dead_end(block)) {
                continue;
            }
            const std::int32_t x = index % blockCols;
            const std::int32_t y = index / blockCols;
            std::vector<std::vector<std::int32_t>> paths = find_paths(x, y, 1, true);
            if (paths.empty()) {
                paths = find_paths(x, y, 2, true);
            }
            if (paths.empty()) {
                paths = find_paths(x, y, 1, false);
            }
            if (paths.empty()) {
                continue;
            }
            const auto chosen = static_cast<std::size_t>(raw_draw()) % paths.size();
            for (const std::int32_t turned : paths[chosen]) {
                blocks[static_cast<std::size_t>(turned)] = Block(junction, -1);
            }
            again = true;
        }
    }
}

// Also true when there is no way at all. With a limit of 10, a distance of 10 gives false and 11
// gives true.
bool CRogueMap::farther_than(std::int32_t from, std::int32_t to, std::int32_t limit) {
    // Breadth first, so each block is met at its least distance; nothing beyond the limit matters.
    scratch_.assign(blocks.size(), 0);
    std::vector<std::int32_t> ring{from};
    std::vector<std::int32_t> next_ring;
    for (std::int32_t d = 0; d <= limit && !ring.empty(); ++d) {
        next_ring.clear();
        for (const std::int32_t at : ring) {
            std::uint8_t& seen = scratch_[static_cast<std::size_t>(at)];
            if (seen || blocks[static_cast<std::size_t>(at)].kind == empty) {
                continue;
            }
            if (at == to) {
                return false;
            }
            seen = 1;
            for_each_open_neighbour(at, [&](std::int32_t next) { next_ring.push_back(next); });
        }
        std::swap(ring, next_ring);
    }
    return true;
}

// The side must have a neighbour, as its index is used unchecked. The near block records the kind
// of the far one, while the far block records what the caller passes: forced for a dead end's
// opening, otherwise the near block's kind.
void CRogueMap::open_link(std::int32_t from, std::int32_t side, std::int32_t far_value) {
    Block& near = blocks[static_cast<std::size_t>(from)];
    Block& far = blocks[static_cast<std::size_t>(neighbour(from, side))];
    near.links[side] = far.kind;
    far.links[opposite(side)] = far_value;
}

// Settles one undecided pair of links in each round, dead ends first. FixDeadEnds leaves freshly
// set links to start from. False means no blocks, more than one group, or a link still undecided.
bool CRogueMap::SetPass() {
    if (blocks.empty()) {
        return false;
    }
    FixDeadEnds();
    const auto has_undecided = [](const Block& block) {
        return std::ranges::find(block.links, undecided) != block.links.end();
    };
    while (true) {
        std::int32_t chosen = -1;
        std::int32_t first_looked = -1;
        // Rooms count from 1, so entry 0 is unused. A room is judged as a whole at its first block
        // and passed over at the others.
        std::vector<bool> rooms_met(rooms.size() + 1);
        for (std::int32_t index = 0; index < static_cast<std::int32_t>(blocks.size()); ++index) {
            const Block& block = blocks[static_cast<std::size_t>(index)];
            bool dead = false;
            if (block.kind == room_block && block.room >= 1) {
                if (rooms_met[static_cast<std::size_t>(block.room)]) {
                    continue;
                }
                rooms_met[static_cast<std::size_t>(block.room)] = true;
                const Rect& rect = rooms[static_cast<std::size_t>(block.room - 1)];
                bool open = false;
                for (std::int32_t y = rect.y; y < rect.y + rect.h; ++y) {
                    for (std::int32_t x = rect.x; x < rect.x + rect.w; ++x) {
                        open = open || has_undecided(blocks[static_cast<std::size_t>(x + blockCols * y)]);
                    }
                }
                if (!open) {
                    continue;
                }
                dead = room_dead_end(block.room);
            } else if (block.kind == junction) {
                if (!has_undecided(block)) {
                    continue;
                }
                dead = passage_dead_end(block);
            } else {
                // Room blocks outside every room are not picked themselves; a link they share with
                // a room or junction is decided from that side.
                continue;
            }
            if (dead) {
                chosen = index;
                break;
            }
            if (first_looked < 0) {
                first_looked = index;
            }
        }
        if (chosen < 0) {
            chosen = first_looked;
        }
        if (chosen < 0) {
            break;
        }
        const Block& picked = blocks[static_cast<std::size_t>(chosen)];
        // In a dead end the one side not shut is the undecided one. Closing it would leave no exit
        // that counts, so it is opened without a draw.
        const bool forced_open = block_dead_end(picked);
        std::int32_t s = chosen;
        if (picked.kind == room_block) {
            const Rect& rect = rooms[static_cast<std::size_t>(picked.room - 1)];
            s = -1;
            for (std::int32_t y = rect.y; y < rect.y + rect.h && s < 0; ++y) {
                for (std::int32_t x = rect.x; x < rect.x + rect.w && s < 0; ++x) {
                    if (has_undecided(blocks[static_cast<std::size_t>(x + blockCols * y)])) {
                        s = x + blockCols * y;
                    }
                }
            }
        }
        Block& near = blocks[static_cast<std::size_t>(s)];
        const auto j = static_cast<std::int32_t>(std::ranges::find(near.links, undecided) - near.links.begin());
        const std::int32_t n = neighbour(s, j);
        Block& far = blocks[static_cast<std::size_t>(n)];
        if (forced_open) {
            open_link(s, j, forced);
            continue;
        }
        // Both halves are closed first, because the tests below must see the links as they would
        // be if the side stayed closed.
        near.links[j] = closed;
        far.links[opposite(j)] = closed;
        bool reopen = false;
        // The blocks hang together before each decision, so closing a side splits them exactly when its two blocks
        // no longer reach each other.
        if (!reachable(s, n)) {
            reopen = true;
        } else if (block_dead_end(near) || block_dead_end(far)) {
            // Closing would make a dead end, so the side stays closed only if the first draw gives
            // 0 and the second is even: with 100 blocks, one time in 400. The second draw is spent
            // only after a 0.
            const auto block_count = static_cast<std::int32_t>(2 * blocks.size());
            reopen = raw_draw() % block_count != 0 || raw_draw() % 2 == 1;
        } else {
            reopen = raw_draw() % 2 == 1;
        }
        if (reopen) {
            open_link(s, j, near.kind);
        }
    }
    // Opens a direct link between neighbours whose way round is longer than the larger side of the
    // grid: in 10 x 8 blocks, 11 steps or more. Looking right and down meets each pair once, and
    // links opened here shorten later searches.
    const std::int32_t most = std::max(blockCols, blockRows);
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(blocks.size()); ++index) {
        for (const std::int32_t side : {right, down}) {
            const std::int32_t next = neighbour(index, side);
            if (next < 0 || blocks[static_cast<std::size_t>(index)].kind == empty ||
                blocks[static_cast<std::size_t>(next)].kind == empty) {
                continue;
            }
            if (farther_than(index, next, most)) {
                open_link(index, side, blocks[static_cast<std::size_t>(index)].kind);
            }
        }
    }
    if (CountComponents() != 1) {
        return false;
    }
    return std::ranges::none_of(blocks, has_undecided);
}

// Works in two passes over the blocks: the first draws room spans and tips, the second paints. A
// passage needs the tips of the block to its right or below, which a single pass would not have
// reached yet.
bool CRogueMap::SetTip(std::int32_t blockMinWidth, std::int32_t blockMinHeight, std::int32_t blockMaxWidth,
                       std::int32_t blockMaxHeight, std::int32_t roomMinWidth, std::int32_t roomMinHeight) {
    // A refused split may have set the grid size without blocks to match.
    if (blockCols <= 0 || blockRows <= 0 || blocks.size() != static_cast<std::size_t>(blockCols * blockRows)) {
        return false;
    }
    // Room ends and junction points lie from 2 to size - 3 within a block, which leaves size - 4
    // cells. The least block of 7 thus has room for 3, the least room side.
    blockMinWidth = std::max(blockMinWidth, 7);
    blockMinHeight = std::max(blockMinHeight, 7);
    blockMaxWidth = std::max(blockMaxWidth, blockMinWidth);
    blockMaxHeight = std::max(blockMaxHeight, blockMinHeight);
    roomMinWidth = std::min(std::max(roomMinWidth, 3), blockMaxWidth - 4);
    roomMinHeight = std::min(std::max(roomMinHeight, 3), blockMaxHeight - 4);

    // Lays blocks along one axis with a spare line after each, where passages join: sizes 7 and 9
    // start at 0 and 8 and total 18.
    const auto lay_out = [](std::int32_t count, std::int32_t least, std::int32_t most, std::vector<std::int32_t>& at,
                            std::vector<std::int32_t>& size) {
        std::int32_t total = 0;
        for (std::int32_t i = 0; i < count; ++i) {
            at.push_back(total);
            size.push_back(least == most ? least : random_between(least, most));
            total += size.back() + 1;
        }
        return total;
    };
    std::vector<std::int32_t> colX, colW, rowY, rowH;
    width = lay_out(blockCols, blockMinWidth, blockMaxWidth, colX, colW);
    height = lay_out(blockRows, blockMinHeight, blockMaxHeight, rowY, rowH);
    cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), floor_cell_t());
    roomRects = rooms;

    // Draws one end in the room's first block and the other in its last until the span is long
    // enough. In a room one block wide both fall in the same block and may come out reversed,
    // which the length test refuses too.
    const auto span_ends = [](std::int32_t first_at, std::int32_t first_size, std::int32_t last_at,
                              std::int32_t last_size, std::int32_t least, std::int32_t& a, std::int32_t& b) {
        for (int draw = 0; draw < most_room_redraws; ++draw) {
            a = first_at + random_between(2, first_size - 3);
            b = last_at + random_between(2, last_size - 3);
            if (b - a + 1 >= least) {
                return true;
            }
        }
        return false;
    };
    // A door along one block side: inside the room's span, not at its corners, and within the block.
    const auto door = [](std::int32_t at, std::int32_t size, std::int32_t first, std::int32_t last) {
        // For a block at 8 of size 7 and a room from 12 to 20, a draw of 0 gives 8; the next line
        // raises it to 13, just past the corner, and the last keeps it within 9 to 14.
        std::int32_t d = at + random_between(0, size - 1);
        d = std::max(std::min(d, last - 1), first + 1);
        return std::max(std::min(d, at + size - 1), at + 1);
    };

    // Rooms are numbered in scan order of their top left blocks, so a number above the highest
    // done marks a room's first block, and its other blocks are skipped.
    std::int32_t rooms_done = 0;
    for (std::int32_t index = 0; index < blockCols * blockRows; ++index) {
        Block& block = blocks[static_cast<std::size_t>(index)];
        const std::int32_t x = index % blockCols;
        const std::int32_t y = index / blockCols;
        // The four sides share one point, where the block's passages cross.
        if (block.kind == junction || is_roomless(block)) {
            const std::int32_t py = rowY[y] + random_between(2, rowH[y] - 3);
            const std::int32_t px = colX[x] + random_between(2, colW[x] - 3);
            block.tips.fill({px, py});
            continue;
        }
        if (block.kind != room_block || block.room <= rooms_done) {
            continue;
        }
        rooms_done = block.room;
        const Rect& area = rooms[static_cast<std::size_t>(block.room - 1)];
        const std::int32_t bx = area.x;
        const std::int32_t by = area.y;
        const std::int32_t xl = area.x + area.w - 1;
        const std::int32_t yl = area.y + area.h - 1;
        std::int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        if (!span_ends(colX[bx], colW[bx], colX[xl], colW[xl], roomMinWidth, x1, x2) ||
            !span_ends(rowY[by], rowH[by], rowY[yl], rowH[yl], roomMinHeight, y1, y2)) {
            return false;
        }
        roomRects[static_cast<std::size_t>(block.room - 1)] = {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
        const auto at = [&](std::int32_t cx, std::int32_t cy) -> Block& {
            return blocks[static_cast<std::size_t>(cx + blockCols * cy)];
        };
        // Tips are drawn for the outer sides whether linked or not, so the number of draws here
        // does not depend on the links. A tip lies one cell outside the room and still inside the
        // block, since room ends keep 2 cells from its border.
        for (std::int32_t c = bx; c <= xl; ++c) {
            at(c, by).tips[up] = {door(colX[c], colW[c], x1, x2), y1 - 1};
        }
        for (std::int32_t c = bx; c <= xl; ++c) {
            at(c, yl).tips[down] = {door(colX[c], colW[c], x1, x2), y2 + 1};
        }
        for (std::int32_t r = by; r <= yl; ++r) {
            at(bx, r).tips[left] = {x1 - 1, door(rowY[r], rowH[r], y1, y2)};
        }
        for (std::int32_t r = by; r <= yl; ++r) {
            at(xl, r).tips[right] = {x2 + 1, door(rowY[r], rowH[r], y1, y2)};
        }
    }

    rooms_done = 0;
    const auto passage = [](std::int32_t block_index) {
        return floor_cell_t{block_index, cell_kind::passage, -1, 1, 0, {}};
    };
    const auto set = [](math::point_t tip) { return tip != Block::unset_tip; };
    for (std::int32_t index = 0; index < blockCols * blockRows; ++index) {
        const Block& block = blocks[static_cast<std::size_t>(index)];
        const std::int32_t x = index % blockCols;
        const std::int32_t y = index / blockCols;
        if (block.kind == room_block && block.room > rooms_done) {
            rooms_done = block.room;
            const Rect& area = roomRects[static_cast<std::size_t>(block.room - 1)];
            FillCells(area.x, area.y, area.x + area.w - 1, area.y + area.h - 1,
                      floor_cell_t{index, cell_kind::room, block.room, 1, 0, {}});
        }
        // Inside a room nothing is painted; a room block outside every room is open toward the empty blocks
        // around it as well, and nothing is painted there either.
        const auto painted = [&](std::int32_t next, std::int32_t side) {
            const Block& far = blocks[static_cast<std::size_t>(next)];
            return is_open(block.links[side]) && far.kind != empty &&
                   !(block.kind == room_block && block.room >= 1 && far.room == block.room);
        };
        // A passage bends along the spare column. With a column at 0 of width 7 and tips (4, 3)
        // and (10, 5), it paints x 4 to 7 in row 3, x 7 to 10 in row 5, and column 7 from row 3 to
        // 5.
        if (const std::int32_t n = neighbour(index, right); n >= 0 && painted(n, right)) {
            const math::point_t from = block.tips[right];
            const math::point_t to = blocks[static_cast<std::size_t>(n)].tips[left];
            if (set(from) && set(to)) {
                const std::int32_t sx = colX[x] + colW[x];
                FillCells(from.x, from.y, sx, from.y, passage(index));
                FillCells(to.x, to.y, sx, to.y, passage(index + 1));
                FillCells(sx, from.y, sx, to.y, passage(index));
            }
        }
        // The same bend turned a quarter: both ends run to the spare row under the block and are
        // joined along it.
        if (const std::int32_t n = neighbour(index, down); n >= 0 && painted(n, down)) {
            const math::point_t from = block.tips[down];
            const math::point_t to = blocks[static_cast<std::size_t>(n)].tips[up];
            if (set(from) && set(to)) {
                const std::int32_t sy = rowY[y] + rowH[y];
                FillCells(from.x, from.y, from.x, sy, passage(index));
                FillCells(to.x, to.y, to.x, sy, passage(index + blockCols));
                FillCells(from.x, sy, to.x, sy, passage(index));
            }
        }
    }
    return true;
}

// Finds the bounds from the painted cells, with both edges included, so SetTip must have run. When
// no cell carries the number, the result is false and the argument is left untouched.
bool CRogueMap::GetRoomBounds(std::int32_t room, math::rect_t& inclusive) const {
    bool found = false;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (cells[static_cast<std::size_t>(x + width * y)].room != room) {
                continue;
            }
            if (!found) {
                inclusive = {x, y, x, y};
                found = true;
            }
            inclusive = {std::min(inclusive.left, x), std::min(inclusive.top, y), std::max(inclusive.right, x),
                         std::max(inclusive.bottom, y)};
        }
    }
    return found;
}

// Appends the tips of the room's linked outer sides without clearing the list; closed and
// undecided sides are left out. The tips lie just outside the room and come from SetTip.
void CRogueMap::room_exit_points(std::int32_t room, std::vector<math::point_t>& points) const {
    if (room < 1 || room > static_cast<std::int32_t>(rooms.size())) {
        return;
    }
    const Rect& area = rooms[static_cast<std::size_t>(room - 1)];
    const auto take = [&](std::int32_t x, std::int32_t y, std::int32_t side) {
        if (x < 0 || y < 0 || x >= blockCols || y >= blockRows) {
            return;
        }
        const Block& block = blocks[static_cast<std::size_t>(x + blockCols * y)];
        const std::int32_t link = block.links[side];
        if (link == junction || link == room_block || link == forced) {
            points.push_back(block.tips[side]);
        }
    };
    for (std::int32_t x = area.x; x < area.x + area.w; ++x) {
        take(x, area.y, up);
        take(x, area.y + area.h - 1, down);
    }
    for (std::int32_t y = area.y; y < area.y + area.h; ++y) {
        take(area.x, y, left);
        take(area.x + area.w - 1, y, right);
    }
}

// Draws a block as two lines of three characters plus three for the link beside it. Counting the
// groups for the heading overwrites the marks.
std::vector<std::string> CRogueMap::dump_lines() {
    std::vector<std::string> lines;
    if (blocks.empty()) {
        return lines;
    }
    const std::string dashes = "---------------------------------";
    lines.push_back(dashes);
    lines.push_back("room: " + std::to_string(rooms.size()));
    lines.push_back("rink: " + std::to_string(CountComponents()));
    lines.emplace_back();
    const auto at = [&](std::int32_t x, std::int32_t y) -> const Block& {
        return blocks[static_cast<std::size_t>(x + blockCols * y)];
    };
    const auto own = [](const Block& block) -> std::string {
        switch (block.kind) {
        case empty: return "   ";
        case junction: return "-+-";
        case room_block: {
            const std::int32_t n = block.room;
            return {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        }
        default: return "\\\\\\";
        }
    };
    for (std::int32_t y = 0; y < blockRows; ++y) {
        std::string first;
        std::string second;
        for (std::int32_t x = 0; x < blockCols; ++x) {
            const Block& block = at(x, y);
            first += own(block);
            const bool room = block.kind == room_block;
            if (x == blockCols - 1) {
                first += "   ";
            } else if (room && at(x + 1, y).room == block.room) {
                first += own(block);
            } else {
                const bool out = is_open(block.links[right]);
                const bool in = is_open(at(x + 1, y).links[left]);
                // The left dash is this block's link, the right dash the neighbour's, and the
                // middle one needs both, so a link open from one side shows as a broken line.
                first += out ? '-' : ' ';
                first += out && in ? '-' : ' ';
                first += in ? '-' : ' ';
            }
            if (y == blockRows - 1) {
                second += "      ";
                continue;
            }
            const Block& below = at(x, y + 1);
            if (room && below.room == block.room) {
                second += own(block);
            } else {
                const bool out = is_open(block.links[down]);
                const bool in = is_open(below.links[up]);
                second += ' ';
                // A bar means open from both sides, an apostrophe from above only, and a comma
                // from below only.
                second += out && in ? '|' : out ? '\'' : in ? ',' : ' ';
                second += ' ';
            }
            // The corner between four blocks is filled when the diagonal block carries the same
            // room number.
            if (x < blockCols - 1 && room && at(x + 1, y + 1).room == block.room) {
                second += own(block);
            } else {
                second += "   ";
            }
        }
        lines.push_back(first);
        lines.push_back(second);
    }
    lines.emplace_back();
    lines.push_back(dashes);
    return lines;
}

void CRogueMap::Dump() {
    // Testing the flag first leaves the marks alone when nothing is to be logged.
    if (!debug_output_flag()) {
        return;
    }
    for (const std::string& line : dump_lines()) {
        WriteLog(CP_ACP, line);
    }
}

} // namespace ROGUE
