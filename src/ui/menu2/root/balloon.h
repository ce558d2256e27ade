#pragma once

#include "data/locale/font_sets.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class text_layout;

namespace menu2 {

using CBalloon = text_layout;

struct balloon_style_t {
    enum class placement_t { automatic, tail_on_top, tail_at_bottom };

    font_set_id_t face = font_set_id_t::interface_m;
    placement_t placement = placement_t::automatic;
    bool slash_breaks_line = true;
};

/// The one tool tip of the menus: asked for, shown after the player's delay, and taken away.
class balloon_holder_t {
public:
    balloon_holder_t();
    ~balloon_holder_t();

    /// Replaces what there is. The result is the request's id; 0 for no text, or when balloons are switched off.
    std::uint32_t request(std::u16string text, math::vec2_t anchor, balloon_style_t style);
    void release();
    /// Counts the delay down, and makes the balloon when it has run out.
    void advance(double seconds);
    void draw();

    /// Of the request that waits or whose balloon shows; else 0.
    [[nodiscard]] std::uint32_t id() const { return request_ || shown_ ? last_id_ : 0; }
    [[nodiscard]] const CBalloon* shown() const { return shown_.get(); }

private:
    struct request_t {
        std::u16string text;
        math::vec2_t anchor;
        balloon_style_t style;
        double delay;
    };

    [[nodiscard]] static std::unique_ptr<CBalloon> make(const request_t& request);

    std::optional<request_t> request_;
    std::unique_ptr<CBalloon> shown_;
    std::uint32_t last_id_ = 0;
};

} // namespace menu2
