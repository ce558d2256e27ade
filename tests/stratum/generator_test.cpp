/*
 * Checks the floor layouts of CRogueMap in two ways: against a second, self-contained model of the
 * same steps, and against small layouts whose result can be worked out in advance. The work has
 * three stages that must run in order, because each reads what the one before left behind:
 * splitting a grid into blocks, deciding the links between them, then drawing sizes and painting
 * cells. The map draws from the global engine, so tests that depend on particular draws reseed it
 * first. A draw taken too early, too late or once too often shifts the later ones, so order and
 * number of draws matter as much as results.
 */
#include "data/random/draws.h"
#include "foundation/util/grid.h"
#include "stratum/layout.h"
#include "stratum/rogue_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>

namespace {

using ROGUE::CRogueMap;
using velmora::global_xorshift128;
using velmora::stratum::floor_cell_t;
using velmora::Xorshift::seed_words_t;
using velmora::Xorshift::xorshift_t;

/// The generator's steps read once more, as plainly as they are written: recursion where they recurse, a grid of
/// blocks as rows of structs. It draws from its own engine.
class reference_t {
public:
    // In kind, 1 is an empty block, 2 a junction and 3 a room. room is 0 until the scan has dealt
    // with the block, -1 if it belongs to no placed room, and otherwise counts from 1, so the
    // rectangle is at index room - 1. mark is scratch space with a different meaning in flood,
    // visit and relax, which is why components, search and distance reset it first.
    struct block_t {
        int kind = 0, room = 0, mark = 0;
        // One value per side: 0 is undecided, 9 closed, 10 opened by a dead end on the other side,
        // and 2 or 3 open, naming the kind of block beyond.
        int links[4] = {0, 0, 0, 0};
        // The floor cell where a passage through each side starts, known only after set_tip.
        int tx[4] = {-1, -1, -1, -1}, ty[4] = {-1, -1, -1, -1};
    };
    // Counted in blocks when stored in rooms, in floor cells when stored in rects.
    struct rect_t {
        int x, y, w, h;
    };

    explicit reference_t(seed_words_t seed) : engine(seed) {}

    int between(int lo, int hi) { return velmora::random_int_between(engine, lo, hi); }
    int raw() { return between(0, 2147483647); }

    block_t& at(int x, int y) { return b[static_cast<std::size_t>(y * cols + x)]; }
    bool on(int x, int y) const { return x >= 0 && y >= 0 && x < cols && y < rows; }
    // Sides run left, up, right, down here and in links, tx and ty, so the side facing s from the
    // other block is (s + 2) % 4.
    static constexpr int dx[4] = {-1, 0, 1, 0};
    static constexpr int dy[4] = {0, -1, 0, 1};

    // Only the near block's link is tested before stepping over. An empty neighbour is entered
    // too, but returns at once.
    void flood(int x, int y, int label) {
        block_t& k = at(x, y);
        if (k.kind == 1 || k.mark != 0)
            return;
        k.mark = label;
        if (x > 0 && k.links[0] != 9)
            flood(x - 1, y, label);
        if (x < cols - 1 && k.links[2] != 9)
            flood(x + 1, y, label);
        if (y > 0 && k.links[1] != 9)
            flood(x, y - 1, label);
        if (y < rows - 1 && k.links[3] != 9)
            flood(x, y + 1, label);
    }
    // Counts the groups of non-empty blocks that open links join. The label grows only if unmarked
    // blocks remain after a flood, so the result is the count itself and not one more. A grid with
    // no such blocks also gives 1.
    int components() {
        for (auto& k : b)
            k.mark = 0;
        int label = 1;
        for (int i = 0; i < cols * rows; ++i) {
            if (b[i].kind != 1 && b[i].mark == 0) {
                flood(i % cols, i / cols, label);
                bool left = false;
                for (auto& k : b)
                    left = left || (k.kind != 1 && k.mark == 0);
                if (left)
                    ++label;
            }
        }
        return label;
    }

