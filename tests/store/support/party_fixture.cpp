/*
 * Fills a data folder with a consistent set of unit, master, level, growth and race number tables
 * plus config cells. The caller's units and cells are merged with the fixed ones before anything
 * is stored, so one call replaces the whole world. effect builds a single passive record apart
 * from that.
 */
#include "store/support/party_fixture.h"

#include "data/tables/companion.h"
#include "data/tables/master.h"

namespace test::party {
namespace {

using namespace velmora::info;

// The hero gets equipment mask 1 and every other race 2.
unitinf_t race(std::int32_t id, std::int8_t initial_level = 1, std::initializer_list<unit_flag_t> flags = {}) {
    unitinf_t unit;
    unit.id = id;
    unit.kind = unit_kind_t::unit;
    unit.unit = {.equipment_mask = id == hero ? 1u : 2u,
                 .initial_level = initial_level,
                 .growth_id = 1,
                 .growth_base = {100, 10, 20, 30}};
    unit.flags = flags;
    return unit;
}

} // namespace

void put_world(data_folder_t& data, std::vector<unitinf_t> units,
               std::map<std::int32_t, velmora::config_cell_t> cells) {
    units.insert(units.end(), {race(hero), race(partner), race(slime), race(dragon, 5),
                               race(summoned, 1, {unit_flag_t::temporary})});
    const ranged_entry_t roar_at_rank_2{roar, ranged_entry_t::open, 2};
    std::vector<masterinf_t> masters{
        {slime, {{{bite, 3, 99}, roar_at_rank_2}}}, {dragon, {roar_at_rank_2}}, {hero, {{{bite, 3, 99}}}}};
    for (const std::int32_t id : spoofers) {
        units.push_back(race(id, 1, {unit_flag_t::spoofer}));
        masters.push_back({id, {roar_at_rank_2}});
    }
    // Entry 0 stays at its default, so that the index is the level: levels 1 to 12 start at 0 to
    // 1100.
    std::vector<levelinf_t> levels(13);
    for (std::int32_t level = 1; level < std::ssize(levels); ++level) {
        levels[level].experience = exp_at(level);
    }
    data.put_table(unit_table, units);
    data.put_table(master_table, masters);
    data.put_table(level_table, levels);
    // Hit points gain 100 * 0.1 + n at level n, so they run 100, 112, 125. The other three base
    // values have no factor and stay as they are.
    data.put_table(growth_table, {{.id = 1, .factor = {0.1}, .step = {1}}});
    data.put_table(race_number_table, {{companion_race_category, dragon, 7}});

    // insert leaves a key that is already there alone, so the caller's cells win over these
    // defaults: {{6, 3}} keeps cell 6 at 3 instead of 11.
    cells.insert({{0, 15}, {3, 40}, {6, 11}, {7, 10}});
    cells.insert({{10, 10}, {11, 1000}, {12, 1.0}, {13, -100}});
    cells.insert({{187, 999}, {188, 50}, {189, 3}});
    cells.insert({{198, 3}, {199, 10}, {200, 100}, {201, 20}, {202, 200}, {203, 30}, {204, 400}});
    data.put_config(cells);
}

passiveinf_t effect(std::int32_t id, std::int32_t kind, std::int32_t parameter, float amount, float rate) {
    passiveinf_t record;
    record.id = id;
    record.kind = kind;
    record.params[0] = parameter;
    record.values = {amount, rate};
    return record;
}

} // namespace test::party
