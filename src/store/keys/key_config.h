#pragma once

#include "store/keys/binding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora::data {

/// Action ids. The key file, the text table and scripts all use these numbers.
namespace key_action {
// The first group
inline constexpr std::int32_t skip = 1;
inline constexpr std::int32_t act = 2;
inline constexpr std::int32_t attack = 3;
inline constexpr std::int32_t attack_with_act = 4;
inline constexpr std::int32_t diagonal = 5;
/// In both groups.
inline constexpr std::int32_t modifier = 6;
// The second group
inline constexpr std::int32_t menu = 7;
inline constexpr std::int32_t mode_previous = 8;
inline constexpr std::int32_t mode_next = 9;
inline constexpr std::int32_t log_back = 10;
inline constexpr std::int32_t log_forward = 11;
inline constexpr std::int32_t first_skill = 12;
inline constexpr std::int32_t switch_player = 15;
/// Eight ids stand for the keys of the two direction sets.
inline constexpr std::int32_t first_direction = 50;
/// Ten, which count as part of the second group.
inline constexpr std::int32_t first_shortcut = 100;
inline constexpr std::int32_t shortcut_count = 10;
} // namespace key_action

/// The left-hand key of a pair; any other key as it is.
[[nodiscard]] std::uint8_t normalize_key(std::uint8_t key);

/// The player's key and pad bindings. A key may be bound once in each of two groups: see keycfg_binding_t.
/// Main thread only.
class KEYCFG {
public:
    using overlapable_t = keycfg_binding_t;
    using sources_t = data::sources_t;
    using direction_set_t = std::array<std::uint8_t, 4>;

    struct key_check_t {
        enum class status_t { no_key = -1, refused = 0, allowed = 1 };

        status_t status;
        /// The actions that would lose the key, in ascending order.
        std::vector<std::int32_t> ids{};
    };

    /// With nothing bound.
    KEYCFG() = default;
    [[nodiscard]] static KEYCFG make_default();
    /// Takes over the other's bindings and direction sets.
    void assign(const KEYCFG& other) { *this = other; }

    /// The one in force, loaded on first use.
    [[nodiscard]] static KEYCFG& instance();
    /// The next use loads it again.
    static void reset_instance();

    /// False when the file is missing or unusable, and the defaults were taken. An action that a usable file does not
    /// name is unbound.
    bool load();
    /// A failure leaves the old file.
    [[nodiscard]] bool save() const;

    /// Of the modifier, this is the first group's. Throws std::out_of_range for an id without a binding.
    [[nodiscard]] overlapable_t& binding(std::int32_t action);
    /// The modifier's binding in the second group.
    [[nodiscard]] overlapable_t& second_modifier() { return bindings_[first_group_size]; }

    /// Left, up, right and down; then the four diagonals.
    std::array<direction_set_t, 2> directions{};

    // These change every place that carries the action, and tell whether there is one. Call relink() before the
    // bindings are tested again.
    bool set_key(std::int32_t action, std::uint8_t key);
    /// Button -1 is none.
    bool set_pad(std::int32_t action, std::int32_t button);
    /// Takes over the other's keys and direction sets, or its pad buttons.
    void copy_side(side_t side, const KEYCFG& other);

    /// Finds the keys and buttons that the two groups have in common.
    void relink();
    /// overlapable_t::update_states() for every binding. While something else has taken the input, the shortcut keys
    /// may be typed into it, and only their keyboard side is looked at.
    void refresh_states(bool input_active, bool input_taken = false);

    /// Whether the key may be given to the action.
    [[nodiscard]] key_check_t check_key(std::int32_t target, std::uint8_t key) const;
    /// The other actions that have this code within the target's group, in ascending order.
    [[nodiscard]] std::vector<std::int32_t> conflicts_of(side_t side, std::int32_t target, std::int32_t code) const;
    /// The names of the action's key, its button, or both, joined by " / ". Empty when it is unbound.
    [[nodiscard]] std::u16string binding_name(side_t side, std::int32_t action) const;

private:
    static constexpr std::size_t first_group_size = 6;
    /// The action of each binding.
    static constexpr std::array<std::int32_t, 26> actions{1,  2,  3,  4,   5,   6,   6,   7,   8,   9,   10,  11,  12,
                                                          13, 14, 15, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109};

    bool decode(std::span<const std::uint8_t> file);
    [[nodiscard]] std::vector<std::uint8_t> encode() const;

    std::array<overlapable_t, actions.size()> bindings_{};
};

} // namespace velmora::data
