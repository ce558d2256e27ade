#pragma once

#include "battle/unit/object.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <limits>

namespace velmora::battle::unit {

/// Something lying on the floor: an item or a trap. It covers one cell.
class lower_t : public object_t {
public:
    void save(kdl_writer_t& writer) const override;
    [[nodiscard]] const cell_rect_t& area() const override { return cell_; }

    [[nodiscard]] math::point_t position() const { return {cell_.left, cell_.top}; }
    void move_to(math::point_t cell) { cell_ = {cell.x, cell.y, cell.x + 1, cell.y + 1}; }

protected:
    lower_t(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, math::point_t cell);

private:
    cell_rect_t cell_;
};

/// A trap.
class ltrap_t final : public lower_t {
public:
    static constexpr std::int32_t no_remaining = std::numeric_limits<std::int32_t>::max();

    ltrap_t(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, math::point_t cell);

    void save(kdl_writer_t& writer) const override;
    /// "name(remaining)" while a count remains.
    void log_name(std::u16string& out) const override;

    bool ext = false;
    std::int32_t rem = no_remaining;
    std::int32_t no = 0;
};

/// An item.
class litem_t final : public lower_t {
public:
    litem_t(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, math::point_t cell,
            const data::item_record_t& item);

    void save(kdl_writer_t& writer) const override;
    void name(std::u16string& out) const override;
    void log_name(std::u16string& out) const override;
    void display_name(std::u16string& out) const override;

    data::item_record_t item;
};

/// The name that a player sees for what lies on the floor: its display name, but an item whose kind is not known yet
/// goes by the name it is known under, where the display name would give its true one away.
[[nodiscard]] std::u16string seen_name(const lower_t& object);

} // namespace velmora::battle::unit
