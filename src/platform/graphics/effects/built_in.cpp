#include "platform/graphics/effect_definition.h"

namespace gfx {

effect_definition_t transition_effect();

std::span<const effect_definition_t> built_in_effects() {
    // One entry for each file of this folder.
    static const std::vector<effect_definition_t> effects{transition_effect()};
    return effects;
}

} // namespace gfx