    // Deals out the kinds row by row, retries until count rooms are placed, then joins the pieces.
    // False means the rooms could not fit even in a regular tiling, and is returned before any
    // draw.
    bool split(int count, int c, int r, int minc, int minr, int maxc, int maxr) {
        cols = c;
        rows = r;
        // Whole rooms per column times whole rooms per row: a 3 by 3 grid with rooms of 2 by 2
        // holds 1 * 1 = 1, so a count of 3 is refused.
        if ((r / minr) * (c / minc) < count)
            return false;
        b.assign(static_cast<std::size_t>(c * r), block_t{});
        rooms.clear();
        for (int y = 0; y < r; ++y) {
            for (int x = 0; x < c; ++x) {
                block_t& k = at(x, y);
                // Already covered by a room that started further left or higher up, so the block
                // takes no draw.
                if (k.room != 0)
                    continue;
                // Once the quota is met the remaining blocks draw between junction and empty only.
                // With a count of 0 this holds from the first block on.
                if (static_cast<int>(rooms.size()) >= count) {
                    k.kind = raw() % 2 == 0 ? 2 : 1;
                    k.room = -1;
                    continue;
                }
                const int v = raw() % 3;
                // Set before the size test, so a room that does not fit stays behind with kind 3
                // and room -1. Later steps treat that pair as a case of its own.
                k.room = -1;
                k.kind = v == 0 ? 1 : v == 1 ? 2 : 3;
                if (v != 2)
                    continue;
                // Measuring the first row and first column is enough. Earlier rooms start in this
                // row or above, so one that reached into the rows below would also cover this row
                // and stop the count here.
                int fw = 1;
                while (x + fw < c && at(x + fw, y).room == 0)
                    ++fw;
                int fh = 1;
                while (y + fh < r && at(x, y + fh).room == 0)
                    ++fh;
                if (fw < minc || fh < minr)
                    continue;
                const int mw = std::min(fw, maxc);
                // A draw is spent only where there is a choice: with minc 1 and maxc 2, two free
                // columns draw 1 or 2, but a single free column gives 1 without a draw.
                const int w = minc == mw ? mw : between(std::min(minc, mw), std::max(minc, mw));
                const int mh = std::min(fh, maxr);
                const int h = minr == mh ? mh : between(std::min(minr, mh), std::max(minr, mh));
                rooms.push_back({x, y, w, h});
                // Writing whole blocks resets their links to 0. The number is the size after
                // push_back, so the first room is 1.
                for (int yy = y; yy < y + h; ++yy)
                    for (int xx = x; xx < x + w; ++xx)
                        at(xx, yy) = {3, static_cast<int>(rooms.size())};
            }
        }
        // The new try starts with a fresh grid but not a fresh engine: it goes on from the draws
        // the failed one used up.
        if (static_cast<int>(rooms.size()) < count)
            return split(count, c, r, minc, minr, maxc, maxr);
        // Links are all still 0 here, so only empty blocks separate the pieces. Each round turns
        // at most one of them into a junction, the first whose draw is even, and counts again. A
        // round in which every draw is odd changes nothing but still uses its draws.
        while (components() >= 2) {
            for (auto& k : b) {
                if (k.kind == 1 && raw() % 2 == 0) {
                    k.kind = 2;
                    break;
                }
            }
        }
        return true;
    }

