/*
 * Checks how the rule tables are prepared on loading and what their lookups answer. Most tests put
 * small tables or config values into a data folder and then call the same finders as the game, so
 * sorting, defaults and adjustments made on loading are covered along with the search. The rows
 * are chosen around edges: duplicates, missing ids, unsigned keys, range ends and empty tables. A
 * few tests need no files and call pure functions on records built in place.
 */
#include "data/game_data.h"
#include "data/support/data_folder.h"
#include "data/tables/companion.h"
#include "data/tables/condition.h"
#include "data/tables/difficulty.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "data/tables/level.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/tables/voice.h"
#include "foundation/support/log_capture.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace velmora::info {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class Tables : public testing::Test {
protected:
    // Declared before the folder, so it is constructed first and destroyed last, and is in place
    // while the folder is set up and torn down.
    test::log_capture_t log;
    test::data_folder_t data;
};

// Keeps the order of the refs, so a test can check selection and sorting with one matcher.
std::vector<int> ids_of(const std::vector<entry_ref_t>& refs) {
    std::vector<int> ids;
    for (const entry_ref_t& ref : refs) {
        ids.push_back(ref.entry->id);
    }
    return ids;
}

TEST(UnitRecords, SuppliesAreItemsUpToMaterialsOfTheirAppearance) {
    struct case_t {
        unit_kind_t kind;
        std::int32_t appearance;
        bool food;
    };
    // Both the kind and the appearance must fit. Valuables and fixtures fail by kind although they
    // look like food, and the weapon fails here by appearance only.
    for (const auto& [kind, look, food] :
         {case_t{unit_kind_t::consumable, appearance::food, true},
          case_t{unit_kind_t::material, appearance::food, true}, case_t{unit_kind_t::valuable, appearance::food, false},
          case_t{unit_kind_t::fixture, appearance::food, false},
          case_t{unit_kind_t::weapon, appearance::breakable, false}}) {
        const unitinf_t record{.appearance_id = look, .kind = kind};
        EXPECT_EQ(is_supply_of(record, appearance::food), food) << static_cast<int>(kind);
    }
    const unitinf_t breakable{.appearance_id = appearance::breakable, .kind = unit_kind_t::weapon};
    EXPECT_TRUE(is_supply_of(breakable, appearance::breakable));
    // The appearance is compared with the one asked for, so last_supply does not match everything
    // up to it.
    EXPECT_FALSE(is_supply_of(breakable, appearance::last_supply));
}

TEST_F(Tables, UnitsAndSkillsKnowTheirPlaceInTheFile) {
    // The stored order of 99 must not survive loading: it is replaced by the place in the file,
    // counted from 0. That place is kept even though the ids are out of sequence.
    data.put_table(unit_table, {{.id = 30, .order = 99}, {.id = 10, .order = 99}});
    data.put_table(skill_table, {{.id = 7}, {.id = 2}, {.id = 2}});
    EXPECT_EQ(find_unitinf(30)->order, 0);
    EXPECT_EQ(find_unitinf(10)->order, 1);
    // Of two skills with the same id the earlier one in the file is found, at place 1 and not 2.
    EXPECT_EQ(skillinf_lookup(2)->order, 1);
}

TEST_F(Tables, VoicesAndRoomsSortByUnsignedKeyAndRaceNumbersByUnit) {
    // As signed numbers, 0x81020003 and the room id 0x80000000 would be negative and sort first.
    // The keys are unsigned, so both go last.
    data.put_table(sound::voice_table, {{.key = 0x81020003, .name = u"high"}, {.key = 0x01000001}});
    data.put_table(stratum::room_table, {{.id = 0x80000000}, {.id = 1}});
    data.put_table(race_number_table, {{1, 20, 5}, {196610, 10, 6}, {1, 10, 7}});

    // The arguments are the parts of the key 0x81020003: 3 in the low half, 2 in the next byte,
    // and -127, which is 0x81 as a signed byte, on top.
    EXPECT_EQ(sound::find_voiceinf(3, 2, -127), &sound::voice_table.records()[1]);
    EXPECT_EQ(sound::voice_table.records()[1].name, u"high");
    EXPECT_EQ(stratum::room_table.records()[0].id, 1u);
    // The last row comes first after sorting, ahead of unit 20 in its own category and of the
    // other row for unit 10.
    EXPECT_EQ(race_number_table.records()[0].race_number, 7);
    // Unit 10 has a row in two categories and must give the 6 of this one, not the 7 of category
    // 1. Unit 20 is listed in category 1 only, so it gives 0.
    EXPECT_EQ(find_raceno(companion_race_category, 10), 6);
    EXPECT_EQ(find_raceno(companion_race_category, 20), 0);
}

