#include "platform/graphics/effect_definition.h"

namespace gfx {

effect_definition_t normal_map_effect();
effect_definition_t shadow_map_effect();
effect_definition_t transition_effect();

std::span<const effect_definition_t> built_in_effects() {
    // One entry for each file of this folder.
    static const std::vector<effect_definition_t> effects{normal_map_effect(), shadow_map_effect(),
                                                          transition_effect()};
    return effects;
}

} // namespace gfx
