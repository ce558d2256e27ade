#pragma once

#include "data/tables/presentation.h"
#include "puppet/implement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

/// The bodies of the stage's actors: which puppet shows a presentation record, and bodies parked ahead of their actors
/// so that their files are loaded before they are needed.
namespace velmora::Interface {

using body_ptr = std::shared_ptr<puppet::puppet_t>;
using alpha_token_t = std::shared_ptr<double>;

struct made_body_t {
    body_ptr body;
    /// The body's opacity factor, while it is not 1.
    alpha_token_t alpha;
};

/// A body for the record: an effect puppet ('E'), a model ('M') or a sprite (anything else). `active` is false for a
/// parked body, which stays out of the scene's steps and passes.
[[nodiscard]] made_body_t make_body(puppet::layer_t& layer, const actorinf_t& record, std::uint8_t listed, float scale,
                                    float alpha, std::uint8_t option, bool active);

/// The upper-case path of a model record: its folder ("OBJ" when parameter a is below 0, else "ENEMY") and its name.
/// ".." climbs out of the folder but never out of the game folder: steps above it are dropped.
[[nodiscard]] std::u16string model_path(const actorinf_t& record);

/// The faces that stand in for a face a model lacks: 2 by 0, 4 by 3.
[[nodiscard]] const std::shared_ptr<const puppet::face_fallbacks_t>& face_fallbacks();

/// An invisible body for the record, far below the floor; nothing when there is no record of that id.
[[nodiscard]] std::optional<made_body_t> make_parked_body(puppet::layer_t& layer, std::int32_t record_id);

/// What the stage's lights let a model body change while it draws. Models are drawn with one light switched off and
/// the ambient colour replaced while the HUD asks for it.
struct light_override_t {
    std::int32_t light = 0;
    std::uint32_t ambient = 0;
};

struct stage_lights_t {
    /// The HUD's override; nothing while it is not active.
    std::function<std::optional<light_override_t>()> light_override;
    /// Whether the light is on; nothing when that cannot be read.
    std::function<std::optional<bool>(std::int32_t light)> light_enabled;
    std::function<void(std::int32_t light, bool on)> enable_light;
    std::function<std::optional<std::uint32_t>()> ambient;
    std::function<void(std::uint32_t colour)> set_ambient;
};

/// The stage's lights, as the stage connects them. Until then a model draws with the lights as they are.
[[nodiscard]] stage_lights_t& stage_lights();

/// What a model body changed while it drew, to put back after.
struct light_state_t {
    std::int32_t saved_light = -1;
    bool light_was_on = false;
    std::uint32_t saved_ambient = 0;
    bool ambient_replaced = false;
};

/// The render callback of a model body: before its drawing, and after. Always lets the body draw.
bool override_lights(light_state_t& state, bool before);

} // namespace velmora::Interface
