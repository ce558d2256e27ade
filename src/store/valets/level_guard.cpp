#include "store/valets/level_guard.h"

#include "data/tables/level.h"
#include "store/state/tables.h"
#include "store/valets/id_maps.h"
#include "store/valets/valets.h"
#include "store/valets/youriki.h"

#include <algorithm>

namespace velmora::data {

valet_level_guard_t::valet_level_guard_t(std::int32_t unit_id) : unit_id_(unit_id) {
    if (const valet_record_t* const valet = find_valet(unit_id)) {
        record_ = *valet;
        rank_ = ryriki_value(unit_id);
    }
}

void valet_level_guard_t::use_best_exp() {
    if (record_ && best_exp(unit_id_) > record_->level.experience) {
        static_cast<void>(data::use_best_exp(unit_id_, false));
        // A purchase takes the level of the best experience without a cap and then sets the level it buys; a preview
        // shows that level as the companion would hold it, within the caps of every level it holds.
        if (valet_record_t* const valet = edit_valet(unit_id_)) {
            const std::int32_t cap = std::min(info::level_cap_for_kind(info::level_cap_kind_t::player), level_cap());
            static_cast<void>(valet->level.set_experience(valet->level.experience, cap));
        }
    }
}

valet_level_guard_t::~valet_level_guard_t() {
    if (!record_) {
        return;
    }
    // Asking to edit marks the table changed, so only a record that differs is written back.
    if (const valet_record_t* const now = find_valet(unit_id_); now && *now != *record_) {
        *edit_valet(unit_id_) = *record_;
    }
    if (ryriki_value(unit_id_) != rank_) {
        store_nonzero(edit_ryriki_table(), unit_id_, rank_);
    }
}

} // namespace velmora::data
