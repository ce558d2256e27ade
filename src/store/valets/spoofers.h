#pragma once

#include "data/tables/unit.h"
#include "store/valets/valets.h"

#include <cstdint>
#include <vector>

/// The spoofers are one creature in several shapes, so all companions of such races share their progress.
namespace velmora::data {

/// Gives each the best of every number that any of them has. A lone one is first joined by its siblings: the ids of
/// its ten that end in 0 and in 3.
void normalize_spoofers();

// These copy from one spoofer to the others, and do nothing for any other unit.

/// In the course of a build-up: the others are left on their best experience until `snapshots` is applied.
void share_spoofer_level(const info::unitinf_t& unit, std::vector<exp_snapshot_t>& snapshots);
void share_spoofer_youkon(std::int32_t unit_id);
/// The youriki and its rank.
void share_spoofer_youriki(const info::unitinf_t& unit);
void share_spoofer_youriki_by_id(std::int32_t unit_id);

} // namespace velmora::data
