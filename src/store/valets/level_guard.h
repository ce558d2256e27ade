#pragma once

#include "store/records/valet_record.h"

#include <cstdint>
#include <optional>

namespace velmora::data {

/// Keeps a companion's record and youriki rank as they are now, and puts them back when it ends, so that a preview
/// may change them in between. For a companion without a record it keeps and restores nothing.
class valet_level_guard_t {
public:
    explicit valet_level_guard_t(std::int32_t unit_id);
    valet_level_guard_t(const valet_level_guard_t&) = delete;
    valet_level_guard_t& operator=(const valet_level_guard_t&) = delete;
    ~valet_level_guard_t();

    /// Until the guard ends, the companion stands at its best experience and the level that gives within the level
    /// caps, when that is above what it holds now: levels bought in the camp count from there.
    void use_best_exp();

private:
    std::int32_t unit_id_;
    std::optional<valet_record_t> record_;
    std::int32_t rank_ = 0;
};

} // namespace velmora::data
