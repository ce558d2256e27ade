#include "interface/stage_radar.h"

#include "foundation/util/grid.h"
#include "interface/actor/hugs.h"

#include <cmath>

namespace velmora::Interface {

std::int32_t actor_radar_subject_t::radar_kind() const {
    const std::shared_ptr<actor_t> actor = actor_.lock();
    return actor ? actor->marker().kind : -1;
}

bool actor_radar_subject_t::on_radar() const {
    const std::shared_ptr<actor_t> actor = actor_.lock();
    return actor && actor->marker().shown && !*blind_;
}

std::optional<math::vec3_t> actor_radar_subject_t::current_position() const {
    const std::shared_ptr<actor_t> actor = actor_.lock();
    if (!actor) {
        return std::nullopt;
    }
    // A clinging unit shows where it rides on its host, not on its own cell; a unit of several cells shows at their
    // middle, where its body stands.
    const std::shared_ptr<const math::vec3_t> riding = clinging_position(*actor);
    const math::vec3_t at = riding ? *riding : *actor->draw_position();
    if (std::isnan(at.x) || std::isnan(at.z)) {
        return std::nullopt;
    }
    // A unit that the rules have taken off the floor stands far outside it, where the map has no place for it.
    const floor_grid_size_t& grid = floor_grid_size();
    const float column = world_to_grid_axis(at.x, grid.width, false);
    const float row = world_to_grid_axis(at.z, grid.height, true);
    if (grid.width != 0 && grid.height != 0 &&
        (column < -1.0f || row < -1.0f || column > static_cast<float>(grid.width) ||
         row > static_cast<float>(grid.height))) {
        return std::nullopt;
    }
    return at;
}

std::vector<std::weak_ptr<const radar_subject_t>> stage_radar_subjects_t::subjects() const {
    const std::uint32_t count = static_cast<std::uint32_t>(stage_->actors_made()) + erased_;
    if (count != seen_) {
        seen_ = count;
        std::map<gameid::UNIT_ID, std::shared_ptr<actor_radar_subject_t>> made;
        for (const auto& [unit, actor] : stage_->actors()) {
            made[unit] = std::make_shared<actor_radar_subject_t>(actor, &blind_);
        }
        subjects_ = std::move(made);
    }
    std::vector<std::weak_ptr<const radar_subject_t>> answer;
    answer.reserve(subjects_.size());
    for (const auto& entry : subjects_) {
        answer.emplace_back(entry.second);
    }
    return answer;
}

} // namespace velmora::Interface
