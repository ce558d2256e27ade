/*
 * Answers scene queries by looking in the maps and lists that a test fills. A missing passive or
 * equipment entry gives an empty or zero result, while asking unit() for an unknown id throws.
 */
#include "battle/support/scene_fixture.h"

#include <algorithm>
#include <stdexcept>

namespace test {

using namespace velmora::battle::logic;

treatment_state_t scene_fixture_t::treatment() const {
    // While the last token handed out is alive, it overrides treatment_now; once it is released,
    // treatment_now counts again.
    if (!held_.expired()) {
        return {.kind = treatment_kind::like_others};
    }
    return treatment_now;
}

std::shared_ptr<const void> scene_fixture_t::hold_like_others() {
    ++like_others_holds;
    auto hold = std::make_shared<int>(0);
    // Stored weakly, so the caller's copies alone decide how long the hold lasts.
    held_ = hold;
    return hold;
}

bool scene_fixture_t::has_passive(const body_t& unit, std::int32_t kind) const {
    // The key alone decides: an entry with an empty record list still counts as having the
    // passive.
    return passives.contains({unit.id, kind});
}

std::vector<passive_words_t> scene_fixture_t::passive_records(const body_t& unit, std::int32_t kind) const {
    const auto found = passives.find({unit.id, kind});
    return found == passives.end() ? std::vector<passive_words_t>{} : found->second;
}

std::vector<passive_words_t> scene_fixture_t::passive_table_records(std::int32_t id) const {
    const auto found = passive_table.find(id);
    return found == passive_table.end() ? std::vector<passive_words_t>{} : found->second;
}

std::array<std::int32_t, 3> scene_fixture_t::equipment(const body_t& unit) const {
    const auto found = equipped.find(unit.id);
    return found == equipped.end() ? std::array<std::int32_t, 3>{} : found->second;
}

body_t& scene_fixture_t::add(velmora::gameid::UNIT_ID id, std::uint32_t type, cell_t cell, std::int32_t size) {
    body_t unit;
    unit.id = id;
    unit.type = type;
    unit.hp = 10;
    unit.rect = cell_rect_t::at(cell, {size, size});
    // Kept in id order, as the battle's unit map is.
    const auto at = std::ranges::lower_bound(bodies, id, {}, &body_t::id);
    // The reference points into the vector, so finish with it before the next add, which may move
    // the bodies. With a repeated id the new body goes before the old one, and unit() finds the
    // new one.
    return *bodies.insert(at, std::move(unit));
}

const body_t& scene_fixture_t::unit(velmora::gameid::UNIT_ID id) const {
    const auto found = std::ranges::find(bodies, id, &body_t::id);
    if (found == bodies.end()) {
        throw std::out_of_range("no such unit in the scene");
    }
    return *found;
}

} // namespace test
