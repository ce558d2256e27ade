#pragma once

#include "interface/actor/auras.h"

#include <memory>

namespace velmora::Interface {

/// Starts the burst of a pulse aura with the effect classes' spawners, while the engine's stage flag is the burst's
/// spawn flag, and puts the flag back afterwards.
void burst_aura(const aura_burst_t& burst);

/// The effect of a resident aura, by number: only a number whose main object comes back can be held, so any other
/// number starts nothing and holds nothing. The handle knows when the engine has ended the effect. With `stage`
/// clear the effect keeps running while the stage stands still.
[[nodiscard]] std::unique_ptr<running_effect_i> start_aura_effect(std::int32_t number, math::vec3_t position,
                                                                  float size, bool stage);

/// Connects the auras to the effect classes and the factory.
void connect_aura_effects();

} // namespace velmora::Interface
