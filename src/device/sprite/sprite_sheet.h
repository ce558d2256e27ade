#pragma once

#include "device/d3d/texture.h"
#include "device/sprite/pattern.h"
#include "device/sprite/sprite_file.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DSSound;

/// The numbers by which sheets and sprites say how they are blended. Any other is plain alpha blending.
namespace sprite_blend {
inline constexpr std::uint32_t additive = 2;
inline constexpr std::uint32_t multiply = 3;
inline constexpr std::uint32_t inverse_multiply = 4;
/// For a sprite: each piece takes its texture's mode. As a pass: every piece.
inline constexpr std::uint32_t by_texture = 5;
} // namespace sprite_blend

/// A rectangle of a texture, and where it lies from the sprite's position.
struct SpritePiece {
    std::uint16_t cell = 0;
    texture_ptr texture;
    std::uint32_t blend_mode = 0;
    math::rect_t source;
    math::point_t offset;
    math::vec3_t rotation{};
    math::vec3_t scale{1, 1, 1};
};

/// A loaded .spr file with its textures and sounds, shared by all sprites of its name. It never changes.
class SpriteSheet {
public:
    static constexpr std::size_t max_sounds = 64;

    /// The living sheet of this name, in any case of its letters, or a new one from the sprite folder.
    [[nodiscard]] static std::shared_ptr<const SpriteSheet> Acquire(std::u16string_view name, int mip_levels);
    /// Always a new sheet. Null for a missing or damaged file, and when a texture cannot be loaded.
    [[nodiscard]] static std::shared_ptr<const SpriteSheet> Load(std::u16string_view path, int mip_levels,
                                                                 std::u16string_view name);

    [[nodiscard]] const std::u16string& name() const { return name_; }
    [[nodiscard]] sprite_family_t family() const { return family_; }
    /// The pieces that make up a cell, in the order in which they are drawn.
    [[nodiscard]] std::span<const SpritePiece> cell(std::int32_t number) const;
    [[nodiscard]] std::span<const SpritePattern> patterns() const { return patterns_; }
    /// The first pattern of this name in any case, or -1.
    [[nodiscard]] std::int32_t find_pattern(std::string_view name) const;
    /// Empty for a list that the sheet lacks.
    [[nodiscard]] std::span<const math::point_t> point_list(std::int32_t index) const;
    [[nodiscard]] std::span<const std::shared_ptr<DSSound>> sounds() const { return sounds_; }

private:
    bool load_pieces(const sprite_file_t& file, std::u16string_view folder, int mip_levels);
    bool compile_patterns(const sprite_file_t& file);
    std::optional<std::uint16_t> load_sound(std::string_view name);

    std::u16string name_;
    sprite_family_t family_ = sprite_family_t::spa;
    std::vector<std::vector<math::point_t>> point_lists_;
    /// Sorted by cell.
    std::vector<SpritePiece> pieces_;
    std::vector<SpritePattern> patterns_;
    std::map<std::string, std::int32_t> pattern_indexes_;
    std::vector<std::shared_ptr<DSSound>> sounds_;
};

[[nodiscard]] std::u16string MakeSpriteSheetKey(std::u16string_view name);

/// For shut-down: no later sprite shares a sheet that is alive now.
void forget_sprite_sheets();
