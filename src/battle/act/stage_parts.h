#pragma once

#include "battle/act/part.h"
#include "battle/act/participant.h"
#include "klib/kdl_value.h"

#include <cstdint>
#include <memory>
#include <string>

/// Timed parts that fade and scale actors, bring in a supporting character, walk the user to its new place, hold
/// motions and attachments, darken the screen, turn the view back to a target and pause the music.
namespace velmora::battle::act {

/// Whom a part of the motion entry's selection flags touches: the user, plain targets, supported targets and several
/// targets hit alone. An entry with none of them touches all.
struct selection_t {
    bool user = false;
    bool targets = false;
    bool supported = false;
    bool multi = false;

    [[nodiscard]] static selection_t of(std::uint32_t flags);
    [[nodiscard]] bool any_target() const { return targets || supported || multi; }
    [[nodiscard]] bool selects(const subject_t& target) const;
};

class user_move_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    [[nodiscard]] bool needs_measure() const override { return true; }
    void measure(Interface::interface_t& facade, action_t& performance, double seconds, timing_t& timing) override;
    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// The moment the walk ends: 0 the start, 1 the first time, 2 the second, 3 the seventh, 4 the third, else the
    /// ninth.
    std::int32_t anchor = 1;
    double offset = 0;
    float walk_value = 0;
    bool walk_flag = false;
};

class alpha_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    selection_t selection;
    double alpha_a = 0;
    double alpha_b = 0;
    double alpha_c = 0;
    double alpha_d = 0;
};

class scale_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    selection_t selection;
    float scale = 0;
    double duration = 0;
    /// Seconds; a negative value is a share of the duration.
    double grow = 0;
    double shrink = 0;
};

class support_t final : public part_t {
public:
    static constexpr std::int32_t partner = 2;

    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    std::int32_t who = 0;
    std::string motion = "FIRE";
    std::int32_t face = 3;
    double first = 0;
    double second = 0;
    double third = 0;
};

class recipro_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// 1 aims at the middle of the user's area, anything else at its cell.
    std::int32_t mode = 0;
    double out_seconds = 0;
    double hold_seconds = 0;
    double back_seconds = 0;
    float dx = 0;
    float dy = 0;
};

class passive_anime_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    std::int32_t motion_number = 0;
    double duration = 0;
};

class pause_bogey_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// The smallest positive normal double unless the entry gives one.
    double duration = 2.2250738585072014e-308;
};

class dark_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    double darkness = 0.5;
    double duration = 0;
};

class end_regard_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;
};

class resume_music_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// 1 remembers the music and fades it out, 2 stops it; anything else leaves it.
    std::int32_t mode = 0;
};

} // namespace velmora::battle::act
