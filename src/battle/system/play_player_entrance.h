#pragma once

#include "battle/system/player_setup.h"

namespace velmora::battle {

/// The player's actor-creation command: the actor with its status, then the stage's player actor, the pursuer that
/// changes with the player, the cockpit's figures and the floor's markers. The command joins the stage's first
/// container, as the floor's newcomers do during the set-up. An entrance holds the stage until the new player has
/// faded in and lets every other player fade out; otherwise the replaced player's actor goes at once.
[[nodiscard]] Interface::node_ptr present_player_actor(system_t& system, unit::player_unit_t& player,
                                                       player_entrance_t mode,
                                                       const unit::player_unit_t* replaced = nullptr);

/// The last greeting of the run: whose it was and when (seconds of the program's clock).
struct greeting_record_t {
    gameid::RACE_ID kind = 0;
    double at = 0;
};

/// The one greeting record of the run.
[[nodiscard]] greeting_record_t& greeting_record();

/// Whether a greeting of the kind is due at `now`: more than 5 s after the last one of the same kind, or 3 s after one
/// of another kind. A due greeting is recorded, whether or not it is then heard.
bool take_greeting(greeting_record_t& record, gameid::RACE_ID kind, double now);

/// Has the player set-up show the new player on the stage.
void connect_player_entrance();

} // namespace velmora::battle
