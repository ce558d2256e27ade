#pragma once

#include "data/game_id.h"
#include "effect/engine/factory.h"
#include "interface/command.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

/// Singly effects: an effect played once on each target of an action, placed and sized by its singly record.
namespace velmora::Interface {

/// One place of a singly effect, in world units.
struct singly_entry_t {
    float x = 0;
    float y = 0;
    float z = 0;
    float scale = 1;
    friend constexpr bool operator==(const singly_entry_t&, const singly_entry_t&) = default;
};

/// A source or target of a singly effect: its cell, then two more words that only tell positions apart.
struct singly_position_t {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t w = 0;
    friend constexpr bool operator==(const singly_position_t&, const singly_position_t&) = default;
};

struct singly_target_t {
    singly_position_t position;
    /// What the size query is asked about.
    std::int32_t key = 0;
};

/// {size, height} of the figure of a target's key; nothing when it cannot tell.
using singly_size_query_t = std::function<std::optional<std::pair<float, float>>(std::int32_t key)>;

/// The figure of a target the size query cannot tell.
inline constexpr float default_singly_size = 2.5f;
inline constexpr float default_singly_height = 7.5f;

/// The singly record's placement of its effect over the targets.
struct singly_placement_t {
    std::int32_t effect_number = 0;
    /// 1, 2 or 3, by the record's flags: the first, second or third way the stage carries the entries.
    std::int32_t kind = 3;
    /// Whether the entries carry a scale for the effect.
    bool with_scale = false;
    std::vector<singly_entry_t> entries;
};

/// Nothing without targets or without a record for the id. Aimed entries draw from the stage's own random engine.
[[nodiscard]] std::optional<singly_placement_t> place_singly(std::int32_t singly_id, const singly_position_t& source,
                                                             const std::vector<singly_target_t>& targets,
                                                             const singly_size_query_t& size);

/// The effects that the stage started by number and must free: a held number's object runs in the effect table until
/// it ends, and only then is deleted.
class stage_effects_t {
public:
    /// Lets the effect run; an empty handle is dropped.
    void keep(held_effect_t effect);
    /// Frees the effects that have ended.
    void prune();
    [[nodiscard]] std::size_t size() const { return effects_.size(); }

private:
    std::vector<held_effect_t> effects_;
};

/// What the singly effects ask of the HUD: the battle gives the flash over its screen. Without it the screen flash
/// number shows nothing.
struct singly_hooks_t {
    std::function<void(double speed, double seconds)> screen_flash;
};
[[nodiscard]] singly_hooks_t& singly_hooks();

/// Starts the effect number at each entry, as a stage effect: scaled when the entries carry a scale. The screen flash
/// number flashes once an entry, and the item flight and thrown weapon numbers start nothing here.
void spawn_singly(std::int32_t number, const std::vector<singly_entry_t>& entries, bool with_scale,
                  stage_effects_t& kept);

} // namespace velmora::Interface
