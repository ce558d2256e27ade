#pragma once

#include "battle/act/order.h"
#include "battle/system/main.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::driver {
class node_t;
}
namespace velmora::battle::unit {
class litem_t;
class ltrap_t;
class lower_t;
} // namespace velmora::battle::unit

namespace velmora::battle {

/// One log line of a batch, and whether it is the first line of its object.
struct log_line_t {
    std::u16string text;
    bool first = false;
};

/// What one floor object did when the floor-objects step reached it.
struct step_result_t {
    bool first = false;
    /// The step must collect again.
    bool stop = false;
    /// Where an item went in the inventory; -1 none.
    std::int32_t index = -1;
    std::weak_ptr<void> question;
    /// The place after the object's presentation; empty when nothing was shown.
    std::shared_ptr<driver::node_t> position;
    /// A trap's strike, played once the object's lines are shown.
    act::order_list_t strike;
};

/// The log lines of one object or one operation, pushed together after its presentation.
class log_batch_t {
public:
    explicit log_batch_t(system_t& system);

    /// The object's lines by its kind: those of a trap, a stop or an item; the first flagged.
    void add_object_lines(const unit::lower_t& object);
    /// Pushes the lines one after the other, from the position; then they are gone. Answers the place after the last.
    std::shared_ptr<driver::node_t> flush(std::shared_ptr<driver::node_t> position);
    /// The same, at the stage's driver when the position is empty.
    void flush_to_stage(std::shared_ptr<driver::node_t> position);
    /// The object's lines after its presentation, and then what it strikes, so that the log tells the step first.
    void flush_result(step_result_t& result);

    std::vector<log_line_t> lines;

private:
    system_t* system_;
    std::uint64_t serial_;
};

/// The objects under the player still to be dealt with, the farthest first.
struct main_t::pending_lowers_t {
    struct entry_t {
        std::weak_ptr<unit::lower_t> object;
        bool stepped = false;
    };
    /// Copies the entries without the expired ones, then orders them by descending object kind.
    explicit pending_lowers_t(const std::vector<entry_t>& from);
    std::vector<entry_t> entries;
};

/// The kind of a floor object by its record: 3 a stop, 4 a trap, 5 a fixture, 6 to 11 items, 12 an overlay trap.
[[nodiscard]] std::int32_t object_kind(const unit::lower_t& object);

/// Takes the item into the inventory unless it refuses, removes it from the floor and shows that; the lines become
/// those of the pick-up.
step_result_t pick_up_floor_item(system_t& system, unit::litem_t& item, std::vector<log_line_t>& log);

/// What a unit's move over items picks up.
struct auto_pick_up_t {
    std::vector<std::shared_ptr<unit::litem_t>> passed;
    std::vector<std::shared_ptr<unit::litem_t>> picked;
    bool blocked = false;
};
auto_pick_up_t auto_pick_up(system_t& system, unit::unit_t& unit);

} // namespace velmora::battle