TEST_F(Tables, ANewGameReloadsTheRulesButNotTheRaceNumbers) {
    data.put_table(unit_table, {{.id = 1}});
    data.put_table(race_number_table, {{1, 1, 1}});
    // Makes sure both tables are loaded before their files are emptied; otherwise the check after
    // the reset would prove nothing.
    ASSERT_TRUE(find_unitinf(1) && find_raceno(1, 1));
    test::write_file(test::game_folder() / "data/btUnit.dat", "");
    test::write_file(test::game_folder() / "data/btRaceNo.dat", "");

    reset_rule_data();
    EXPECT_EQ(find_unitinf(1), nullptr);
    // Still answered from the first load, as the file on disk is empty by now.
    EXPECT_EQ(find_raceno(1, 1), 1);
}

TEST_F(Tables, FieldsAreFoundByNameInAnyCase) {
    using stratum::find_fieldinf;
    // Without a table the lookup still gives a record, with id 0, so callers need no null check.
    EXPECT_EQ(find_fieldinf("cave").id, 0u);

    // The second byte of the last name's character is an 'a'.
    data.put_table(stratum::field_table, {{1, "wood\\Start", NAN, 0.5f},
                                          {2, "", 0.75},
                                          {0x2dffffff, "hidden"},
                                          {4, "cave", 0.25},
                                          {5, "CAVE"},
                                          {6, "\x83\x61z"}});
    // The name is stored in upper case. The NAN shadow is filled with the 0.75 of record 2, while
    // the 0.5 given by the record itself stays.
    EXPECT_THAT(find_fieldinf("WOOD\\start"),
                testing::FieldsAre(1, "WOOD\\START", 0.75, 0.5f, 0, testing::_, testing::_));
    // Records 4 and 5 have the same name once case is ignored, and the earlier one wins.
    EXPECT_EQ(find_fieldinf("Cave").shadow, 0.25);
    // The record with id 0x2dffffff answers to ":" and not to its stored name, so looking for
    // "hidden" falls back to record 2 like an unknown name.
    EXPECT_EQ(find_fieldinf(":").id, 0x2dffffffu);
    EXPECT_EQ(find_fieldinf("hidden").id, 2u);
    // Raising each byte alone would turn 0x61 into 0x41 and make a different character. Only the
    // single-byte z may change.
    EXPECT_EQ(find_fieldinf("\x83\x61Z").name, "\x83\x61Z");
}

TEST_F(Tables, FloorsCapTheWeightOfTheTunedColumn) {
    using weights_t = std::array<float, 16>;
    using enum floor_flag_t;
    const weights_t stored{5, 2, 0, 3};
    const auto weights_of = [](int id) { return find_floorinf(id)->race_weights; };
    data.put_table(floor_table, {{.id = 1, .race_weights = stored},
                                 {.id = 2, .race_weights = stored, .flags = {first_weight_cap}},
                                 {.id = 3, .race_weights = stored, .flags = {first_weight_cap, second_weight_cap}},
                                 {.id = 4, .race_weights = {5}, .flags = {first_weight_cap}},
                                 {.id = 5, .race_weights = {2, 9}, .flags = {first_weight_cap}}});
    EXPECT_EQ(weights_of(2), stored);
    // Columns count from 1 to 16, so 0, 17 and an empty cell leave the weights alone.
    for (const config_cell_t& column : {config_cell_t(0), config_cell_t(17), config_cell_t()}) {
        data.put_config({{98, column}});
        EXPECT_EQ(weights_of(2), stored);
    }

    data.put_config({{98, 1}, {99, 2}, {100, 4}});
    EXPECT_EQ(weights_of(1), stored);
    // Column 1 is cut from 5 to the cap of 2, and the 3 left over is split between the two other
    // columns with a weight: 2 + 1.5 and 3 + 1.5. The zero column stays zero.
    EXPECT_EQ(weights_of(2), (weights_t{2, 3.5, 0, 4.5}));
    // With both flags the cap is 4, so 1 is split and each of the others gains 0.5.
    EXPECT_EQ(weights_of(3), (weights_t{4, 2.5, 0, 3.5}));
    // No other column can take the excess, so the weight stays above the cap.
    EXPECT_EQ(weights_of(4), (weights_t{5}));
    // A weight that equals the cap is not changed, nor is a larger one in another column.
    EXPECT_EQ(weights_of(5), (weights_t{2, 9}));
}

