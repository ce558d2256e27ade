#pragma once

#include "battle/act/suborder.h"
#include "data/game_id.h"
#include "interface/interface.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::battle::act {

/// Several actors that burst out of one point and land on cells of their own, each on an arc of its own.
struct scatter_t {
    struct entry_t {
        gameid::UNIT_ID unit = 0;
        /// 1 starts at the contact, anything else at the throw.
        std::int32_t start_kind = 0;
        /// 1 flies higher and longer.
        std::int32_t high = 0;
        /// The entry waits while this lives.
        std::weak_ptr<const void> watched;
        /// Let go when the wait is over.
        std::shared_ptr<const void> hold;
        /// INT_MIN for a coordinate means no landing cell: the actor falls where it is.
        math::point_t landing;
        /// 1 and 2 land with a crash; all but 0 and 2 are removed on landing.
        std::int32_t mode = 0;
        std::shared_ptr<const std::u16string> text;
    };

    std::vector<entry_t> entries;
    /// Where every entry bursts out of, in cell units.
    Interface::cell_point_t origin;
};

/// Plays every entry of the scatter on the stage track. The arcs are drawn from an engine of the scatter's own,
/// seeded on first use.
void play_scatter(Interface::interface_t& facade, timeline_t& stage, const timing_t& timing, const scatter_t& scatter,
                  std::uint64_t log_serial);

} // namespace velmora::battle::act
