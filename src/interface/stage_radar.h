#pragma once

#include "interface/hud/radar.h"
#include "interface/implement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/// The stage's actors as the radar sees them.
namespace velmora::Interface {

/// One actor on the radar: its marker's kind, shown while its marker is and while it stands on the floor.
class actor_radar_subject_t final : public radar_subject_t {
public:
    actor_radar_subject_t(std::weak_ptr<actor_t> actor, const bool* blind) : actor_(std::move(actor)), blind_(blind) {}

    [[nodiscard]] std::int32_t radar_kind() const override;
    [[nodiscard]] bool on_radar() const override;
    [[nodiscard]] std::optional<math::vec3_t> current_position() const override;
    [[nodiscard]] bool gone() const { return actor_.expired(); }

private:
    std::weak_ptr<actor_t> actor_;
    const bool* blind_;
};

/// The radar subjects of the stage's actors, made again whenever the actors change.
class stage_radar_subjects_t {
public:
    explicit stage_radar_subjects_t(implement_t& stage) : stage_(&stage) {}

    [[nodiscard]] std::vector<std::weak_ptr<const radar_subject_t>> subjects() const;
    /// Counts the actors that left the stage; the stage tells it of each.
    void actor_erased() { ++erased_; }
    [[nodiscard]] std::uint32_t erased() const { return erased_; }
    /// While set, no marker shows.
    void set_blind(bool blind) { blind_ = blind; }
    [[nodiscard]] bool blind() const { return blind_; }

private:
    implement_t* stage_;
    std::uint32_t erased_ = 0;
    bool blind_ = false;
    mutable std::map<gameid::UNIT_ID, std::shared_ptr<actor_radar_subject_t>> subjects_;
    mutable std::uint32_t seen_ = 0xFFFFFFFF;
};

} // namespace velmora::Interface
