#include "battle/logic/steps.h"

#include "battle/unit/unit.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::battle::logic {

namespace {

/// The condition that keeps a unit from stepping back.
constexpr gameid::CONDITION_ID no_back_step = 0x24000004;

void fill_from_entries(bs_step_t::data_t& data, const std::vector<const info::passiveinf_t*>& entries,
                       std::vector<std::int32_t>* blocking) {
    data.chance = 0.0;
    for (const info::passiveinf_t* entry : entries) {
        data.chance = std::max(data.chance, double{entry->values[0]});
        if (blocking && entry->params[0] != 0) {
            blocking->push_back(entry->params[0]);
        }
    }
    if (blocking) {
        std::ranges::sort(*blocking);
        blocking->erase(std::unique(blocking->begin(), blocking->end()), blocking->end());
    }
}

class side_data_t final : public bs_step_t::data_t {
public:
    bool applies(const unit::unit_t& unit, const unit::unit_t& quarry) override {
        const std::int32_t room = step_hooks().room_of(unit);
        return room != -1 && step_hooks().room_of && room == step_hooks().room_of(quarry);
    }
    std::int32_t decide(const unit::unit_t& unit, const unit::unit_t& candidate) override {
        return rects_adjacent(unit.rect, candidate.rect) ? 1 : -1;
    }
};

class back_data_t final : public bs_step_t::data_t {
public:
    bool applies(const unit::unit_t& unit, const unit::unit_t& /*quarry*/) override {
        scan_others = true;
        const std::vector<gameid::CONDITION_ID> conditions = step_hooks().condition_ids(unit);
        return std::ranges::find(conditions, no_back_step) == conditions.end();
    }
    std::int32_t decide(const unit::unit_t& unit, const unit::unit_t& candidate) override {
        if (!rects_adjacent(unit.rect, candidate.rect)) {
            return -1;
        }
        if (scan_others) {
            scan_others = false;
            if (step_hooks().crowded(unit)) {
                return 0;
            }
        }
        for (const gameid::CONDITION_ID id : step_hooks().condition_ids(candidate)) {
            if (std::ranges::binary_search(blocking_ids, static_cast<std::int32_t>(id))) {
                return -1;
            }
        }
        const std::int32_t dir = direction_away(unit.rect, candidate.rect);
        if (dir < 0) {
            return -1;
        }
        const cell_t step = direction_step(dir);
        const math::point_t cell{unit.rect.left + step.x, unit.rect.top + step.y};
        return step_hooks().can_place(unit, cell) ? 1 : -1;
    }

    std::vector<std::int32_t> blocking_ids;
    bool scan_others = false;
};

} // namespace

step_hooks_t& step_hooks() {
    static step_hooks_t hooks;
    return hooks;
}

std::unique_ptr<bs_step_t::data_t> side_step_t::make_data(const unit::unit_t& unit, std::int32_t passive) {
    auto data = std::make_unique<side_data_t>();
    fill_from_entries(*data, step_hooks().passive_entries(unit, passive), nullptr);
    return data;
}

std::unique_ptr<bs_step_t::data_t> back_step_t::make_data(const unit::unit_t& unit, std::int32_t passive) {
    auto data = std::make_unique<back_data_t>();
    fill_from_entries(*data, step_hooks().passive_entries(unit, passive), &data->blocking_ids);
    return data;
}

std::int32_t direction_away(const math::rect_t& first, const math::rect_t& second) {
    const math::vec2_t from = cell_rect_center(first);
    const math::vec2_t to = cell_rect_center(second);
    const std::int32_t toward = direction_of({to.x - from.x, to.y - from.y});
    return toward == no_direction ? no_direction : (toward + 4) % 8;
}

void prepare(bs_step_t& step, const unit::unit_t& unit) {
    step.pending = false;
    if (!step_hooks().passive_entries(unit, step.passive_id).empty()) {
        step.data = step.make_data(unit, step.passive_id);
    }
}

void evaluate_step(bs_step_t::data_t& data, engine64_t& stream, std::int32_t turn, const std::function<bool()>& applies,
                   const std::function<std::shared_ptr<unit::unit_t>()>& pick) {
    if (data.stamp == turn) {
        return;
    }
    data.decided = false;
    data.stamp = turn;
    data.target.reset();
    if (!applies()) {
        return;
    }
    if (!(data.chance > 0)) {
        return;
    }
    const engine64_t before = stream;
    if (!random_bool_p(stream, data.chance)) {
        return;
    }
    const std::shared_ptr<unit::unit_t> picked = pick();
    if (!picked) {
        stream = before;
        return;
    }
    data.target = picked;
    data.decided = true;
}

std::shared_ptr<unit::unit_t> take(bs_step_t& step) {
    if (!step.data) {
        return nullptr;
    }
    std::shared_ptr<unit::unit_t> target = step.data->target.lock();
    step.data->target.reset();
    step.data->decided = false;
    return target;
}

void age(bs_step_t& step) {
    if (!step.data) {
        return;
    }
    if (step.data->decided) {
        step.data->decided = false;
    } else {
        step.data->target.reset();
    }
}

} // namespace velmora::battle::logic
