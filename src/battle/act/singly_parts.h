#pragma once

#include "battle/act/part.h"
#include "klib/kdl_value.h"

#include <cstdint>
#include <memory>

/// Timed parts that play short numbered effects of the singly table: marks on the hit targets, one on the user, and
/// a flash on every companion of the action.
namespace velmora::battle::act {

class hitmark_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// 0 marks nothing.
    std::int32_t mark = 0;
    /// Bit 21 of the entry: the marks go on the user's area.
    bool at_user = false;
};

class singly_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    std::int32_t mark = 0;
};

class valets_flash_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    [[nodiscard]] bool flashes_valets() const override { return true; }
    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;
};

} // namespace velmora::battle::act