    // Closes the sides that face the grid's edge or an empty block and leaves the others
    // undecided. Kinds must be final for the result to hold, so fix_dead_ends runs this again
    // after each change.
    void init_links() {
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                block_t& k = at(x, y);
                for (int s = 0; s < 4; ++s) {
                    const int nx = x + dx[s], ny = y + dy[s];
                    if (k.kind == 1 || !on(nx, ny) || at(nx, ny).kind == 1)
                        k.links[s] = 9;
                    else
                        k.links[s] = 0;
                }
                if (k.kind == 3)
                    for (int s = 0; s < 4; ++s)
                        if (on(x + dx[s], y + dy[s]) && at(x + dx[s], y + dy[s]).room == k.room)
                            k.links[s] = 3;
            }
        }
    }
    // A room is a dead end when exactly one outer side is neither closed nor marked 10. A room of
    // 2 by 1 blocks has 2 * (2 + 1) = 6 outer sides, so 5 must count; its two inner sides hold 3
    // and do not. Room -1 is never dead.
    bool room_dead(int room) {
        if (room < 1 || room > static_cast<int>(rooms.size()))
            return false;
        const rect_t& q = rooms[static_cast<std::size_t>(room - 1)];
        int n = 0;
        for (int y = q.y; y < q.y + q.h; ++y)
            for (int x = q.x; x < q.x + q.w; ++x)
                for (int l : at(x, y).links)
                    n += (l == 9) + (l == 10);
        return n == 2 * (q.w + q.h) - 1;
    }
    bool pass_dead(const block_t& k) {
        int n = 0;
        for (int l : k.links)
            n += (l == 9 || l == 10);
        return n == 3;
    }
    bool dead(const block_t& k) { return k.kind != 1 && (k.kind == 3 ? room_dead(k.room) : pass_dead(k)); }
    bool dead_at(int x, int y) { return on(x, y) && dead(at(x, y)); }

    // Walks d steps through empty blocks and collects each route. With flag set, a route counts
    // only if another dead end lies ahead of its last block or to either side; the block it came
    // from is not looked at. Marks stay set on the way back, so each block is expanded once per
    // search.
    void visit(int x, int y, int d, std::vector<int> path, bool flag, std::vector<std::vector<int>>& found) {
        if (at(x, y).mark != 0)
            return;
        --d;
        at(x, y).mark = 1;
        const int order[4] = {0, 2, 1, 3}; // left, right, up, down
        for (int s : order) {
            const int nx = x + dx[s], ny = y + dy[s];
            if (!on(nx, ny) || at(nx, ny).kind != 1)
                continue;
            path.push_back(ny * cols + nx);
            if (d > 0) {
                visit(nx, ny, d, path, flag, found);
            } else if (!flag || dead_at(nx + dx[s], ny + dy[s]) || dead_at(nx + dy[s], ny + dx[s]) ||
                       dead_at(nx - dy[s], ny - dx[s])) {
                found.push_back(path);
            }
            path.pop_back();
        }
    }
    std::vector<std::vector<int>> search(int x, int y, int d, bool flag) {
        for (auto& k : b)
            k.mark = 0;
        std::vector<std::vector<int>> found;
        visit(x, y, d, {}, flag, found);
        return found;
    }
    // Extends each dead end by turning empty blocks into junctions. It prefers one block that
    // meets another dead end, then two blocks that do, then any single empty neighbour, and
    // otherwise leaves the dead end alone.
    void fix_dead_ends() {
    again:
        init_links();
        for (int i = 0; i < cols * rows; ++i) {
            if (b[i].kind == 1 || !dead(b[i]))
                continue;
            auto paths = search(i % cols, i / cols, 1, true);
            if (paths.empty())
                paths = search(i % cols, i / cols, 2, true);
            if (paths.empty())
                paths = search(i % cols, i / cols, 1, false);
            if (paths.empty())
                continue;
            // The draw is taken even if there is only one route, which keeps the number of draws
            // in step.
            for (int j : paths[static_cast<std::size_t>(raw()) % paths.size()])
                b[j] = {2, -1};
            // New junctions change the links and dead ends around them, so the scan starts over.
            // This comes to an end because each restart has used up at least one empty block.
            goto again;
        }
    }
    // Lowers marks depth first. A block is entered again whenever a shorter way reaches it, so the
    // marks end as true shortest distances even if a detour came first.
    void relax(int x, int y, int d) {
        block_t& k = at(x, y);
        if (k.kind == 1 || k.mark <= d)
            return;
        k.mark = d;
        const int order[4] = {0, 2, 1, 3};
        for (int s : order)
            if (on(x + dx[s], y + dy[s]) && k.links[s] != 9)
                relax(x + dx[s], y + dy[s], d + 1);
    }
    // Steps along open links from one block to another, or 2147483647 if there is no way, which
    // the caller's test then counts as too far.
    int distance(int ax, int ay, int bx, int by) {
        for (auto& k : b)
            k.mark = 2147483647;
        relax(ax, ay, 0);
        return at(bx, by).mark;
    }
    bool has_zero(const block_t& k) { return k.links[0] == 0 || k.links[1] == 0 || k.links[2] == 0 || k.links[3] == 0; }

    // Decides all undecided sides, one pair per round, then adds shortcuts. True only if the floor
    // is in one piece and no side is left at 0.
    bool set_pass() {
        fix_dead_ends();
        while (true) {
            int chosen = -1, first = -1;
            std::set<int> met;
            for (int i = 0; i < cols * rows && chosen < 0; ++i) {
                const block_t& k = b[i];
                bool is_dead;
                if (k.kind == 3 && k.room >= 1) {
                    // A room is judged as a whole at its first block, so its other blocks are
                    // passed over.
                    if (!met.insert(k.room).second)
                        continue;
                    const rect_t& q = rooms[static_cast<std::size_t>(k.room - 1)];
                    bool zero = false;
                    for (int y = q.y; y < q.y + q.h; ++y)
                        for (int x = q.x; x < q.x + q.w; ++x)
                            zero = zero || has_zero(at(x, y));
                    if (!zero)
                        continue;
                    is_dead = room_dead(k.room);
                } else if (k.kind == 2 && has_zero(k)) {
                    is_dead = pass_dead(k);
                } else {
                    // A room that did not fit ends up here and is never chosen. Its sides change
                    // only when a neighbour is.
                    continue;
                }
                // The first dead end wins over all else. The first other candidate is used only if
                // the whole scan finds none.
                if (is_dead)
                    chosen = i;
                else if (first < 0)
                    first = i;
            }
            if (chosen < 0)
                chosen = first;
            if (chosen < 0)
                break;
            const bool forced = dead(b[chosen]);
            // For a room the chosen block may have no undecided side itself, so the first block of
            // the room that has one is looked up.
            int s = chosen;
            if (b[chosen].kind == 3) {
                const rect_t& q = rooms[static_cast<std::size_t>(b[chosen].room - 1)];
                s = -1;
                for (int y = q.y; y < q.y + q.h && s < 0; ++y)
                    for (int x = q.x; x < q.x + q.w && s < 0; ++x)
                        if (has_zero(at(x, y)))
                            s = y * cols + x;
            }
            int j = 0;
            while (b[s].links[j] != 0)
                ++j;
            const int n = (s / cols + dy[j]) * cols + s % cols + dx[j];
            const int o = (j + 2) % 4;
            if (forced) {
                b[s].links[j] = b[n].kind;
                // The far side gets 10, which counts as closed in room_dead and pass_dead but lets
                // flood and relax through. Being reached by a dead end therefore does not save a
                // block from being one, and it can still be forced to open another side.
                b[n].links[o] = 10;
                continue;
            }
            // Closes the pair on trial so that components and dead see the grid without it.
            b[s].links[j] = 9;
            b[n].links[o] = 9;
            bool reopen;
            if (components() >= 2)
                reopen = true;
            else if (dead(b[s]) || dead(b[n])) {
                // Closing a pair that would leave a dead end must survive two draws. On a 5 by 5
                // grid the first lets it through once in 50 and the second halves that, so about
                // one such pair in 100 stays closed. The second draw happens only if the first let
                // it through.
                reopen = raw() % (2 * cols * rows) != 0;
                if (!reopen)
                    reopen = raw() % 2 == 1;
            } else
                reopen = raw() % 2 == 1;
            if (reopen) {
                b[s].links[j] = b[n].kind;
                b[n].links[o] = b[s].kind;
            }
        }
        // Neighbours whose way round is longer than the grid's longer side get a direct link.
        // Links opened here shorten the distances measured later in the same scan, so the order
        // matters.
        const int m = std::max(cols, rows);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                if (x < cols - 1 && at(x, y).kind != 1 && at(x + 1, y).kind != 1 && distance(x, y, x + 1, y) > m) {
                    at(x, y).links[2] = at(x + 1, y).kind;
                    at(x + 1, y).links[0] = at(x, y).kind;
                }
                if (y < rows - 1 && at(x, y).kind != 1 && at(x, y + 1).kind != 1 && distance(x, y, x, y + 1) > m) {
                    at(x, y).links[3] = at(x, y + 1).kind;
                    at(x, y + 1).links[1] = at(x, y).kind;
                }
            }
        }
        if (components() != 1)
            return false;
        for (auto& k : b)
            if (has_zero(k))
                return false;
        return true;
    }

    // Corners are inclusive and may come in either order. The checked access throws if a painted
    // cell falls outside the floor, instead of hiding it.
    void fill(int x1, int y1, int x2, int y2, floor_cell_t cell) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
                cells.at(static_cast<std::size_t>(y * width + x)) = cell;
    }
    // Unlike std::clamp, this is defined when lo exceeds hi, and lo is then the result: 5 held to
    // 4 and 2 gives 4.
    static int clamp_low_wins(int v, int lo, int hi) { return std::max(std::min(v, hi), lo); }

    void set_tip(int bminw, int bminh, int bmaxw, int bmaxh, int rminw, int rminh) {
        // Tips keep to cells 2 to size - 3 of a block. Seven is the least size where that range, 2
        // to 4, still holds a room of three cells, and size - 4 is the most one block can give,
        // hence the cap on rminw and rminh.
        bminw = std::max(bminw, 7);
        bminh = std::max(bminh, 7);
        bmaxw = std::max(bmaxw, bminw);
        bmaxh = std::max(bmaxh, bminh);
        rminw = std::min(std::max(rminw, 3), bmaxw - 4);
        rminh = std::min(std::max(rminh, 3), bmaxh - 4);
        std::vector<int> cx, cw, ry, rh;
        width = height = 0;
        for (int x = 0; x < cols; ++x) {
            cx.push_back(width);
            cw.push_back(bminw == bmaxw ? bminw : between(bminw, bmaxw));
            // Each block is followed by one separator cell, the last one too, so two columns of 7
            // make a width of 16.
            width += cw.back() + 1;
        }
        for (int y = 0; y < rows; ++y) {
            ry.push_back(height);
            rh.push_back(bminh == bmaxh ? bminh : between(bminh, bmaxh));
            height += rh.back() + 1;
        }
        cells.assign(static_cast<std::size_t>(width * height), floor_cell_t{});
        rects = rooms;
        int done = 0;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                block_t& k = at(x, y);
                if (k.kind == 2 || (k.kind == 3 && k.room == -1)) { // a room that did not fit: a junction
                    // Row before column, in separate statements, because the order of these draws
                    // is part of what is compared.
                    const int py = ry[y] + between(2, rh[y] - 3);
                    const int px = cx[x] + between(2, cw[x] - 3);
                    for (int s = 0; s < 4; ++s)
                        k.tx[s] = px, k.ty[s] = py;
                } else if (k.kind == 3 && k.room > done) {
                    done = k.room;
                    const rect_t q = rooms[static_cast<std::size_t>(k.room - 1)];
                    const int xl = q.x + q.w - 1, yl = q.y + q.h - 1;
                    int x1, x2, y1, y2;
                    // Both edges are drawn again if the room is too narrow, and the rejected draws
                    // count too.
                    do {
                        x1 = cx[q.x] + between(2, cw[q.x] - 3);
                        x2 = cx[xl] + between(2, cw[xl] - 3);
                    } while (x2 - x1 + 1 < rminw);
                    do {
                        y1 = ry[q.y] + between(2, rh[q.y] - 3);
                        y2 = ry[yl] + between(2, rh[yl] - 3);
                    } while (y2 - y1 + 1 < rminh);
                    rects[static_cast<std::size_t>(k.room - 1)] = {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
                    // One draw over the whole block, first moved off the room's corners and then
                    // back into the block, which has the last word. With a block of 7 at 0 and a
                    // room from 2 to 4, each of the draws 0 to 6 ends at 3.
                    const auto door = [&](int a, int s, int lo, int hi) {
                        return clamp_low_wins(clamp_low_wins(a + between(0, s - 1), lo + 1, hi - 1), a + 1, a + s - 1);
                    };
                    // Doors lie one cell outside the room. Every block along an edge draws one,
                    // even if its side is closed, in the order top, bottom, left, right.
                    for (int c = q.x; c <= xl; ++c)
                        at(c, q.y).tx[1] = door(cx[c], cw[c], x1, x2), at(c, q.y).ty[1] = y1 - 1;
                    for (int c = q.x; c <= xl; ++c)
                        at(c, yl).tx[3] = door(cx[c], cw[c], x1, x2), at(c, yl).ty[3] = y2 + 1;
                    for (int r = q.y; r <= yl; ++r)
                        at(q.x, r).ty[0] = door(ry[r], rh[r], y1, y2), at(q.x, r).tx[0] = x1 - 1;
                    for (int r = q.y; r <= yl; ++r)
                        at(xl, r).ty[2] = door(ry[r], rh[r], y1, y2), at(xl, r).tx[2] = x2 + 1;
                }
            }
        }
        // Painting needs a second pass because a passage uses the tip of the block to the right or
        // below, which the first pass had not reached yet.
        done = 0;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                const int i = y * cols + x;
                const block_t& k = at(x, y);
                if (k.kind == 3 && k.room > done) {
                    done = k.room;
                    const rect_t& q = rects[static_cast<std::size_t>(k.room - 1)];
                    fill(q.x, q.y, q.x + q.w - 1, q.y + q.h - 1, {i, 3, k.room, 1, 0, {}});
                }
                const floor_cell_t pass{i, 2, -1, 1, 0, {}};
                const auto painted = [&](const block_t& n, int side) {
                    // The test for a real room number matters: junctions and rooms that did not
                    // fit all carry -1, and comparing numbers alone would drop the passages
                    // between them.
                    return k.links[side] != 9 && n.kind != 1 && !(k.kind == 3 && k.room >= 1 && n.room == k.room);
                };
                if (x < cols - 1 && painted(at(x + 1, y), 2)) {
                    const block_t& n = at(x + 1, y);
                    const int sx = cx[x] + cw[x];
                    fill(k.tx[2], k.ty[2], sx, k.ty[2], pass);
                    fill(n.tx[0], n.ty[0], sx, n.ty[0], {i + 1, 2, -1, 1, 0, {}});
                    // The separator run comes last, so the cell where the neighbour's half meets
                    // it belongs to the block on the left. The passages downward follow the same
                    // order.
                    fill(sx, k.ty[2], sx, n.ty[0], pass);
                }
                if (y < rows - 1 && painted(at(x, y + 1), 3)) {
                    const block_t& n = at(x, y + 1);
                    const int sy = ry[y] + rh[y];
                    fill(k.tx[3], k.ty[3], k.tx[3], sy, pass);
                    fill(n.tx[1], n.ty[1], n.tx[1], sy, {i + cols, 2, -1, 1, 0, {}});
                    fill(k.tx[3], sy, n.tx[1], sy, pass);
                }
            }
        }
    }

    xorshift_t<128> engine;
    int cols = 0, rows = 0, width = 0, height = 0;
    std::vector<block_t> b;
    std::vector<rect_t> rooms, rects;
    std::vector<floor_cell_t> cells;
};

