#pragma once

#include "device/sprite/sprite_file.h"
#include "platform/math/vector.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One entry of a frame list.
struct pattern_item_t {
    /// Only a cell takes time.
    enum class kind_t : std::uint8_t { cell, event, sound };

    kind_t kind = kind_t::cell;
    /// The cell's number, the event's letter (a is 0) or the sound's slot in the sheet.
    std::uint16_t value = 0;

    friend bool operator==(const pattern_item_t&, const pattern_item_t&) = default;
};

/// What a sprite takes up in one go: a new wait, a frame list and a move spread over that list. Any may be absent.
struct pattern_group_t {
    /// Milliseconds a cell, from here on.
    std::optional<std::uint16_t> wait{};
    std::optional<std::vector<pattern_item_t>> list{};
    /// The cells of the list.
    std::uint32_t steps = 0;
    std::optional<math::vec3_t> move{};

    friend bool operator==(const pattern_group_t&, const pattern_group_t&) = default;
};

/// A named animation of a sheet, compiled from its script.
struct SpritePattern {
    static constexpr std::uint16_t default_wait = 20;

    std::string name;
    std::vector<pattern_group_t> groups;
    /// In milliseconds.
    std::uint32_t duration = 0;
    std::uint32_t step_count = 0;
};

/// Compiles the scripts of one sheet, which share a limit on their size.
class pattern_compiler_t {
public:
    /// Loads a sound by its name and tells its slot; nothing leaves the sound out.
    using sound_loader_t = std::function<std::optional<std::uint16_t>(std::string_view name)>;

    pattern_compiler_t(sprite_family_t family, sound_loader_t load_sound);

    /// A character that is no command leaves the pattern without groups. Nothing when the script breaks a limit of
    /// the format, which spoils the whole sheet.
    [[nodiscard]] std::optional<SpritePattern> compile(std::string_view name, std::string_view script);

private:
    sprite_family_t family_;
    sound_loader_t load_sound_;
    std::size_t words_used_ = 0;
};
