#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::info {
struct skillinf_t;
}

namespace velmora::battle {

/// An item or skill use chosen in a menu, as the floor run carries it out.
struct player_action_t {
    std::int32_t id = 0;
    const info::skillinf_t* info = nullptr;
    bool has_target = false;
    /// The player kind that a class-0x14 action switches to; 0 none yet.
    std::int32_t switch_value = 0;
    /// Told of a change of the active player.
    std::function<void(bool changed)> on_switch_first;
    std::function<void(bool changed)> on_switch_second;
    /// What the npc layer keeps of the use.
    std::shared_ptr<void> detail;
};

} // namespace velmora::battle
