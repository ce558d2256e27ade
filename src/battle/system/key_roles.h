#pragma once

#include "store/keys/key_config.h"

#include <array>
#include <cstdint>

namespace velmora::battle {

/// The floor run's bindings by the role they play, over the action ids of the key store.
namespace key_role {
inline constexpr std::int32_t skip = data::key_action::skip;
/// The step key, which also acts as the act binding once when latched.
inline constexpr std::int32_t act = data::key_action::act;
/// Attack binding 1 acts by itself; attack binding 2 only while the act binding is held.
inline constexpr std::int32_t attack_alone = data::key_action::attack;
inline constexpr std::int32_t attack_with_act = data::key_action::attack_with_act;
inline constexpr std::int32_t diagonal = data::key_action::diagonal;
inline constexpr std::int32_t modifier = data::key_action::modifier;
inline constexpr std::int32_t menu = data::key_action::menu;
inline constexpr std::int32_t mode_previous = data::key_action::mode_previous;
inline constexpr std::int32_t mode_next = data::key_action::mode_next;
inline constexpr std::int32_t log_back = data::key_action::log_back;
inline constexpr std::int32_t log_forward = data::key_action::log_forward;
/// The three fixed skills follow each other.
inline constexpr std::int32_t first_skill = data::key_action::first_skill;
inline constexpr std::int32_t switch_player = data::key_action::switch_player;
inline constexpr std::int32_t first_shortcut = data::key_action::first_shortcut;
} // namespace key_role

/// The skills that the three fixed skill keys use.
inline constexpr std::array<std::int32_t, 3> skill_key_ids{0x10000050, 0x10000051, 0x10000052};

/// Which devices a binding may be read from this frame.
struct allowances_t {
    /// The scene's keyboard is not captured by something else.
    bool keys = true;
    /// Keys allowed and no pad trigger held.
    bool pad = true;

    [[nodiscard]] data::sources_t sources() const { return {keys, pad}; }
};

/// The key configuration's tests, with the frame's allowances: a key half counts only when keys are allowed, a pad
/// half only when the pad is.
[[nodiscard]] bool binding_held(data::KEYCFG& keys, std::int32_t role, allowances_t allowed, bool force = false);
[[nodiscard]] bool binding_triggered(data::KEYCFG& keys, std::int32_t role, allowances_t allowed);
[[nodiscard]] data::binding_result_t binding_state(data::KEYCFG& keys, std::int32_t role, allowances_t allowed,
                                                   bool force = false);

} // namespace velmora::battle
