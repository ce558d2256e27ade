#pragma once

#include "battle/act/action.h"
#include "battle/act/perform_facade.h"
#include "battle/act/records.h"
#include "interface/stage_timeline.h"

namespace velmora::battle::act {

/// A performance that plays on its own stage tracks from frame 0, on a facade of the test's choice. The action sets
/// the player of the records when it first plays; suborders run here without one, so it is set at once.
template <class Facade>
struct playing_on_t {
    Facade facade;
    action_t performance{user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0};
    Interface::node_ptr origin = facade.front_driver()->push(facade.logged({}));
    Interface::stage_timeline_t tracks{facade, origin, origin};

    playing_on_t() {
        performance.tracks = &tracks;
        recorded_player() = play_recorded;
    }
};

using playing_t = playing_on_t<test::perform_facade_t>;

} // namespace velmora::battle::act
