/*
 * Traces the passages that leave the rooms of a floor and finds ways across the floor as lists of
 * waypoint cells. build runs a tracer from each room exit and gathers the routes in one shared
 * ordered set, which drops a passage met from both ends. Those routes, and the pairs of exits
 * within a room, then become the weighted edges of a graph. route works on a copy of that graph:
 * it removes avoided passages, ties in start and goal, and searches back from the goal. build must
 * run first, and its map must outlive later queries, which read it through a pointer.
 */
#include "stratum/routes.h"

#include "stratum/rogue_map.h"

#include <algorithm>
#include <deque>
#include <set>
#include <tuple>

namespace velmora::stratum {
namespace {

using point_t = math::point_t;

constexpr point_t walk_steps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}; // up, right, down, left
// The cost of a node not reached yet; a way that costs this much or more is not taken.
constexpr std::int32_t unreached = 0xffffff;

// Turns -1 into 4294967295, so that "no room" compares above the real room numbers.
std::uint32_t as_unsigned(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

/// The order of the set that drops a passage traced from both of its rooms.
struct route_order_t {
    bool operator()(const route_t& a, const route_t& b) const {
        const auto key = [](const route_t& r) {
            // roomB leads the key, so blind ends, whose roomB is -1, come after the routes that
            // join rooms.
            return std::tuple(as_unsigned(r.roomB), as_unsigned(r.roomA), as_unsigned(r.cellB), as_unsigned(r.cellA));
        };
        if (key(a) != key(b)) {
            return key(a) < key(b);
        }
        // Two passages may share both ends, as the two sides of a loop do. Their cells then tell
        // them apart, whatever direction they were walked in.
        return std::ranges::lexicographical_compare(a.sortedPath, b.sortedPath, cell_order_t{});
    }
};

std::vector<grid_no> sorted(std::vector<grid_no> cells) {
    std::ranges::sort(cells, cell_order_t{});
    return cells;
}

// The cells must already be in the order that sorted gives, or the binary search can miss.
bool holds(const std::vector<grid_no>& sorted_cells, grid_no cell) {
    return std::ranges::binary_search(sorted_cells, cell, cell_order_t{});
}

// With a width of 10, cells 23 and 41 are (3, 2) and (1, 4), so the result is 2 + 2 = 4. The same
// cell twice gives 1, not 0.
std::int32_t manhattan(const ROGUE::CRogueMap& map, grid_no a, grid_no b) {
    const std::int32_t distance = std::abs(a % map.width - b % map.width) + std::abs(a / map.width - b / map.width);
    return std::max(distance, 1);
}

/// Traces the passages from one exit of a room.
class tracer_t {
public:
    tracer_t(const ROGUE::CRogueMap& map, std::int32_t room, std::set<route_t, route_order_t>& found)
        : map_(map), room_(room), found_(found) {}

    /// False when the passages had to be traced by shortest ways.
    bool trace(grid_no exit) {
        const point_t start{exit % map_.width, exit / map_.width};
        // The swaps set aside what earlier exits found and let walk fill an empty set. A walk that
        // gives up leaves its partial routes in traced, where they are dropped before shortest
        // starts over.
        std::set<route_t, route_order_t> traced;
        std::swap(traced, found_);
        const bool complete = walk(start);
        std::swap(traced, found_);
        if (complete) {
            found_.merge(traced);
        } else {
            shortest(start);
        }
        return complete;
    }

private:
    // One cell of the current way. next_side reaches 4 when the sides are used up; the two lengths
    // are taken on entry and tell how far to cut the lists back on leaving.
    struct frame_t {
        point_t at;
        point_t from;
        bool has_from;
        std::int32_t next_side = 0;
        bool went_on = false;
        std::size_t path_length;
        std::size_t steps_length;
    };

    [[nodiscard]] grid_no number(point_t p) const { return p.x + p.y * map_.width; }

    // Stores a passage in one direction whichever end it was traced from. A trace from room 5 to
    // room 2 is kept as 2 to 5 with its path reversed; without this the set would hold it twice.
    void record(const std::vector<grid_no>& path, std::int32_t reached) {
        route_t route{room_, reached, path.front(), path.back(), path, sorted(path)};
        bool reverse = as_unsigned(room_) > as_unsigned(reached);
        if (room_ == reached) {
            // With one room at both ends, the upper end comes first, and the left one on the same
            // row.
            const point_t first{path.front() % map_.width, path.front() / map_.width};
            const point_t last{path.back() % map_.width, path.back() / map_.width};
            reverse = !(first.y < last.y || (first.y == last.y && first.x < last.x));
        }
        if (reverse) {
            route = {std::min(room_, reached, [](auto a, auto b) { return as_unsigned(a) < as_unsigned(b); }),
                     std::max(room_, reached, [](auto a, auto b) { return as_unsigned(a) < as_unsigned(b); }),
                     path.back(),
                     path.front(),
                     {path.rbegin(), path.rend()},
                     route.sortedPath};
        }
        found_.insert(std::move(route));
    }

    void record_dead_end(const std::vector<grid_no>& path) {
        found_.insert(route_t{room_, -1, path.front(), path.back(), path, sorted(path)});
    }

    /// Every simple way through the passages, as a depth-first walk that forgets its steps on the way back. False
    /// when the walk grew beyond its bound.
    bool walk(point_t start) {
        std::vector<grid_no> path;
        std::vector<std::pair<grid_no, grid_no>> step_list;
        // Directed steps are barred from repeating, not cells, so a way may cross a cell again but
        // cannot circle for ever.
        std::set<std::pair<grid_no, grid_no>> steps;
        std::vector<frame_t> stack;
        std::int64_t work = 0;
        const auto enter = [&](point_t at, point_t from, bool has_from) {
            path.push_back(number(at));
            stack.push_back({at, from, has_from, 0, false, path.size(), step_list.size()});
        };
        enter(start, {}, false);
        while (!stack.empty()) {
            // Each turn tries one side or leaves one cell, so a cell costs five turns per visit.
            if (++work > route_map_t::most_trace_steps) {
                return false;
            }
            frame_t& frame = stack.back();
            if (frame.next_side == 4) {
                if (!frame.went_on) {
                    record_dead_end(path);
                }
                // Frees the steps taken out of this cell. The step that led into it was listed
                // before entry and stays barred until the previous cell is left.
                while (step_list.size() > frame.steps_length) {
                    steps.erase(step_list.back());
                    step_list.pop_back();
                }
                path.resize(frame.path_length - 1);
                stack.pop_back();
                continue;
            }
            const point_t n = frame.at + walk_steps[frame.next_side++];
            if (frame.has_from && n == frame.from) {
                continue;
            }
            const floor_cell_t& cell = map_.cell(n.x, n.y);
            if (cell.is_wall()) {
                continue;
            }
            // Set before the test for used steps, so a way that stops because it closed a loop is
            // not recorded as a blind end.
            frame.went_on = true;
            if (cell.is_room()) {
                // A room beside the exit itself is passed over, so stepping back into the room
                // being left makes no route.
                if (frame.at != start) {
                    record(path, cell.room - 1);
                }
                continue;
            }
            const std::pair step{number(frame.at), number(n)};
            if (steps.insert(step).second) {
                step_list.push_back(step);
                const point_t at = frame.at;
                // This may reallocate the stack, so frame must not be used afterwards.
                enter(n, at, true);
            }
        }
        return true;
    }

    /// For passages with too many loops to walk: the shortest way from the exit to each room and blind end, and to
    /// each cell where the search went no further, so that every passage cell it reached lies on a way from the exit.
    void shortest(point_t start) {
        // Also serves as the visited set: a cell is queued only when first entered here, and
        // breadth-first order makes that first way a shortest one.
        std::map<grid_no, grid_no> parent{{number(start), -1}};
        std::deque<point_t> queue{start};
        const auto path_to = [&](grid_no cell) {
            std::vector<grid_no> path;
            for (grid_no at = cell; at != -1; at = parent[at]) {
                path.push_back(at);
            }
            std::ranges::reverse(path);
            return path;
        };
        while (!queue.empty()) {
            const point_t at = queue.front();
            queue.pop_front();
            bool went_on = false;
            bool reached_room = false;
            for (const point_t step : walk_steps) {
                const point_t n = at + step;
                const floor_cell_t& cell = map_.cell(n.x, n.y);
                if (cell.is_wall() || (parent[number(at)] == number(n))) {
                    continue;
                }
                if (cell.is_room()) {
                    reached_room = true;
                    if (at != start) {
                        record(path_to(number(at)), cell.room - 1);
                    }
                } else if (parent.emplace(number(n), number(at)).second) {
                    queue.push_back(n);
                    went_on = true;
                }
            }
            // Unlike in walk, went_on here means that a new cell was reached, so a cell whose
            // neighbours were all claimed by other ways is recorded too.
            if (!went_on && !reached_room) {
                record_dead_end(path_to(number(at)));
            }
        }
    }

    const ROGUE::CRogueMap& map_;
    std::int32_t room_;
    std::set<route_t, route_order_t>& found_;
};

} // namespace

// Keeps one edge per ordered pair of cells. A route of -1 marks a direct edge that belongs to no
// passage.
void route_map_t::add_route_edge(route_graph_t& graph, grid_no from, grid_no to, std::int32_t cost,
                                 std::int32_t route) {
    auto& edges = graph[from];
    const auto [at, inserted] = edges.try_emplace(to, route_edge_t{cost, route});
    if (inserted) {
        return;
    }
    // A direct edge replaces a passage edge even at a higher cost: cost 6 with route -1 displaces
    // cost 4 with route 7. On equal terms the earlier edge stays.
    if (cost < at->second.cost || (at->second.route >= 0 && route < 0)) {
        at->second = {cost, route};
    }
}

void route_map_t::build(const ROGUE::CRogueMap& map, const std::vector<std::vector<grid_no>>& exits) {
    map_ = &map;
    routes_.clear();
    graph_.clear();
    shortened_exits_ = 0;
    std::set<route_t, route_order_t> found;
    for (std::size_t room = 0; room < exits.size(); ++room) {
        tracer_t tracer(map, static_cast<std::int32_t>(room), found);
        for (const grid_no exit : exits[room]) {
            shortened_exits_ += tracer.trace(exit) ? 0 : 1;
        }
    }
    // Edges refer to routes by index into this list, so it must not be reordered without
    // rebuilding the graph.
    routes_.assign(found.begin(), found.end());
    for (std::size_t i = 0; i < routes_.size(); ++i) {
        const route_t& route = routes_[i];
        // Blind ends lead nowhere and get no edge, but stay in the list so that connect_cell can
        // place a cell inside them.
        if (route.roomA == -1 || route.roomB == -1) {
            continue;
        }
        const auto cost = static_cast<std::int32_t>(route.path.size());
        add_route_edge(graph_, route.cellA, route.cellB, cost, static_cast<std::int32_t>(i));
        add_route_edge(graph_, route.cellB, route.cellA, cost, static_cast<std::int32_t>(i));
    }
    // Runs after the passages, so that a direct edge takes over where a passage joins two exits of
    // the same room.
    for (const std::vector<grid_no>& room_exits : exits) {
        for (const grid_no u : room_exits) {
            for (const grid_no v : room_exits) {
                if (u == v) {
                    continue;
                }
                const std::int32_t cost =
                    std::abs(u % map.width - v % map.width) + std::abs(u / map.width - v / map.width);
                add_route_edge(graph_, u, v, cost, -1);
                add_route_edge(graph_, v, u, cost, -1);
            }
        }
    }
}

// Counts rooms from 0 while cells count from 1; -1 stands for no map, a cell off the grid or a
// cell in no room.
std::int32_t route_map_t::room_index(grid_no cell) const {
    if (!map_ || cell < 0 || cell >= map_->width * map_->height) {
        return -1;
    }
    const std::int32_t room = map_->cells[static_cast<std::size_t>(cell)].room - 1;
    return as_unsigned(room) < static_cast<std::uint32_t>(map_->cells.size()) ? room : -1;
}

void route_map_t::connect_cell(route_graph_t& graph, grid_no cell) const {
    // A cell that is already a node, such as a room exit with edges, needs no joins.
    if (graph.contains(cell)) {
        return;
    }
    const std::int32_t room = room_index(cell);
    const auto join = [&](grid_no end) {
        const std::int32_t cost = manhattan(*map_, cell, end);
        add_route_edge(graph, cell, end, cost, -1);
        add_route_edge(graph, end, cell, cost, -1);
    };
    for (const route_t& route : routes_) {
        // A passage cell is joined to both ends of each route through it, a room cell only to its
        // own room's ends of routes that lead to another room.
        if (room == -1) {
            if (holds(route.sortedPath, cell)) {
                join(route.cellA);
                join(route.cellB);
            }
        } else if (route.roomB != -1 && route.roomA != route.roomB) {
            if (room == route.roomA) {
                join(route.cellA);
            }
            if (room == route.roomB) {
                join(route.cellB);
            }
        }
    }
}

// Gives the waypoints from start to goal, both included, not each cell between them; the list is
// empty when there is no way.
std::vector<grid_no> route_map_t::route(grid_no start, grid_no goal, const std::vector<grid_no>& avoid) const {
    if (!map_) {
        return {};
    }
    const std::int32_t start_room = room_index(start);
    // Within one room the answer is direct, and avoid is not consulted.
    if (start_room != -1 && start_room == room_index(goal)) {
        return {start, goal};
    }
    route_graph_t graph = graph_;
    for (const grid_no cell : avoid) {
        for (auto node = graph.begin(); node != graph.end();) {
            // Drops the passages through an avoided cell. Direct edges have route -1 and remain,
            // as do the joins of start and goal, which are added afterwards.
            std::erase_if(node->second, [&](const auto& edge) {
                return edge.second.route >= 0 &&
                       holds(routes_[static_cast<std::size_t>(edge.second.route)].sortedPath, cell);
            });
            node = node->second.empty() ? graph.erase(node) : std::next(node);
        }
    }
    connect_cell(graph, start);
    connect_cell(graph, goal);

    // next points one node nearer to the goal. Edges are added in both directions at equal cost,
    // so searching from the goal leaves a chain that reads forwards from start.
    struct search_t {
        grid_no next = -1;
        std::int32_t cost = unreached;
    };
    std::map<grid_no, search_t, cell_order_t> state;
    for (const auto& node : graph) {
        state[node.first];
    }
    state[goal];
    state[start];
    state[goal].cost = 0;

    // Depth first, as a stack of nodes each with the edge it reached.
    using edge_iterator = std::map<grid_no, route_edge_t, cell_order_t>::const_iterator;
    struct frame_t {
        grid_no node;
        edge_iterator edge;
        edge_iterator end;
    };
    const auto frame_of = [&](grid_no node) {
        const auto found = graph.find(node);
        // Gives a node without edges a valid empty range to iterate.
        static const std::map<grid_no, route_edge_t, cell_order_t> none;
        const auto& edges = found != graph.end() ? found->second : none;
        return frame_t{node, edges.begin(), edges.end()};
    };
    std::vector<frame_t> stack{frame_of(goal)};
    while (!stack.empty()) {
        frame_t& frame = stack.back();
        if (frame.edge == frame.end) {
            stack.pop_back();
            continue;
        }
        // The edge is advanced before the push below, which may move the stack and leave frame
        // dangling.
        const auto [v, edge] = *frame.edge++;
        const std::int32_t cost = state[frame.node].cost + edge.cost;
        // A node is walked again whenever a cheaper way to it turns up: first reached at 9 and
        // later at 5, it is pushed a second time to pass the saving on. Edge costs are at least 1,
        // so this ends.
        if (cost < state[v].cost) {
            state[v] = {frame.node, cost};
            stack.push_back(frame_of(v));
        }
    }

    std::vector<grid_no> waypoints;
    // The size bound stops the loop should the chain ever fail to end.
    for (grid_no at = start; at != -1 && waypoints.size() <= state.size(); at = state[at].next) {
        waypoints.push_back(at);
    }
    // An unreached start has no next node, so the chain holds start alone and does not end at the
    // goal. If start is the goal, that single cell is the answer.
    if (waypoints.empty() || waypoints.back() != goal) {
        return {};
    }
    return waypoints;
}

} // namespace velmora::stratum
