#pragma once

#include "battle/ai/placement.h"

/// The floor run's answers to the player's menu test of skills and items.
namespace velmora::battle {

class system_t;

/// Reads the live floor run and the store each time it is asked.
class floor_menu_queries_t final : public ai::menu_queries_t {
public:
    explicit floor_menu_queries_t(const system_t& system) : system_(system) {}

    [[nodiscard]] bool living_companions_present() const override;
    [[nodiscard]] bool player_present() const override;
    [[nodiscard]] bool summoning_refused(const info::skillinf_t& definition) const override;
    [[nodiscard]] float stored_dp() const override;
    [[nodiscard]] float current_dp_cap() const override;
    [[nodiscard]] bool reserve_counted(const info::skillinf_t& skill) const override;
    [[nodiscard]] std::int32_t reserve_size() const override;

private:
    const system_t& system_;
};

} // namespace velmora::battle
