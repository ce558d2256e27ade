#pragma once

#include "data/support/data_folder.h"
#include "data/tables/presentation.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "puppet/support/stage_fixture.h"

#include <cstdint>
#include <memory>

namespace test {

/// A stage on a floor of 12 by 10 cells with sprite actors, stepped by the real scene core in frames of 1/16 s.
class motion_stage_t : public puppet_stage_t {
protected:
    motion_stage_t();
    ~motion_stage_t() override;

    std::shared_ptr<velmora::Interface::actor_t> add(velmora::gameid::UNIT_ID unit, math::point_t cell,
                                                     std::int32_t record = 1);
    /// Frames of 1/16 s: exact in binary, and never on a boundary of the body's sub-steps of 1/60 s used here.
    void sixteenths(int n);
    /// Pushes into the stage's back container.
    velmora::Interface::node_ptr start(velmora::Interface::node_ptr command);

    static constexpr double sixteenth = 1.0 / 16;

    data_folder_t data;
    velmora::Interface::implement_t stage{layer()};
};

} // namespace test
