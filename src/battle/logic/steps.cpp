/*
 * Decides by a chance roll whether a unit makes a side or back step, and from which adjacent unit.
 * prepare builds the step's data from the unit's passive entries; evaluate then rolls on a seeded
 * stream and stores a target, which take hands out once and age lets lapse. The two kinds of step
 * differ only in their data class, whose applies runs before the roll and whose decide judges
 * candidates after it. The world is reached mostly through the shared step_hooks.
 */
#include "battle/logic/steps.h"

#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "store/state/script_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

/// The condition that keeps a unit from stepping back.
constexpr gameid::CONDITION_ID no_back_step = 0x24000004;

// The chance is the largest entry value, not the sum: 0.2 and 0.5 give 0.5, and no entries give 0.
// The blocking ids are sorted and made unique because back_data_t looks them up with a binary
// search.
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
    // This never answers 0, so a side step's search is not cut short by a candidate.
    std::int32_t decide(const unit::unit_t& unit, const unit::unit_t& candidate) override {
        return rects_adjacent(unit.rect, candidate.rect) ? 1 : -1;
    }
};

class back_data_t final : public bs_step_t::data_t {
public:
    bool applies(const unit::unit_t& unit, const unit::unit_t& /*quarry*/) override {
        // Arms the crowding test in decide, so applies must run before the first decide of an
        // evaluation, as evaluate_step ensures.
        scan_others = true;
        const std::vector<gameid::CONDITION_ID> conditions = step_hooks().condition_ids(unit);
        return std::ranges::find(conditions, no_back_step) == conditions.end();
    }
    std::int32_t decide(const unit::unit_t& unit, const unit::unit_t& candidate) override {
        if (!rects_adjacent(unit.rect, candidate.rect)) {
            return -1;
        }
        // Crowding depends on the unit and not on the candidate, so it is asked once, at the first
        // adjacent candidate. The 0 ends the whole search, while -1 rejects one candidate.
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
        // The unit steps directly away from the candidate, so the candidate is refused when there
        // is no such direction or the unit cannot be placed on the cell behind it.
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
    // Directions run round a circle of eight, so adding 4 gives the opposite: 6 becomes 10 % 8 =
    // 2.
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
    // One decision per turn: a repeated call keeps the earlier result and draws nothing. The stamp
    // is set before the tests below, so a refusal also holds for the turn.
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
    // A roll that succeeds but finds no unit is undone, leaving the stream as if nothing had been
    // drawn. A failed roll stays spent.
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

engine64_t step_stream_seed(std::int32_t stream, std::span<const std::int32_t> script_values) {
    const auto value = [&script_values](std::size_t n) {
        return static_cast<std::uint32_t>(n < script_values.size() ? script_values[n] : 0);
    };
    const std::uint32_t high = ~value(10) ^ value(8) ^ static_cast<std::uint32_t>(stream);
    const std::uint32_t low = ~value(11) ^ value(9) ^ static_cast<std::uint32_t>(stream);
    // Keeps the engine from being built from two zero words. That happens, for example, with
    // stream -1 and no script values: missing values count as 0, and ~0 ^ 0 ^ 0xFFFFFFFF is 0 in
    // both halves.
    if (high == 0 && low == 0) {
        return engine64_t::from_words(0xCBBF7A44u, 0x0139408Du);
    }
    return engine64_t::from_words(low, high);
}

// The quarry is judged first: 1 takes it at once, 0 gives up, and -1 opens the search to the other
// registered units. Units must be owned by shared pointers, since the result comes from
// shared_from_this.
std::shared_ptr<unit::unit_t> pick_step_unit(bs_step_t::data_t& data, unit::unit_t& unit, unit::unit_t& quarry) {
    const std::int32_t first = data.decide(unit, quarry);
    if (first == 0) {
        return nullptr;
    }
    if (first == 1) {
        return std::static_pointer_cast<unit::unit_t>(quarry.shared_from_this());
    }
    if (!unit.main()) {
        return nullptr;
    }
    std::shared_ptr<unit::unit_t> picked;
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    unit.main()->registry.any_unit([&](unit::unit_t& candidate) {
        // The lowest accepted id wins, whatever order the registry walks in. If 7, 3 and 5 would
        // all be accepted in that order, 7 is picked, 3 replaces it and 5 is skipped without
        // calling decide.
        if (static_cast<std::uint32_t>(candidate.id()) >= best) {
            return false;
        }
        const std::int32_t r = data.decide(unit, candidate);
        if (r == 0) {
            return true;
        }
        if (r == 1) {
            picked = std::static_pointer_cast<unit::unit_t>(candidate.shared_from_this());
            best = static_cast<std::uint32_t>(candidate.id());
        }
        return false;
    });
    return picked;
}

void evaluate(bs_step_t::data_t& data, std::int32_t stream, unit::unit_t& unit, unit::unit_t& quarry) {
    engine64_t* engine = step_hooks().stream(stream, step_stream_seed(stream, data::ivalue_table()));
    // Without an engine the turn is not stamped, so a later call in the same turn can still
    // decide.
    if (!engine) {
        return;
    }
    evaluate_step(
        data, *engine, step_hooks().turn_counter(), [&] { return data.applies(unit, quarry); },
        [&] { return pick_step_unit(data, unit, quarry); });
}

std::shared_ptr<unit::unit_t> take(bs_step_t& step) {
    if (!step.data) {
        return nullptr;
    }
    // The target is weak, so a unit that is gone gives null. Clearing it makes a second take
    // return null as well.
    std::shared_ptr<unit::unit_t> target = step.data->target.lock();
    step.data->target.reset();
    step.data->decided = false;
    return target;
}

void age(bs_step_t& step) {
    if (!step.data) {
        return;
    }
    // A fresh decision survives one call with its target intact, so take can still fetch it; the
    // next call drops the target.
    if (step.data->decided) {
        step.data->decided = false;
    } else {
        step.data->target.reset();
    }
}

} // namespace velmora::battle::logic