TEST_F(Tables, AStageIdFindsItsFirstFloor) {
    data.put_table(floor_table,
                   {{.id = 0x25000001}, {.id = 8, .stage_id = 0x25000001}, {.id = 7, .stage_id = 0x25000001}});
    // A stage id is compared with stage_id, so the record whose own id is 0x25000001 is passed
    // over. Of the two matches the lower id wins, although it comes later in the file.
    EXPECT_EQ(find_floorinf(0x25000001)->id, 7);
    EXPECT_EQ(find_floorinf(0x25000002), nullptr);
}

TEST_F(Tables, AMissingDifficultyTakesItsNeighbourTowardsZero) {
    struct case_t {
        std::vector<difficultyinf_t> table;
        std::vector<std::pair<int, int>> found;
    };
    // Normally the search goes towards zero: -5 takes -2, 2 takes 0 and 7 takes 3. If nothing lies
    // that way, the record farthest out on that side is used, so 1 takes 3 from {2, 3} and -1
    // takes -4. A missing 0, or an empty table, gives a default record with id 0.
    const std::vector<case_t> cases{
        {{{-2}, {0}, {3}}, {{-5, -2}, {-1, 0}, {0, 0}, {2, 0}, {3, 3}, {7, 3}}},
        {{{2}, {3}}, {{0, 0}, {1, 3}}},
        {{{-4}, {-3}}, {{-1, -4}}},
        {{}, {{-1, 0}, {0, 0}, {1, 0}}},
    };
    for (const auto& [table, found] : cases) {
        data.put_table(difficulty_table, table);
        for (const auto& [difficulty, id] : found) {
            EXPECT_EQ(find_difficultyinf(difficulty).id, id) << difficulty;
        }
    }
    // The table is still empty from the last case, so this reads the default record; its factor of
    // 1 leaves experience unscaled.
    EXPECT_EQ(find_difficultyinf(1).experience_factor, 1);
}

TEST(StepTable, EndsAtAZeroThreshold) {
    const step_table_t<std::int16_t> steps{{{3, 30}, {5, 50}, {0, 1}, {99, 2}}};
    EXPECT_EQ(pick_step_value(5, steps, -1), 50);
    // 6 matches neither 3 nor 5, and the zero threshold ends the search before {99, 2}, so the
    // fallback is returned.
    EXPECT_EQ(pick_step_value(6, steps, -1), -1);
}

TEST_F(Tables, LevelRecordsFollowTheLevelTable) {
    using enum level_result_t::kind_t;
    using mode_t = level_record_t::mode_t;
    // The row number is the level and the second value the experience where it starts: 10 for
    // level 2, 30 for level 3, 60 for level 4. Levels past the table need INT_MAX and so are out
    // of reach.
    data.put_table(level_table, {{0, 0}, {0, 0}, {0, 10}, {0, 30}, {0, 60}});
    EXPECT_EQ(exp_for_level(-1), 0);
    EXPECT_EQ(exp_for_level(5), INT_MAX);
    EXPECT_EQ(level_record_t::at_level(3), (level_record_t{3, 3, 30}));
    EXPECT_EQ(level_record_t::at_level(-3), level_record_t());

    struct case_t {
        level_record_t before;
        int level, cap;
        mode_t mode;
        level_record_t after;
        level_result_t result;
    };
    // A rise starts at the new level's first point, and a fall cuts experience to one below the
    // next level, here 29, or to 10 in reset mode. The requested level is held between 1 and the
    // cap. The result carries the highest level before and after, which a fall does not lower.
    // With the level unchanged, only the always mode trims the experience.
    for (auto [record, level, cap, mode, after, result] : {
             case_t{{2, 2, 15}, 9, 3, mode_t::on_change, {3, 3, 30}, {new_max, 2, 3}},
             case_t{{2, 4, 15}, 3, 9, mode_t::on_change, {3, 4, 30}, {rose, 4, 4}},
             case_t{{4, 4, 70}, 2, 9, mode_t::on_change, {2, 4, 29}, {fell, 4, 4}},
             case_t{{4, 4, 70}, 2, 9, mode_t::reset, {2, 4, 10}, {fell, 4, 4}},
             case_t{{4, 4, 70}, 0, 9, mode_t::on_change, {1, 4, 0}, {fell, 4, 4}},
             case_t{{2, 2, 70}, 2, 9, mode_t::on_change, {2, 2, 70}, {}},
             case_t{{2, 2, 70}, 2, 9, mode_t::always, {2, 2, 29}, {}},
         }) {
        EXPECT_EQ(record.update(level, cap, mode), result);
        EXPECT_EQ(record, after);
    }

    level_record_t record;
    record.set_experience(30, 9);
    EXPECT_EQ(record, (level_record_t{3, 3, 30}));
    // Negative experience counts as 0 and gives level 1, while the highest level reached stays 3.
    record.set_experience(-5, 9);
    EXPECT_EQ(record, (level_record_t{1, 3, 0}));
}