// Spreads a small number over four words. For 0 the first word is 1, which keeps the engine out of
// the all-zero state that a xorshift generator cannot leave.
seed_words_t seed_of(std::uint32_t n) {
    return {n * 2654435761u + 1, n ^ 0x9e3779b9u, 362436069u + n, 88675123u * (n + 1)};
}

// The first seven values go to the split and the other six to the tips, in the order of the
// parameters.
struct row_t {
    int count, cols, rows, minc, minr, maxc, maxr, bminw, bminh, bmaxw, bmaxh, rminw, rminh;
};

TEST(Generator, LaysOutWhatItsStepsSayForEverySeedAndRow) {
    const row_t rows[] = {
        {9, 5, 5, 1, 1, 2, 2, 10, 10, 13, 13, 6, 6}, // the default row
        {4, 3, 3, 1, 1, 2, 2, 8, 8, 10, 10, 3, 3},
        {6, 6, 4, 1, 1, 3, 1, 7, 9, 7, 12, 3, 4},
        {0, 4, 4, 1, 1, 1, 1, 9, 9, 9, 9, 5, 5},
        {2, 5, 5, 2, 2, 2, 2, 9, 9, 11, 11, 4, 4}, // rooms that often do not fit where they are tried
    };
    int compared = 0;
    for (const row_t& row : rows) {
        for (std::uint32_t n = 0; n < 12; ++n) {
            reference_t model(seed_of(n));
            ASSERT_TRUE(model.split(row.count, row.cols, row.rows, row.minc, row.minr, row.maxc, row.maxr));
            const bool passes = model.set_pass();

            global_xorshift128() = xorshift_t<128>(seed_of(n));
            CRogueMap map;
            ASSERT_TRUE(
                map.SplitRect(row.count, row.count, row.cols, row.rows, row.minc, row.minr, row.maxc, row.maxr));
            ASSERT_EQ(map.SetPass(), passes) << "seed " << n;
            if (!passes) {
                continue;
            }
            model.set_tip(row.bminw, row.bminh, row.bmaxw, row.bmaxh, row.rminw, row.rminh);
            ASSERT_TRUE(map.SetTip(row.bminw, row.bminh, row.bmaxw, row.bmaxh, row.rminw, row.rminh));

            ASSERT_EQ(map.width, model.width);
            ASSERT_EQ(map.height, model.height);
            EXPECT_EQ(map.cells, model.cells) << "seed " << n << ", " << row.cols << " x " << row.rows;
            for (std::size_t i = 0; i < model.b.size(); ++i) {
                EXPECT_EQ(map.blocks[i].kind, model.b[i].kind);
                EXPECT_EQ(map.blocks[i].links, std::to_array(model.b[i].links)) << "block " << i;
            }
            // Equal engines show that both sides took the same number of draws, even where an
            // extra one would have left the cells unchanged.
            EXPECT_EQ(global_xorshift128(), model.engine) << "the same number of draws";
            ++compared;
        }
    }
    // Seeds whose links fail are skipped above, so this floor, out of 5 * 12 = 60 runs, keeps the
    // test from succeeding with little compared.
    EXPECT_GE(compared, 40) << "most layouts pass";
}

