#pragma once

#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "platform/graphics/vertex_format.h"
#include "process/top_level_draw.h"

#include <cstdint>

namespace velmora::camp {

class system_t;

/// A colour over the whole screen, above every scene and menu, that fades out: the flash of a refinement or a
/// distribution. The scene owns it until it is over; make it with pre_shared::make and let go.
class solid_flash_t final : public advancer::node_t,
                            public suicider::node_t,
                            public top_level_draw_t,
                            public pre_shared::enable_pre_shared_from_this<solid_flash_t> {
public:
    explicit solid_flash_t(system_t& scene);

    void advance(const inputter::state_t& state) override;
    void draw() override;

    /// Its colour now: the alpha falls from the full colour's to 0 over the duration.
    [[nodiscard]] gfx::color_t current_colour() const;

private:
    gfx::color_t colour_ = 0xFFFFFFFF;
    double duration_ = 0.5;
    double elapsed_ = 0;
};

} // namespace velmora::camp
