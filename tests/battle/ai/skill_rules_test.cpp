/*
 * Checks how an npc's list of candidate skills is cut, extended and searched, and how its targets
 * are chosen among species and linked partners. The fixture loads units and skills, gives a unit
 * passives through conditions, and builds candidate lists whose entries it owns. Lists are changed
 * in place, so a test makes a new list or a copy for each filter that must start from the full
 * set. The pick engine of each enemy starts from a fixed value, which makes the drawn targets
 * repeatable.
 */
#include "battle/ai/skill_candidates.h"
#include "battle/ai/skill_targets.h"

#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::ai {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr gameid::SKILL_ID a = 0x10000301;
constexpr gameid::SKILL_ID b = 0x10000302;
constexpr gameid::SKILL_ID c = 0x10000303;
constexpr gameid::SKILL_ID d = 0x10000304;
/// Unit-info ids: 100 and 300 share the species group 10, 120 is of group 12.
enum : std::int32_t { kin = 100, far_kin = 300, stranger = 120 };

info::passiveinf_t passive(std::int32_t kind, std::array<std::int32_t, 4> params, std::array<float, 3> values = {}) {
    // The id follows from the kind alone, so two records of one kind share an id. The first test
    // relies on this when it names the condition of passive 87.
    info::passiveinf_t record{.id = 0x24000200 + kind, .kind = kind, .values = values};
    record.params.words = params;
    return record;
}

std::vector<std::int32_t> ids(const candidate_list_t& list) {
    std::vector<std::int32_t> out;
    for (const skill_entry_t& candidate : list) {
        out.push_back(candidate.skill_id());
    }
    return out;
}

class SkillRules : public testing::Test {
protected:
    SkillRules() {
        store.data.put_table(
            info::unit_table,
            {{.id = kin, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 1, 1, 1}}},
             {.id = stranger, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 1, 1, 1}}},
             {.id = far_kin, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 1, 1, 1}}}});
        // All four skills exist here; the filter test later replaces this table with one that has
        // no d.
        info::skillinf_t skill_a{.id = a};
        store.data.put_table(info::skill_table, {skill_a, info::skillinf_t{.id = b}, info::skillinf_t{.id = c},
                                                 info::skillinf_t{.id = d}});
    }

    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race, math::point_t at = {0, 0}) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), at, 0, 0x200, {5, 6, 7, 8}, nullptr),
            true, 1);
        unit->type = 0x200;
        // prefer_other_species draws on engine 1, so a fixed start decides which of several kin is
        // taken.
        logic::ai_of(*unit).engines[1] = logic::engine64_t{77};
        return unit;
    }
    /// Gives the unit the passive through a condition of the record's id, which it then holds.
    void give(unit::unit_t& unit, const info::passiveinf_t& record) {
        // The address of the record is passed on, so the record must live as long as the unit uses
        // it; tests give named locals, not temporaries.
        unit.conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
        // A filter may already have run on this unit, so its cached state has to be dropped for
        // the new condition to count.
        unit.clear_caches();
    }
    candidate_list_t list_of(std::initializer_list<std::int32_t> skills) {
        candidate_list_t list;
        for (const std::int32_t id : skills) {
            // The entry is the skill id, its range from 1 to 100 and its rate of 50. The last
            // argument is the candidate's flag, which a skill put in its place takes over.
            push_candidate(list, &entries.emplace_back(info::ranged_entry_t{id, 1, 100, 50}), 1);
        }
        return list;
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    info::conditioninf_t origin{.id = 0x24000100};
    // A deque, because push_candidate is given the address of each entry and growing at the end
    // leaves addresses in a deque valid. A vector could move its elements.
    std::deque<info::ranged_entry_t> entries;
};

TEST_F(SkillRules, PassivesForbidSkillsAtOnceOrOnceUsed) {
    const auto unit = enemy(kin);
    // Full hit points lie in (0.5, 1] but not in (0, 0.5].
    const info::passiveinf_t keep_a = passive(117, {a, 0, 0, 0}, {0.5f, 1.0f, 0});
    const info::passiveinf_t drop_b = passive(117, {b, 0, 0, 0}, {0.0f, 0.5f, 0});
    // The unit holds the condition that gives it passive 87: skill c goes at once, d once the npc has used it.
    constexpr gameid::CONDITION_ID held = 0x24000200 + 87;
    // The last parameter decides when the skill goes: 1 drops it at once, 0 only when its id is
    // among those used.
    const info::passiveinf_t now_c = passive(87, {held, c, 1, 1});
    const info::passiveinf_t used_d = passive(87, {held, d, 1, 0});
    candidate_list_t untouched = list_of({a, b, c, d});
    filter_skills_by_passives(*unit, untouched);
    // Without passives nothing is dropped, so the losses below come from the records alone.
    EXPECT_THAT(ids(untouched), ElementsAre(a, b, c, d));

    for (const info::passiveinf_t* record : {&keep_a, &drop_b, &now_c, &used_d}) {
        give(*unit, *record);
    }
    candidate_list_t fresh = list_of({a, b, c, d});
    filter_skills_by_passives(*unit, fresh);
    EXPECT_THAT(ids(fresh), ElementsAre(a, d));
    // Filtering with passive 87 held switches on the record of used ids, which the used case
    // depends on.
    EXPECT_TRUE(logic::ai_of(*unit).ids_enabled);

    // Set by hand in place of the npc really using d; the same filter now drops d as well.
    logic::ai_of(*unit).ids = {d};
    candidate_list_t used = list_of({a, b, c, d});
    filter_skills_by_passives(*unit, used);
    EXPECT_THAT(ids(used), ElementsAre(a));
}

