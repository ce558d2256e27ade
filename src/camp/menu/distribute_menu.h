#pragma once

#include "camp/menu/menu_node.h"
#include "camp/show/balloon_table.h"
#include "core/node/inputter.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace menu2 {
class CMenu2;
}

/// The grid in which the player moves youkon from the pool into a companion's three allotments, five at a time. The
/// changes wait until the player confirms them, which costs money for every point raised.
namespace velmora::camp {

class distribute_menu_t final : public menu_node_t, public inputter::node_t {
public:
    static constexpr std::int32_t step = 5;
    static constexpr std::int32_t columns = 9;
    static constexpr std::int32_t allotments = 3;
    static constexpr std::int32_t confirm_row = 3;
    static constexpr std::int32_t back_row = 4;
    static constexpr std::int32_t input_order = static_cast<std::int32_t>(0x80000006);

    /// What a cell does.
    enum kind_t : std::int32_t { plain = 0, lower = 1, raise = 2, confirm = 3, back = 4 };
    /// Why a cell cannot be chosen: the notice is general text 157 + reason.
    enum reason_t : std::int32_t {
        open = -1,
        pool_short = 1,
        total_reached = 2,
        nothing_to_lower = 3,
        nothing_allotted = 4,
        nothing_pending = 5,
    };

    /// A cell's value.
    struct datum_t {
        std::int32_t kind = plain;
        std::int32_t row = -1;
        std::int32_t value = open;
    };
    /// A decided cell, waiting for the next input pass.
    struct event_t {
        std::int32_t kind = plain;
        std::int32_t row = -1;
        std::int32_t value = open;
        bool by_mouse = false;
    };

    distribute_menu_t(system_t& scene, const chain_t& parent_chain, menu_point_t anchor, std::int32_t unit_id);

    void attach(bool first) override;
    void build() override;
    /// Decisions come through the grid's own callback as events.
    void decide(menu2::CMenu2Item* /*cell*/, const any::CAny* /*payload*/, inputter::state_t& /*state*/,
                bool /*by_mouse*/) override {}
    [[nodiscard]] menu2::Input_ID remap_input(menu2::Input_ID id, bool repeat, bool second) override;
    using menu_node_t::input;
    /// The queued events, once a frame.
    void input(inputter::state_t& state) override;
    /// What the grid previews goes with it.
    void on_suicide(bool with_core) override;

    /// Recolours the cells and writes the totals after a change.
    void refresh();
    /// Queues what deciding a cell does, as the grid's decide would.
    void decide_cell(std::int32_t column, std::int32_t row, bool by_mouse);

    [[nodiscard]] std::int32_t unit_id() const { return unit_id_; }
    /// The change waiting for allotment row 0 to 2.
    [[nodiscard]] std::int32_t pending(std::int32_t row) const { return pending_[static_cast<std::size_t>(row)]; }
    [[nodiscard]] std::int32_t pending_total() const;
    /// What confirming costs: the points raised, each at the price of a point.
    [[nodiscard]] std::int32_t cost() const;
    /// Whether the raise or the lower cells of a row can be chosen, and else why not.
    [[nodiscard]] std::int32_t raise_state() const;
    [[nodiscard]] std::int32_t lower_state(std::int32_t row) const;
    /// The value a cell carries now; open for one that can be chosen. Null without a cell there.
    [[nodiscard]] const datum_t* datum_at(std::int32_t column, std::int32_t row) const;
    [[nodiscard]] std::deque<event_t>& events() { return events_; }
    /// The table of trait levels beside the grid while the cursor previews a change, else null.
    [[nodiscard]] balloon_ptr trait_table() const { return trait_table_.lock(); }

protected:
    void restore(widget_t& /*widget*/, const store_t& /*store*/) override {}

private:
    void fill(widget_t& widget);
    void wire(widget_t& widget);
    void place_cursor();
    void adjust(std::int32_t row, std::int32_t delta);
    bool adjust_repeatedly(std::int32_t row, std::int32_t delta);
    void ask_confirm();
    void distribute();
    void cell_previews(std::int32_t column, std::int32_t row, tokens_t& tokens);
    [[nodiscard]] menu2::CMenu2* grid() const;

    std::deque<event_t> events_;
    std::array<std::int32_t, allotments> pending_{};
    tokens_t previews_;
    tokens_t cursor_previews_;
    std::weak_ptr<text_layout> trait_table_;
    bool place_cursor_ = false;
    std::int32_t unit_id_;
    menu_point_t anchor_;
};

/// Opens the distribute menu for a companion beside the given place; false when it did not open.
bool open_distribute_menu(menu_node_t& parent, inputter::state_t& state, menu_point_t anchor, std::int32_t unit_id);

} // namespace velmora::camp
