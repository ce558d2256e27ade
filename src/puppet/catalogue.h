#pragma once

#include "klib/kdl_value.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// btPuppet, the catalogue of character bodies: what each is made of and how its animations are timed.
/// docs/puppets.md gives the layout.
namespace velmora::puppet {

using face_id = std::int32_t;

/// The moments of an animation that the battle times an action by, in seconds from its start: when the motion gets
/// going, when it touches its target, when the blow lands, when the next action may start, and when it is still.
struct timing_t {
    double at_begin = 0;
    double at_contact = 0;
    double at_impact = 0;
    double at_end = 0;
    double at_tail = 0;

    /// What an animation of this length gets when the catalogue gives it no timing of its own.
    [[nodiscard]] static timing_t from_length(double seconds);
    /// Only a missing animation is timed so.
    [[nodiscard]] bool all_zero() const;

    friend constexpr bool operator==(const timing_t&, const timing_t&) = default;
};

/// One named animation of a body.
struct animation_t {
    /// Named moments, in seconds; a pose request hears of each that its animation passes.
    std::map<double, std::string> keys;
    timing_t timing;
    /// Whether the body has it. The entries that the layer makes for names a body lacks do not.
    bool real = false;

    /// The greatest time key, 0 without keys.
    [[nodiscard]] double length() const;
};

/// A point on a body: a frame of its model, or its position, moved by an offset in the body's own space. The stage
/// asks for some points by name, in any case; most have none.
struct locator_entry_t {
    std::string frame;
    math::vec3_t offset;
    std::string name;
};

/// A model shown on a body at one of its locators while the body carries it.
struct accessory_entry_t {
    std::u16string file;
    std::size_t locator = 0;
};

/// The pictures of one face: the material they go on, and the texture file in the model's folder.
struct face_entry_t {
    std::string material;
    std::u16string texture;
};

struct shadow_entry_t {
    /// Times the size that the stage asks for. A body without a shadow entry casts none.
    float size = 1;
    /// A picture of the image folder; without it the spot is a plain square.
    std::u16string texture = u"shadow";
};

/// Names compare without regard to case.
struct name_less_t {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const;
};

struct body_entry_t {
    /// 'M' model, 'S' sprite, 'E' effect.
    char kind = 'M';
    /// Of the model under the mesh folder, or of the sprite sheet under the sprite folder. The catalogue name if none.
    std::u16string file;
    float scale = 1;
    /// The body faces the other way as drawn: it is mirrored unless the stage flips it.
    bool flip = false;
    std::optional<shadow_entry_t> shadow;
    std::vector<locator_entry_t> locators;
    std::map<std::string, accessory_entry_t, name_less_t> accessories;
    std::map<face_id, face_entry_t> faces;
    std::map<std::string, animation_t, name_less_t> animations;
};

class catalogue_t {
public:
    /// Reads the document's root object. What is wrong is logged under the document's name and left out.
    [[nodiscard]] static catalogue_t read(const kdl_value_t& root);

    /// By catalogue name, in any case, with either kind of slash.
    [[nodiscard]] const body_entry_t* find(std::u16string_view name) const;
    [[nodiscard]] std::size_t size() const { return bodies_.size(); }

private:
    std::map<std::u16string, body_entry_t> bodies_;
};

/// The game's catalogue, loaded on first use.
[[nodiscard]] const catalogue_t& catalogue();
/// Makes the next use load it again.
void reset_catalogue();

/// The key under which the catalogue keeps a name.
[[nodiscard]] std::u16string catalogue_key(std::u16string_view name);

} // namespace velmora::puppet