// Layouts small enough that every draw is forced, worked out by hand: blocks of 7 cells leave a room of at least 3 only
// the cells 2 to 4 of its block, and its doors only the middle row.
TEST(Generator, LaysOutTwoRoomsAndTheirPassageAsWorkedOutByHand) {
    for (std::uint32_t n = 0; n < 5; ++n) {
        global_xorshift128() = xorshift_t<128>(seed_of(n));
        CRogueMap map;
        ASSERT_TRUE(map.SplitRect(2, 2, 2, 1, 1, 1, 1, 1)) << "retries until both blocks are rooms";
        ASSERT_TRUE(map.SetPass());
        // Each room is a dead end: the first one's only side opens toward the second, which marks it forced.
        EXPECT_EQ(map.blocks[0].links, (std::array<std::int32_t, 4>{9, 9, 3, 9}));
        EXPECT_EQ(map.blocks[1].links, (std::array<std::int32_t, 4>{10, 9, 9, 9}));
        ASSERT_TRUE(map.SetTip(7, 7, 7, 7, 3, 3));
        ASSERT_EQ(map.width, 16);
        ASSERT_EQ(map.height, 8);
        // The second block starts at 8, after seven cells and the separator, so its room starts at
        // 8 + 2 = 10.
        EXPECT_EQ(map.roomRects, (std::vector<CRogueMap::Rect>{{2, 2, 3, 3}, {10, 2, 3, 3}}));
        EXPECT_EQ(map.blocks[0].tips[CRogueMap::right], (math::point_t{5, 3}));
        EXPECT_EQ(map.blocks[1].tips[CRogueMap::left], (math::point_t{9, 3}));
        for (std::int32_t y = 0; y < 8; ++y) {
            for (std::int32_t x = 0; x < 16; ++x) {
                floor_cell_t expected;
                if (y >= 2 && y <= 4 && x >= 2 && x <= 4) {
                    expected = {0, 3, 1, 1, 0, {}};
                } else if (y >= 2 && y <= 4 && x >= 10 && x <= 12) {
                    expected = {1, 3, 2, 1, 0, {}};
                } else if (y == 3 && x >= 5 && x <= 9) {
                    // From the first room's door to the separator column 7 and on, the second block's half last.
                    expected = {x <= 7 ? 0 : 1, 2, -1, 1, 0, {}};
                }
                EXPECT_EQ(map.cell(x, y), expected) << x << ", " << y;
            }
        }
    }
}

