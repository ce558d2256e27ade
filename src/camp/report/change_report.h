#pragma once

#include "data/tables/master.h"
#include "store/records/valet_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::core {
class core_t;
}

namespace velmora::camp {

/// What a companion is now, to compare with after a change.
struct companion_snapshot_t {
    explicit companion_snapshot_t(std::int32_t id);

    std::int32_t level = 0;
    std::int32_t bexp = 0;
    std::vector<info::entry_ref_t> entries;
    data::youkon_t extra{};
};

/// Kept by a menu across a change to a companion. `keep_alive` lasts until the player has read the report.
struct change_report_t {
    explicit change_report_t(std::int32_t id) : id(id), before(id) {}

    std::int32_t id;
    companion_snapshot_t before;
    std::vector<std::shared_ptr<void>> keep_alive;
};

/// The notice's text: a line for each kind of change, an empty line, then the single changes. Empty when nothing
/// changed.
[[nodiscard]] std::u16string change_report_text(const change_report_t& report, const companion_snapshot_t& after);

/// Tells the player what the change brought, in a notice box, and runs `continuation` once it is closed; with no
/// change, at once. The kept objects are let go of before the continuation runs. Gives the box, if one is shown.
std::shared_ptr<void> report_companion_change(core::core_t& scene, change_report_t& report,
                                              std::function<void()> continuation);

} // namespace velmora::camp
