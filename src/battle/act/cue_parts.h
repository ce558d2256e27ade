#pragma once

#include "battle/act/part.h"
#include "klib/kdl_value.h"

#include <cstdint>
#include <memory>
#include <string>

/// Small timed parts that push one command each onto the stage's track: a sound, a voice, a shake and the puppets to
/// build before they appear.
namespace velmora::battle::act {

class se_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// A name of the sound folder; one that would reach outside the game folder is refused when the part is made.
    std::u16string name;
    float volume = 1;
    /// A strong hit plays the strong-hit sound instead.
    bool strong_swap = false;
};

/// Whether a sound name from the motion table names a file of the game: relative, and never above the game folder.
[[nodiscard]] bool is_game_sound_name(std::u16string_view name);

class voice_t final : public part_t {
public:
    /// The speaker that stands for the performance's partner.
    static constexpr std::int32_t partner_speaker = 2;

    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    std::int32_t category = 0;
    /// The race that speaks; 0 the user, 2 the partner.
    std::int32_t speaker = 0;
};

class shake_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    float amplitude = 0.5f;
    double duration = 0.5;
};

class preload_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;
};

} // namespace velmora::battle::act