/// Floors of the default row, with the facts its numbers promise.
TEST(Generator, DefaultRowGivesRoomsOfAtLeastSixCellsInOneConnectedFloor) {
    for (std::uint32_t n = 0; n < 40; ++n) {
        CRogueMap map;
        velmora::stratum::random_layout(seed_of(n), 5000)(map);
        // Five blocks of 10 to 13 cells, each with a separator, make 5 * 11 = 55 to 5 * 14 = 70.
        EXPECT_THAT(map.width, testing::AllOf(testing::Ge(55), testing::Le(70)));
        EXPECT_THAT(map.height, testing::AllOf(testing::Ge(55), testing::Le(70)));
        ASSERT_EQ(map.roomRects.size(), 9u);
        for (const auto& rect : map.roomRects) {
            EXPECT_GE(rect.w, 6);
            EXPECT_GE(rect.h, 6);
        }
        // Every cell with ground reaches every other.
        std::vector<bool> reached(map.cells.size());
        std::deque<int> queue;
        const auto first = std::ranges::find_if(map.cells, [](const floor_cell_t& c) { return c.ground != 0; });
        queue.push_back(static_cast<int>(first - map.cells.begin()));
        reached[static_cast<std::size_t>(queue.front())] = true;
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            // The steps to the side work on the flat index without a test for row ends. No path
            // slips round to the next row, because the last column is the separator behind the
            // last block and stays wall.
            for (const int step : {-1, 1, -map.width, map.width}) {
                const int next = at + step;
                if (next >= 0 && next < static_cast<int>(map.cells.size()) && !reached[next] &&
                    map.cells[next].ground) {
                    reached[static_cast<std::size_t>(next)] = true;
                    queue.push_back(next);
                }
            }
        }
        for (std::size_t i = 0; i < map.cells.size(); ++i) {
            const floor_cell_t& c = map.cells[i];
            // The search enters only cells with ground, so a mismatch means ground that is cut
            // off.
            EXPECT_EQ(reached[i], c.ground != 0) << "seed " << n << ", cell " << i;
            if (c.kind == 1) {
                EXPECT_EQ(c, floor_cell_t{}) << "a wall is the generator's plain wall";
            }
        }
    }
}

