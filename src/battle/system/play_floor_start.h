#pragma once

#include <cstdint>
#include <memory>

namespace velmora::battle {

class system_t;

/// The floor as the player meets it: the camera on the player's cell, then following the player's actor once the
/// stage has made it.
void present_floor_start(system_t& system);

/// The floor's title plate: the floor's name in the caption band while the completion cell lives.
void show_floor_title(system_t& system, std::int32_t floor_serial, const std::shared_ptr<int>& done);

/// Has the battle's start show the floor, its title and the camera on the player. Once at start-up.
void connect_floor_start();

} // namespace velmora::battle
