#pragma once

#include "store/save/slots.h"

#include <optional>

namespace velmora::data {

/// The slots that automatic saves take in turn. Times are seconds on the game's clock.
class auto_slot_ring_t {
public:
    /// The slot of the latest automatic save, by the slot list until this run has made one. Without any, the last slot.
    [[nodiscard]] slot_t current();

    /// The slot for the next save. A save made right after loading the current slot reuses it: a resumed script often
    /// saves at once, and loading again and again must not push the older saves out.
    [[nodiscard]] slot_t next(double now);

    void note_saved(slot_t slot);
    void note_loaded(slot_t slot, double now);

private:
    static constexpr double reuse_window = 1.0;

    std::optional<slot_t> current_;
    std::optional<slot_t> loaded_;
    double load_time_ = 0;
};

} // namespace velmora::data