TEST(Generator, RefusesRoomsThatCannotFitBeforeAnyDraw) {
    global_xorshift128() = xorshift_t<128>(seed_of(1));
    CRogueMap map;
    EXPECT_FALSE(map.SplitRect(3, 3, 3, 3, 2, 2, 2, 2));
    // The engine still equals a freshly seeded one, so the refusal took no draw.
    EXPECT_EQ(global_xorshift128(), xorshift_t<128>(seed_of(1)));
}

TEST(Generator, WithoutRoomsEachBlockIsDecidedByOneDraw) {
    xorshift_t<128> expected(seed_of(2));
    global_xorshift128() = expected;
    CRogueMap map;
    // With no rooms wanted, each block takes exactly one draw in scan order, which lets a copy of
    // the engine predict the kinds.
    ASSERT_TRUE(map.SplitRect(0, 0, 4, 3, 1, 1, 1, 1));
    for (std::size_t i = 0; i < map.blocks.size(); ++i) {
        // The connecting walk may turn empty blocks into junctions later, never the other way.
        const int kind = (expected.next() & 0x7fffffff) % 2 == 0 ? 2 : 1;
        if (kind == 2) {
            EXPECT_EQ(map.blocks[i].kind, 2);
        }
        EXPECT_EQ(map.blocks[i].room, -1);
    }
    EXPECT_TRUE(map.rooms.empty());
}

TEST(Generator, ARoomThatDoesNotFitKeepsItsLinksAndIsPaintedAsAJunction) {
    // One row of two blocks, and rooms of two rows: the seed is the first whose first draw tries a room there (3k + 2)
    // and whose second makes a junction (3k + 1).
    seed_words_t seed{};
    // About one seed in nine has both remainders, so the search is short.
    for (std::uint32_t n = 0;; ++n) {
        xorshift_t<128> probe(seed_of(n));
        const int first = velmora::random_int_between(probe, 0, 2147483647);
        const int second = velmora::random_int_between(probe, 0, 2147483647);
        if (first % 3 == 2 && second % 3 == 1) {
            seed = seed_of(n);
            break;
        }
    }
    global_xorshift128() = xorshift_t<128>(seed);
    CRogueMap map;
    ASSERT_TRUE(map.SplitRect(0, 1, 2, 1, 1, 2, 1, 2));
    EXPECT_EQ(map.blocks[0].kind, 3);
    EXPECT_EQ(map.blocks[0].room, -1);
    EXPECT_EQ(map.blocks[1].kind, 2);
    EXPECT_TRUE(map.rooms.empty());

    // The room block takes 3 toward its neighbour of the same room number -1 and is never chosen. The junction, a dead
    // end with its one undecided side, is chosen and opens it: its link takes the room block's kind, the far side 10.
    ASSERT_TRUE(map.SetPass());
    EXPECT_EQ(map.blocks[0].links, (std::array{9, 9, 10, 9}));
    EXPECT_EQ(map.blocks[1].links, (std::array{3, 9, 9, 9}));

    // Blocks of 7 cells take no size draw. Each block then draws its tips as a junction does, row before column.
    xorshift_t<128> draws = global_xorshift128();
    const int py0 = velmora::random_int_between(draws, 2, 4);
    const int px0 = velmora::random_int_between(draws, 2, 4);
    const int py1 = velmora::random_int_between(draws, 2, 4);
    // The second block starts at cell 8.
    const int px1 = 8 + velmora::random_int_between(draws, 2, 4);
    ASSERT_TRUE(map.SetTip(7, 7, 7, 7, 3, 3));
    ASSERT_EQ(map.width, 16);
    ASSERT_EQ(map.height, 8);
    EXPECT_EQ(global_xorshift128(), draws);

    // The passage runs from the room block's tip to the separator column 7, down or up it, and on to the junction.
    std::vector<floor_cell_t> expected(16 * 8);
    const auto put = [&](int x, int y, int block) {
        expected[static_cast<std::size_t>(x + 16 * y)] = {block, 2, -1, 1, 0, {}};
    };
    for (int x = px0; x <= 7; ++x)
        put(x, py0, 0);
    for (int x = 7; x <= px1; ++x)
        put(x, py1, 1);
    // Written last, as in the painting itself, so the crossing at column 7 and row py1 changes
    // from block 1 to block 0.
    for (int y = std::min(py0, py1); y <= std::max(py0, py1); ++y)
        put(7, y, 0);
    EXPECT_EQ(map.cells, expected);
}

