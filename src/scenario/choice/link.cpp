/*
 * Shows links as sprites or layers of the scene, found by name at each call, and finds the link
 * that a pointer or a direction means. A sprite answers hovering and choosing with its patterns, a
 * layer with the strength of its shake. Sprites chain one pattern to the next through on_end, so
 * the state changes clear or replace that callback. Both searches give each link a score and leave
 * the choice to best_link.
 */
#include "scenario/choice/link.h"

#include "scenario/entries/entry_list.h"
#include "scenario/state/waits.h"

#include <limits>
#include <memory>

namespace scenario {
namespace {

// The values index link_t::patterns, so their order is that of the list. A link may have fewer
// patterns; play then answers false for those it lacks.
enum pattern_t : std::size_t { normal_pattern, hovered_pattern, chosen_pattern, entering_pattern, leaving_pattern };

constexpr std::uint32_t once = sprite_flags::playing;
constexpr std::uint32_t looping = sprite_flags::playing | sprite_flags::loop;
constexpr math::vec2_t resting_shake{0.5F, 0.5F};
constexpr math::vec2_t hovered_shake{3, 3};
/// Just above 1, so that among links straight ahead the nearest wins.
constexpr float sideways_penalty = 1.01F;

bool play(CSprite& sprite, const link_t& link, pattern_t pattern, std::uint32_t flags) {
    return pattern < link.patterns.size() && sprite.SetPatternByName(link.patterns[pattern], flags);
}

// The passage plays once and hands over to the lasting pattern, which loops. A sprite without the
// passage goes straight to the lasting one.
void change_state(const link_t& link, pattern_t passage, pattern_t lasting, math::vec2_t shake) {
    if (CSprite* const sprite = FindSceneSprite(link.name)) {
        // Cleared before the new pattern starts, so that the end of an earlier passage cannot
        // switch the sprite to a state it has left.
        sprite->on_end = nullptr;
        if (play(*sprite, link, passage, once)) {
            // The index is in range: play succeeded for the passage, and both callers pass a
            // lasting pattern that stands before it in the list (1 before 3, 0 before 4).
            sprite->on_end = [next = link.patterns[lasting]](ISprite& ended, double seconds_over) {
                ended.on_end = nullptr;
                ended.SetPatternByName(next, looping, seconds_over);
                return false;
            };
        } else {
            play(*sprite, link, lasting, looping);
        }
    } else if (CLayer* const layer = FindSceneLayer(link.name)) {
        layer->shake = shake;
    }
}

math::vec2_t to_vector(math::point_t point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

std::optional<math::rectf_t> area_of(const link_t& link) {
    if (const CSprite* const sprite = FindSceneSprite(link.name)) {
        return math::rectf_t::from(sprite->GetBounds());
    }
    if (const CLayer* const layer = FindSceneLayer(link.name)) {
        const auto [width, height] = to_vector({layer->image_size().width, layer->image_size().height});
        return math::rectf_t{-width, -height, width, height}.moved(layer->pose().position);
    }
    return std::nullopt;
}

/// The first link with the lowest score. One without a score is out.
const link_t* best_link(std::span<const link_t> links, auto score_of) {
    const link_t* best = nullptr;
    float lowest = std::numeric_limits<float>::infinity();
    for (const link_t& link : links) {
        // The comparison is strict, so the earlier link wins a tie, and a score of infinity never
        // wins.
        if (const std::optional<float> score = score_of(link); score && *score < lowest) {
            best = &link;
            lowest = *score;
        }
    }
    return best;
}

// Squared lengths order links as the lengths themselves would, without a root.
float squared(math::vec2_t offset) {
    return math::dot(offset, offset);
}

} // namespace

std::optional<math::vec2_t> link_t::position() const {
    const scene_picture_t* const picture = FindScenePicture(name);
    return picture ? std::optional(picture->pose().position) : std::nullopt;
}

void link_t::show_normal() const {
    if (CSprite* const sprite = FindSceneSprite(name)) {
        play(*sprite, *this, normal_pattern, looping);
    }
}

void link_t::enter() const {
    change_state(*this, entering_pattern, hovered_pattern, hovered_shake);
}

void link_t::leave() const {
    change_state(*this, leaving_pattern, normal_pattern, resting_shake);
}

// A link that was not chosen keeps its sprite as it is, while a layer goes back to its resting
// shake either way.
void link_t::settle(bool chosen) const {
    if (CSprite* const sprite = FindSceneSprite(name)) {
        if (chosen && play(*sprite, *this, chosen_pattern, once)) {
            // The guard lives inside the callback, so it is let go when on_end is cleared: at the
            // pattern's end, or earlier through detach or a change of state. Without a chosen
            // pattern no guard is made.
            sprite->on_end = [hold = std::make_shared<PendingChoiceGuard>()](ISprite& ended, double /*seconds_over*/) {
                ended.on_end = nullptr;
                return true;
            };
        }
    } else if (CLayer* const layer = FindSceneLayer(name)) {
        layer->shake = resting_shake;
    }
}

// Also ends a handover still to come: a sprite in its entering pattern will not go on to the
// hovered one.
void link_t::detach() const {
    if (CSprite* const sprite = FindSceneSprite(name)) {
        sprite->on_end = nullptr;
    }
}

const link_t* link_under(std::span<const link_t> links, math::point_t point) {
    const math::vec2_t pointer = to_vector(point);
    return best_link(links, [pointer](const link_t& link) {
        const std::optional<math::rectf_t> area = area_of(link);
        // Where areas overlap, the link whose centre is nearest to the pointer wins.
        return area && area->contains(pointer) ? std::optional(squared(area->center() - pointer)) : std::nullopt;
    });
}

const link_t* link_towards(std::span<const link_t> links, const link_t* hovered, math::point_t pointer,
                           math::vec2_t direction) {
    const math::vec2_t from = (hovered ? hovered->position() : std::nullopt).value_or(to_vector(pointer));
    const link_t* const ahead = best_link(links, [&](const link_t& link) {
        // A link without a picture gets a zero offset, as the hovered link itself does, and so
        // fails the test for lying ahead.
        const math::vec2_t offset = link.position().value_or(from) - from;
        const float along = math::dot(offset, direction);
        // For a direction of length 1 this is 1.01 times the squared sideways distance plus 0.01
        // times the squared distance ahead. Going (1, 0), an offset of (100, 0) scores 100, (200,
        // 0) scores 400 and (50, 20) scores 429, so a far link in line beats a near one off to the
        // side.
        return along > 0 ? std::optional(sideways_penalty * squared(offset) - along * along) : std::nullopt;
    });
    // From a hovered link, null means that nothing lies that way. Only without one does the search
    // fall back to the link nearest to the pointer, in whatever direction.
    if (ahead || hovered) {
        return ahead;
    }
    return best_link(links, [from](const link_t& link) {
        const std::optional<math::vec2_t> position = link.position();
        return position ? std::optional(squared(*position - from)) : std::nullopt;
    });
}

} // namespace scenario
