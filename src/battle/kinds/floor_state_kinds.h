#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"
#include "battle/system/system.h"

#include <cstdint>
#include <optional>

namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that switch floor-wide states rather than act on their targets: darkness, stopped time, the loss state,
/// the alert and the anacoustic states; and the two plain markers.
namespace velmora::battle::logic {

/// Kind 72: darkens the floor for the user's side.
class dark_kfh_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 76: time stands still on the floor.
class the_world_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// A floor-wide kind that acts once, before the targets.
class global_bad_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
};

/// Kind 56: the loss state.
class loss_t final : public global_bad_t {
public:
    using global_bad_t::global_bad_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// What tells the alert state from the anacoustic state. One constant instance of each lives for the process.
class alert_like_traits_t {
public:
    virtual ~alert_like_traits_t() = default;
    [[nodiscard]] virtual std::int32_t raising_kind() const = 0;
    [[nodiscard]] virtual std::int32_t clearing_kind() const = 0;
    [[nodiscard]] virtual std::int32_t start_message() const = 0;
    [[nodiscard]] virtual std::int32_t renewal_message() const = 0;
    [[nodiscard]] virtual std::int32_t end_message() const = 0;
    /// The state's slot in the floor's states.
    [[nodiscard]] virtual std::optional<global_state_t::alert_t>& state(global_state_t& states) const = 0;
    /// Shows the state on or off.
    virtual void show(act::action_t& order, bool on) const = 0;
};

class alert_traits_t final : public alert_like_traits_t {
public:
    [[nodiscard]] std::int32_t raising_kind() const override { return 31; }
    [[nodiscard]] std::int32_t clearing_kind() const override { return 52; }
    [[nodiscard]] std::int32_t start_message() const override { return 148; }
    [[nodiscard]] std::int32_t renewal_message() const override { return 147; }
    [[nodiscard]] std::int32_t end_message() const override { return 149; }
    [[nodiscard]] std::optional<global_state_t::alert_t>& state(global_state_t& states) const override;
    void show(act::action_t& order, bool on) const override;
};

class anacoustic_traits_t final : public alert_like_traits_t {
public:
    [[nodiscard]] std::int32_t raising_kind() const override { return 81; }
    [[nodiscard]] std::int32_t clearing_kind() const override { return 82; }
    [[nodiscard]] std::int32_t start_message() const override { return 262; }
    [[nodiscard]] std::int32_t renewal_message() const override { return 261; }
    [[nodiscard]] std::int32_t end_message() const override { return 263; }
    [[nodiscard]] std::optional<global_state_t::alert_t>& state(global_state_t& states) const override;
    void show(act::action_t& order, bool on) const override;
};

[[nodiscard]] const alert_like_traits_t& alert_traits();
[[nodiscard]] const alert_like_traits_t& anacoustic_traits();

/// Raises its traits' state, or lengthens it.
class alert_like_t : public global_bad_t {
public:
    alert_like_t(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids, level_result_ctx_t& request,
                 const info::skillinf_t& definition, const info::skillinf_t* header,
                 const alert_like_traits_t& state_traits)
        : global_bad_t(order, user, footer_ids, request, definition, header), traits(&state_traits) {}
    bool before_compute(const snapshots_t& targets) override;

    const alert_like_traits_t* traits;
};

/// Clears its traits' state.
class dealert_like_t : public action_t, public has_global_before_compute_t {
public:
    dealert_like_t(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids, level_result_ctx_t& request,
                   const info::skillinf_t& definition, const info::skillinf_t* header,
                   const alert_like_traits_t& state_traits)
        : action_t(order, user, footer_ids, request, definition, header), traits(&state_traits) {}
    bool before_compute(const snapshots_t& targets) override;

    const alert_like_traits_t* traits;
};

/// Kind 31.
class alert_t final : public alert_like_t {
public:
    using alert_like_t::alert_like_t;
};
/// Kind 52.
class dealert_t final : public dealert_like_t {
public:
    using dealert_like_t::dealert_like_t;
};
/// Kind 81: the alert-like raising, then every unit's conditions are shown again, since the state gives passives.
class anacoustic_t final : public alert_like_t {
public:
    using alert_like_t::alert_like_t;
    bool before_compute(const snapshots_t& targets) override;
};
/// Kind 82.
class deanacoustic_t final : public dealert_like_t {
public:
    using dealert_like_t::dealert_like_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kind 30: every target counts as hit.
class hit_t final : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    [[nodiscard]] bool is_hit(unit_snapshot_t&) override { return true; }
    bool apply(act::subject_t&, unit_snapshot_t&) override { return true; }
};

/// Drops every unit's cached tables and shows its conditions again.
void refresh_all_unit_conditions(act::action_t& order, const unit::unit_t& any_unit);

/// An npc of neither side may raise the alert on the target: a key enemy anywhere, else beside it.
[[nodiscard]] bool alert_reaches(const unit::unit_t& user, const unit::unit_t& target);
[[nodiscard]] usefulness_t loss_useful(const unit::unit_t& user, const unit::unit_t& target);
[[nodiscard]] usefulness_t alert_useful(const unit::unit_t& user, const unit::unit_t& target);
[[nodiscard]] usefulness_t anacoustic_useful(const unit::unit_t& user, const unit::unit_t& target);
[[nodiscard]] usefulness_t dealert_useful(const unit::unit_t& user, const unit::unit_t& target);
[[nodiscard]] usefulness_t deanacoustic_useful(const unit::unit_t& user, const unit::unit_t& target);

} // namespace velmora::battle::logic