// Rows that no draw can satisfy once hung the generator.
TEST(Generator, GivesUpOnLayoutsThatNoDrawCanFinish) {
    CRogueMap every_block_a_room;
    // The count passes the size test, since 16 * 16 is exactly 256, but every single block would
    // have to draw a room, so the refusal has to come from giving up on retries.
    EXPECT_FALSE(every_block_a_room.SplitRect(256, 256, 16, 16, 1, 1, 1, 1));

    // A room of one block column needs 16 cells, but only a column of 20 gives them.
    int refused = 0;
    for (std::uint32_t n = 0; n < 6; ++n) {
        global_xorshift128() = xorshift_t<128>(seed_of(n));
        CRogueMap map;
        ASSERT_TRUE(map.SplitRect(1, 1, 1, 1, 1, 1, 1, 1));
        ASSERT_TRUE(map.SetPass());
        // The column is drawn from 7 to 20 cells and a room gets at most its size less 4, so any
        // draw below 20 leaves fewer than 16 and must be refused.
        refused += !map.SetTip(7, 7, 20, 20, 16, 3);
    }
    EXPECT_GT(refused, 0);
}

TEST(Generator, FillClipsToTheGrid) {
    CRogueMap map;
    map.width = 3;
    map.height = 2;
    map.cells.assign(6, floor_cell_t{});
    const floor_cell_t mark{0, 2, -1, 1, 0, {}};
    // Of this rectangle only columns 0 and 1 of row 0 lie on the grid. The next call lies wholly
    // outside and must change nothing.
    map.FillCells(-1, -1, 1, 0, mark);
    map.FillCells(5, 5, 9, 9, mark);
    EXPECT_EQ(map.cells[0], mark);
    EXPECT_EQ(map.cells[1], mark);
    EXPECT_EQ(map.cells[2], floor_cell_t{});
    EXPECT_EQ(map.cells[3], floor_cell_t{});
}

TEST(Generator, RoomSpanningTwoBlocksCoversTheSeparatorAndHasNoInnerPassage) {
    global_xorshift128() = xorshift_t<128>(seed_of(3));
    CRogueMap map;
    // One row of two blocks, which must be one room.
    ASSERT_TRUE(map.SplitRect(1, 1, 2, 1, 2, 1, 2, 1));
    ASSERT_TRUE(map.SetPass());
    ASSERT_TRUE(map.SetTip(10, 10, 10, 10, 6, 3));
    EXPECT_EQ(map.blocks[0].links[CRogueMap::right], 3);
    EXPECT_EQ(map.blocks[1].links[CRogueMap::left], 3);
    const auto& rect = map.roomRects[0];
    // Blocks of 10 put the left edge at 2 to 7 and the right edge at 11 + 2 = 13 to 18, so the
    // room crosses column 10 for every draw.
    EXPECT_LE(rect.x, 10);
    EXPECT_GE(rect.x + rect.w - 1, 11) << "the separator column 10 lies inside";
    EXPECT_TRUE(std::ranges::none_of(map.cells, [](const floor_cell_t& c) { return c.kind == 2; }));
}

TEST(Generator, DumpsTheBlocks) {
    CRogueMap map;
    map.blockCols = 2;
    map.blockRows = 2;
    map.blocks = {CRogueMap::Block(3, 1), CRogueMap::Block(3, 1), CRogueMap::Block(2, -1), CRogueMap::Block(1, -1)};
    map.rooms = {{0, 0, 2, 1}};
    map.blocks[0].links = {9, 9, 3, 2};
    map.blocks[1].links = {3, 9, 9, 9};
    map.blocks[2].links = {9, 3, 9, 9};
    map.blocks[3].links = {9, 9, 9, 9};
    // Each block prints as six characters on two lines: itself and its right side, then its lower
    // side. The open side between two blocks of one room repeats the room number, which is why 001
    // appears three times.
    EXPECT_THAT(map.dump_lines(), testing::ElementsAre("---------------------------------", "room: 1", "rink: 1", "",
                                                       "001001001   ", " |          ", "-+-         ", "            ",
                                                       "", "---------------------------------"));
}

} // namespace
