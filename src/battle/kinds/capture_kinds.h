#pragma once

#include "battle/logic/action.h"

#include <cstdint>
#include <memory>

namespace velmora::info {
struct captureinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle::unit {
class unit_t;
}

/// Winning an enemy over as a companion: by a capture line, or of its own accord when it falls.
namespace velmora::battle::kinds {

/// What a target would become: the companion race, the capture record of its race and the companion's race record.
/// All empty for an inanimate target; a unit of the player's side is its own race, without a record.
struct capture_info_t {
    std::int32_t companion_id = 0;
    const info::captureinf_t* record = nullptr;
    const info::unitinf_t* companion = nullptr;
};
[[nodiscard]] capture_info_t capture_info(const unit::unit_t& target);

/// The companion record of a captured race, found or made: whether one was made, and whether there is one at all.
struct joined_t {
    bool joined = false;
    bool created = false;
};
/// Finds or makes the companion record of the race, capped at the player's level, and brings a kind that keeps its
/// levels back to the level it had.
joined_t join_companion(std::int32_t companion_id, bool has_player);

/// Kind 11: a capture attempt whose chance grows with the attempts on the kind and with the target's wounds.
class capture_t final : public logic::action_t, public logic::has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(logic::unit_snapshot_t& target) override;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;

    /// 0 capture, 1 failed in a pinch, -1 not capturable, -2 failed, -4 not possible yet; remembered per target.
    [[nodiscard]] std::int32_t capture_test(logic::unit_snapshot_t& target, const capture_info_t& info);
};

/// Made by resolution for users that capture what they defeat: a defeated enemy joins by chance, or for sure when
/// `sure` and the use's damage took all of its hit points.
class auto_capture_t final : public logic::action_t {
public:
    using action_t::action_t;
    bool apply(act::subject_t& subject, logic::unit_snapshot_t& target) override;

    bool sure = false;
};

/// The maker that resolution calls for its own auto-capture line: `sure` is the line's first word.
[[nodiscard]] std::unique_ptr<logic::action_t>
make_auto_capture_line(act::action_t& order, logic::unit_snapshot_t& user, logic::footer_ids_t& footer_ids,
                       logic::level_result_ctx_t& request, const info::skillinf_t& definition,
                       const info::skillinf_t* header);
[[nodiscard]] std::unique_ptr<logic::action_t> make_auto_capture(act::action_t& order, logic::unit_snapshot_t& user,
                                                                 logic::footer_ids_t& footer_ids,
                                                                 logic::level_result_ctx_t& request,
                                                                 const info::skillinf_t& definition, bool sure);

} // namespace velmora::battle::kinds