TEST_F(Tables, LevelCapsAreTuned) {
    EXPECT_EQ(level_cap_for_kind(level_cap_kind_t::player), 100);
    data.put_config({{6, 60}, {8, 80}});
    EXPECT_EQ(level_cap_for_kind(level_cap_kind_t::player), 60);
    EXPECT_EQ(level_cap_for_kind(level_cap_kind_t::companion), 80);
}

TEST_F(Tables, MasterEntriesGoByLevelOrByRank) {
    // An entry is an id, a first level and the level where it ends, that one excluded. A first
    // level of 32767 marks an entry by rank, with the rank needed in the third place. Entries with
    // id 0 are skipped.
    data.put_table(master_table, {{0, {{{9, 1, 9}}}}, {7, {{{1, 1, 5}, {0, 1, 9}, {2, 5, 32767}, {3, 32767, 40}}}}});
    EXPECT_THAT(ids_of(master_entries_for_level(7, 4, 39)), ElementsAre(1));
    // At level 5 the range 1 to 5 is over and the one from 5 begins; rank 40 just meets the need
    // of entry 3.
    EXPECT_THAT(ids_of(master_entries_for_level(7, 5, 40)), ElementsAre(2, 3));
    // Level 0 takes the level entries whatever their range.
    EXPECT_THAT(ids_of(master_entries_for_level(7, 0, 32767)), ElementsAre(1, 2, 3));
    // Master 0 has no entries, even though its record holds one that covers level 4.
    EXPECT_THAT(master_entries_for_level(0, 4, 0), IsEmpty());
}

TEST_F(Tables, TheDeviltryViewOrdersSkillsAndSpreadsTheirCosts) {
    // The cost of 500 is void because of the flag, so this skill counts as free. Skill 6 of the
    // other table is left out here on purpose.
    data.put_table(skill_table, {{.id = 1, .dp_cost = 500, .flags = {skill_flag_t::no_dp_cost}},
                                 {.id = 4, .dp_cost = 60},
                                 {.id = 2, .dp_cost = 20},
                                 {.id = 5, .dp_cost = 90},
                                 {.id = 3, .dp_cost = 20}});
    data.put_table(deviltry_table,
                   {{1, 0, 0, 1}, {2, 0, 4, 1}, {3, 0, 0, 1}, {4, 2, 25, 1}, {5, 3, 30, 1}, {6, 0, 40, 1}});

    const deviltry_view_t view = build_deviltry_view(2);
    // Costs fall from 60 to free, and the two skills that cost 20 stay in id order. Skill 5 asks
    // for 3 where 2 is given, and 6 has no skill record, so both are dropped.
    EXPECT_THAT(ids_of(view.entries), ElementsAre(4, 2, 3, 1));
    // The row was stored as {4, 2, 25, 1}; the view holds an adjusted entry in place of the stored
    // numbers.
    EXPECT_THAT(*view.entries[0].entry, testing::FieldsAre(4, 0, 32767, 1));
    EXPECT_EQ(view.top, 60);
    // 20 in 5 steps, then 40 more in 20 more steps.
    EXPECT_THAT(view.steps, ElementsAre(Pair(20, 0x1.000002p2f), Pair(60, 0x1.000002p1f)));
}

