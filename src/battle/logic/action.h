#pragma once

#include "data/game_id.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle {
class main_t;
}
namespace velmora::battle::act {
class action_t;
class subject_t;
} // namespace velmora::battle::act

/// The effect kinds: one object per effect line of a used skill or item, built by its kind number. Skill resolution
/// drives them all through one protocol: the hooks before the targets, a hit test and a computation per target, the
/// hooks after. It finds the hooks by run-time type tests, never by the kind number.
namespace velmora::battle::logic {

struct level_result_ctx_t;
class unit_snapshot_t;

using snapshots_t = std::vector<unit_snapshot_t*>;
/// The per-use set of footer ids that every effect object of a use shares.
using footer_ids_t = std::set<std::int32_t>;

class action_t {
public:
    action_t(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids, level_result_ctx_t& request,
             const info::skillinf_t& definition, const info::skillinf_t* header);
    action_t(const action_t&) = delete;
    action_t& operator=(const action_t&) = delete;
    virtual ~action_t() = default;

    /// Applies the effect to one target; false when nothing happened.
    virtual bool apply(act::subject_t& subject, unit_snapshot_t& target);
    /// Computes one target among all of the use's targets; by default applies.
    virtual bool compute(act::subject_t& subject, unit_snapshot_t& target, const snapshots_t& targets);

    main_t* battle = nullptr;
    act::action_t* order;
    unit_snapshot_t* user;
    level_result_ctx_t* use;
    const info::skillinf_t* definition;
    /// The use's skill record when it is a header line (kind 1), else null.
    const info::skillinf_t* header;
    footer_ids_t* footer_ids;
    /// From a counter shared with the order builders: each object takes the next, 0 skipped.
    std::int32_t serial = 0;
    /// A per-target answer kept for the whole use.
    std::map<gameid::UNIT_ID, std::int32_t> memo;
};

/// A kind with a per-target hit test.
class has_is_hit_t {
public:
    [[nodiscard]] virtual bool is_hit(unit_snapshot_t& target) = 0;

    /// By target: 0 hit, anything else a miss code.
    std::map<gameid::UNIT_ID, std::int32_t> hit_memo;

protected:
    ~has_is_hit_t() = default;
};

/// A hook run once before the targets are computed.
class has_global_before_compute_t {
public:
    virtual ~has_global_before_compute_t() = default;
    virtual bool before_compute(const snapshots_t& targets) = 0;
    /// Whether running the hook counts as a use; the attack's does not.
    [[nodiscard]] virtual bool counts_as_use() const { return true; }
};

/// A before-hook that changes the use's targets: the use goes on with the list it answers, null for no change. The
/// kind owns the snapshots it adds for the length of the use.
class has_target_list_t {
public:
    virtual ~has_target_list_t() = default;
    [[nodiscard]] virtual const snapshots_t* changed_targets() const = 0;
};

/// A hook run once after all targets. `progress` is 1 while no target reached the line's stage, 2 once one has.
class has_global_after_compute_t {
public:
    virtual ~has_global_after_compute_t() = default;
    virtual bool after_compute(const snapshots_t& targets, std::int32_t progress) = 0;
};

/// The effect object for one definition, chosen by the kind number at 0x1c; empty for a number without a kind.
[[nodiscard]] std::unique_ptr<action_t> make_action(act::action_t& order, unit_snapshot_t& attacker,
                                                    footer_ids_t& footer_ids, level_result_ctx_t& request,
                                                    const info::skillinf_t& definition, const info::skillinf_t* header);

} // namespace velmora::battle::logic