TEST_F(SkillRules, AFloorPassiveDropsAndAddsSkillsByItsMode) {
    // The test floor is of kind 4 and has only a living unit of the id kin.
    const passive_skill_floor_t floor{.floor_kind = 4, .living_unit_of = [](std::int32_t id) { return id == kin; }};
    // Mode 3: only while no living unit of the record's id is on the floor.
    const struct {
        const char* name;
        // The parameters are the floor kind or unit id to test, the skill to drop, the skill to
        // add and its range; the values begin with the rate and the mode. A 0 in place of a skill
        // means none, as in the mode 2 row, which adds c and drops nothing.
        info::passiveinf_t record;
        std::vector<std::int32_t> left;
        std::vector<std::int32_t> gathered;
    } cases[] = {
        {"mode 3 with the unit there", passive(123, {kin, a, c, 0}, {80, 3.0f, 0}), {a, b}, {}},
        {"mode 3 without it", passive(123, {stranger, a, c, 0}, {80, 3.0f, 0}), {b}, {c}},
        {"mode 2 with the unit there", passive(123, {kin, 0, c, 0}, {80, 2.0f, 0}), {a, b}, {c}},
        {"mode 1 on another floor kind", passive(123, {3, a, c, 0}, {80, 1.0f, 0}), {a, b}, {}},
        {"mode 1 on its floor kind", passive(123, {0x104, a, c, 0}, {80, 0.95f, 0}), {b}, {c}},
        {"a drop alone", passive(123, {0, b, 0, 0}, {80, 0, 0}), {a}, {}},
        {"an unknown mode", passive(123, {0, a, c, 0}, {80, 4.0f, 0}), {a, b}, {}},
    };
    for (const auto& test : cases) {
        candidate_list_t list = list_of({a, b});
        gathered_skills_t gathered;
        // A mode that does not hold, or is unknown, changes neither list. Mode 3 with kin present
        // keeps a and b; with the stranger absent a goes and c is gathered.
        add_passive_skill(test.record, floor, list, gathered);
        EXPECT_EQ(ids(list), test.left) << test.name;
        std::vector<std::int32_t> added;
        for (const gathered_skill_t& skill : gathered) {
            added.push_back(skill.entry.id);
            EXPECT_FLOAT_EQ(skill.entry.rate, 80) << test.name;
        }
        EXPECT_EQ(added, test.gathered) << test.name;
    }

    // The added skill keeps the flag of the one it replaced: none was set here.
    candidate_list_t list;
    // Pushed with flag 0, unlike the entries from list_of, so that keep has to come out false.
    push_candidate(list, &entries.emplace_back(info::ranged_entry_t{a, 1, 100, 50}), 0);
    gathered_skills_t gathered;
    // Mode 0 has no condition. The range is packed into one word, the start in the low half and
    // the end in the high half: 0x00070002 is 2 to 7.
    add_passive_skill(passive(123, {0, a, c, 0x00070002}, {60, 0, 0}), floor, list, gathered);
    // An ASSERT, since front() on an empty container is undefined.
    ASSERT_EQ(gathered.size(), 1u);
    EXPECT_FALSE(gathered.front().keep);
    EXPECT_EQ(gathered.front().entry.from, 2);
    EXPECT_EQ(gathered.front().entry.to, 7);
}

TEST_F(SkillRules, OtherSpeciesAreChosenBeforeTheActingUnitsOwn) {
    const auto acting = enemy(kin);
    const auto cousin = enemy(far_kin, {1, 0});
    const auto sibling = enemy(kin, {2, 0});
    const auto other = enemy(stranger, {3, 0});
    const target_pick_t pick{.unit = acting.get()};
    // The ids 100 and 300 differ, so it is the group and not the id that makes two units kin.
    EXPECT_EQ(species_group(*cousin), species_group(*acting));
    // A mixed list gives the one stranger at once.
    EXPECT_EQ(prefer_other_species(pick, {cousin, other, sibling}), other);
    // Only kin: one of them is drawn on the pick engine, whose first step from 77 gives 1712567053, index 1 of 2.
    EXPECT_EQ(prefer_other_species(pick, {cousin, sibling}), sibling);
    // One step in all: the choice from the mixed list drew nothing, and the choice between two kin
    // drew once.
    EXPECT_EQ(logic::ai_of(*acting).engines[1], [] {
        logic::engine64_t engine{77};
        (void)engine.next();
        return engine;
    }());
    // With nobody to choose from the answer is null, so a caller has to test it.
    EXPECT_EQ(prefer_other_species(pick, {}), nullptr);
    EXPECT_EQ(prefer_other_species(pick, {cousin}), cousin);
}

