#pragma once

#include "platform/math/vector.h"

/// What the battle rules may ask about how a unit stands on the stage: where it is drawn, how wide and tall it looks,
/// how high its body reaches. Both a living actor and what is left of a gone one answer, so the rules never wait for
/// the stage and run the same without one.
namespace velmora::Interface {

struct actorinf_t;

class action_informer_t {
public:
    /// The presentation record in use; null when the unit has none.
    [[nodiscard]] virtual const actorinf_t* record() const = 0;
    /// The floor position raised by the size offset. The pointers live as long as the actor or what is left of it.
    [[nodiscard]] virtual const math::vec3_t* draw_position() const = 0;
    /// The same point as draw_position.
    [[nodiscard]] virtual const math::vec3_t* body_position() const = 0;
    [[nodiscard]] virtual const math::vec3_t* position() const = 0;
    /// The body's x and y scale. An actor's pointer goes stale when a transform replaces its body.
    [[nodiscard]] virtual const float* body_scale() const = 0;
    [[nodiscard]] virtual float width() const = 0;
    [[nodiscard]] virtual float height() const = 0;
    [[nodiscard]] virtual float unit_scale() const = 0;
    [[nodiscard]] virtual float elevation() const = 0;

protected:
    ~action_informer_t() = default;
};

} // namespace velmora::Interface