// Capturing 113 gives 513, the third of the family, because both are spoofers. The others keep the
// stored companion: 111 is not a third, 523 is no spoofer, 133 is none either, and 143 has no unit
// record.
TEST_F(Tables, TheThirdSpooferOfAFamilyIsCapturedAsAThird) {
    const auto spoofer = [](int id) { return unitinf_t{.id = id, .flags = {unit_flag_t::spoofer}}; };
    data.put_table(unit_table, {spoofer(111), spoofer(113), spoofer(123), spoofer(513), {.id = 133}, {.id = 523}});
    data.put_table(capture_table, {{111, 510}, {113, 510, 6}, {123, 520}, {133, 510}, {143, 510}});

    for (const auto& [race, companion] : {std::pair(113, 513), {111, 510}, {123, 520}, {133, 510}, {143, 510}}) {
        EXPECT_EQ(related_unitinf(race)->companion_id, companion) << race;
    }
    EXPECT_EQ(related_unitinf(113)->certain_attempt, 6);
    // 513 is only reached as a companion and has no capture row of its own.
    EXPECT_FALSE(related_unitinf(513));
}

TEST_F(Tables, KnowsWhichEffectsAreHostile) {
    data.put_table(condition_table, {{.id = 1}, {.id = 2, .flags = {condition_flag_t::harmful}}});
    const auto hostile = [](int kind, parameter_words_t<5> params = {}) {
        return condition_entry_is_marked({.kind = kind, .params = params});
    };
    // Kind 34 is hostile by itself, kind 8 through a negative third parameter, and kind 4 through
    // the condition it names, if that is harmful.
    EXPECT_TRUE(hostile(34) && hostile(8, {0, 0, -1}) && hostile(4, {2}));
    // A negative fourth parameter does not count for kind 8, and for kind 4 an unknown condition,
    // 3, is not hostile.
    EXPECT_FALSE(hostile(3) || hostile(8, {1, 0, 0, -1}) || hostile(4, {1}) || hostile(4, {3}));
}

TEST(TargetMask, TakesOrSparesTheSidesThatItNames) {
    struct case_t {
        std::uint8_t mask;
        std::uint16_t sides;
        bool taken;
    };
    // Further bits can turn an answer round: 0x01 takes side 0x001, but 0x41 spares it.
    for (const auto [mask, sides, taken] :
         {case_t{0x01, 0x001, true}, case_t{0x03, 0x001, true}, case_t{0x02, 0x001, false}, case_t{0x02, 0x002, true},
          case_t{0x05, 0x002, true}, case_t{0x09, 0x200, false}, case_t{0x11, 0x200, true}, case_t{0x21, 0x008, true},
          case_t{0x21, 0x400, true}, case_t{0x41, 0x001, false}}) {
        EXPECT_EQ(flags_compatible(mask, sides), taken) << int{mask} << ' ' << sides;
    }
    EXPECT_THAT((std::array{flag_level(0x0002), flag_level(0x0400), flag_level(0x0300)}), ElementsAre(0, 1, 2));
}

TEST(ItemCategory, GoesByKindThenByAppearance) {
    using enum unit_kind_t;
    struct case_t {
        unit_kind_t kind;
        int mask, appearance, category;
    };
    // Consumables, protectors and accessories have a fixed category. The two materials share the
    // mask 1, so their appearance alone puts them in 8 and 12. The mask travels in stack_limit.
    for (const auto [kind, mask, appearance, category] :
         {case_t{consumable, 0, 0x21000060, 6}, case_t{protector, 0, 0, 7}, case_t{accessory, 0, 0, 8},
          case_t{weapon, 0x14, 0x21000020, 3}, case_t{weapon, 0x20, 0x21000024, 5}, case_t{material, 1, 0x21000081, 8},
          case_t{material, 1, 0x21000063, 12}, case_t{valuable, 1, 0x21000025, 13}}) {
        EXPECT_EQ(entry_category({.appearance_id = appearance, .kind = kind, .item = {.stack_limit = mask}}), category);
    }
}

} // namespace
} // namespace velmora::info
