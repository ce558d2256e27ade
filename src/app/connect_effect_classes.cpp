#include "app/connect_effect_classes.h"

#include "effect/classes/arrow.h"
#include "effect/classes/spark_balls.h"

namespace app {

void connect_effect_classes() {
    // An arrow that bursts as it hits: a yellow ball of sparks without streaks, with lightning runs and rings.
    efEffect::ArrowImpactHooks().sparkBall = [](const math::vec3_t& point, float size) {
        efEffect::SpawnSparkBall(point, true, 3 * size, efEffect::no_streaks, efEffect::no_streaks, 3.0f, 6 * size,
                                 true, 4, 0);
    };
}

} // namespace app
