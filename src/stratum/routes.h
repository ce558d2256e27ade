#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace ROGUE {
class CRogueMap;
}

/// Ways between the rooms of a floor, as a small graph of passage ends: the units' planning asks which exits lead from
/// one cell to another without searching the grid cell by cell.
namespace velmora::stratum {

/// A cell number: x + y * width, or -1.
using grid_no = std::int32_t;

/// One traced passage.
struct route_t {
    std::int32_t roomA = -1; ///< Room index at the first end.
    std::int32_t roomB = -1; ///< At the other end; -1 for a dead end.
    grid_no cellA = -1;
    grid_no cellB = -1;
    std::vector<grid_no> path;       ///< From cellA to cellB, passage cells only.
    std::vector<grid_no> sortedPath; ///< The same, ascending as unsigned numbers.

    friend bool operator==(const route_t&, const route_t&) = default;
};

struct route_edge_t {
    std::int32_t cost = 0;
    std::int32_t route = -1; ///< The index of the route whose passage it follows; -1 for a straight edge.

    friend bool operator==(const route_edge_t&, const route_edge_t&) = default;
};

/// Cell numbers ordered as unsigned numbers, so that -1 comes last.
struct cell_order_t {
    bool operator()(grid_no a, grid_no b) const {
        return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
    }
};

using route_graph_t = std::map<grid_no, std::map<grid_no, route_edge_t, cell_order_t>, cell_order_t>;

class route_map_t {
public:
    /// Traces every passage that leaves a room. `exits` holds the exit cells of each room index.
    void build(const ROGUE::CRogueMap& map, const std::vector<std::vector<grid_no>>& exits);

    /// The waypoints from start to goal, avoiding the passages that hold any of the cells to avoid; empty when there
    /// is no way.
    [[nodiscard]] std::vector<grid_no> route(grid_no start, grid_no goal, const std::vector<grid_no>& avoid) const;

    /// Ordered by roomB and then roomA, as unsigned numbers.
    [[nodiscard]] const std::vector<route_t>& routes() const { return routes_; }
    [[nodiscard]] const route_graph_t& graph() const { return graph_; }
    /// How many exits had passages of too many loops to walk, and were traced by shortest ways instead.
    [[nodiscard]] std::int32_t shortened_exits() const { return shortened_exits_; }

    /// Keeps the cheaper edge, and a straight edge over a passage of the same cost.
    static void add_route_edge(route_graph_t& graph, grid_no from, grid_no to, std::int32_t cost, std::int32_t route);

    /// The passage steps one exit may take before its tracing falls back to shortest ways.
    static constexpr std::int64_t most_trace_steps = 200000;

private:
    [[nodiscard]] std::int32_t room_index(grid_no cell) const;
    void connect_cell(route_graph_t& graph, grid_no cell) const;

    const ROGUE::CRogueMap* map_ = nullptr;
    std::vector<route_t> routes_;
    route_graph_t graph_;
    std::int32_t shortened_exits_ = 0;
};

} // namespace velmora::stratum