TEST_F(SkillRules, ThePartnerSelectorTakesOnlyALinkedUnitThatIsNotExcluded) {
    const auto acting = enemy(kin);
    const auto partner = enemy(stranger, {1, 0});
    const auto bystander = enemy(stranger, {0, 1});
    const direction_list_t records{{2, 0, {partner}}, {4, 0, {bystander}}};
    // Starts with a stale choice to show that the selector empties the map even when it keeps no
    // direction.
    choice_map_t choices{{7, bystander}};
    target_pick_t pick{.unit = acting.get()};
    EXPECT_THAT(select_partner_directions(pick, records, choices), IsEmpty());
    EXPECT_TRUE(choices.empty());

    (void)unit::unit_t::begin_hold(*acting, *partner);
    // The hold makes partner a linked unit, so direction 2 stays and is entered in choices, while
    // the bystander's direction 4 is dropped.
    const direction_list_t kept = select_partner_directions(pick, records, choices);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().direction, 2);
    EXPECT_EQ(choices.at(2), partner);

    // Exclusion goes by unit id and outweighs the link, which is still in place.
    pick.excluded = {partner->id()};
    EXPECT_THAT(select_partner_directions(pick, records, choices), IsEmpty());
}

TEST_F(SkillRules, CandidateFiltersTestTheSkillRecords) {
    info::skillinf_t attack{.id = a, .kind = 2};
    // The index is 8, and 0x54 is the 84 in the names of the filter functions. Bit 5 marks a and
    // b, bit 7 only b, and bit 4 only c.
    attack.flags.bytes[0x54 - 0x4c] = 1 << 5;
    info::skillinf_t normal{.id = b, .range_id = 0x22ffffff};
    normal.flags.bytes[0x54 - 0x4c] = (1 << 5) | (1 << 7);
    info::skillinf_t friendly{.id = c, .range_id = 0x22000001};
    friendly.flags.bytes[0x54 - 0x4c] = 1 << 4;
    // An attack whose first line, placed before its record, is of another kind.
    constexpr gameid::SKILL_ID led = 0x10000305;
    info::skillinf_t led_attack{.id = led, .kind = 2};
    led_attack.flags.bytes[0x54 - 0x4c] = 1 << 5;
    info::skillinf_t lead_line{.id = led | info::effect_line_bit, .kind = 4};
    lead_line.flags.set(info::skill_flag_t::before_main_record);
    // Without d, so the searches pass over it and drop_missing_skills has something to remove.
    store.data.put_table(info::skill_table, {attack, normal, friendly, led_attack, lead_line});
    candidate_list_t led_first = list_of({led, a});
    // The line of kind 4 comes before the main record, so led does not count as kind 2 although
    // its own record says so, and a is found behind it.
    EXPECT_EQ(first_with_byte84_bit5_kind2(led_first)->skill_id(), a);
    candidate_list_t list = list_of({a, b, c, d});
    EXPECT_EQ(first_with_byte84_bit5_kind2(list)->skill_id(), a);
    EXPECT_EQ(first_with_byte84_bit4(list)->skill_id(), c);
    EXPECT_EQ(first_with_byte84_bit5_marked(list)->skill_id(), b);
    // The normal attack uses the equipped item, the friendly skill the plain one.
    candidate_list_t items = list_of({b, c, a});
    // The second argument is the equipped item. With 0x22000001 equipped both b and c use that
    // item and a is the first left; with 0x22000005 b already differs.
    EXPECT_EQ(first_not_item_0x22000001(items, 0x22000001)->skill_id(), a);
    EXPECT_EQ(first_not_item_0x22000001(items, 0x22000005)->skill_id(), b);

    candidate_list_t unusable = list;
    drop_unusable_skills(unusable);
    EXPECT_THAT(ids(unusable), ElementsAre(b));
    candidate_list_t missing = list;
    drop_missing_skills(missing);
    EXPECT_THAT(ids(missing), ElementsAre(a, b, c));
    drop_skills_with_value_2(missing);
    // Follows on from the list without d: a is the one of the three with kind 2, so it goes.
    EXPECT_THAT(ids(missing), ElementsAre(b, c));

    // Rates of 100 and more come first unless they are normal attacks; the two ends change places.
    entries.clear();
    // The lists above were given addresses of the entries just cleared, so only this one may be
    // read from here on.
    candidate_list_t rates;
    for (const auto& [id, rate] : std::vector<std::pair<std::int32_t, float>>{{c, 10}, {b, 100}, {d, 20}, {a, 100}}) {
        push_candidate(rates, &entries.emplace_back(info::ranged_entry_t{id, 1, 100, rate}), 1);
    }
    partition_strong_skills(rates);
    // The swap does not keep the order. From c, b, d, a the search from the left stops at c, the
    // one from the right at a, and they trade places. b has a rate of 100 but is a normal attack,
    // so it stays among the rest.
    EXPECT_THAT(ids(rates), ElementsAre(a, b, d, c));
}

} // namespace
} // namespace velmora::battle::ai
