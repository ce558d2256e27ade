/*
 * Drives the camp's skill, deviltry, summoning and placement lists against a scripted floor, and
 * checks what they show and what a choice sets off. The fixture puts texts and skill records in
 * place and connects the menus; a test then fills the floor's lists and opens a command, or builds
 * single rows by hand over a bare scene. Choices run through the real menus back to the scripted
 * floor, which records uses and previews, so results are read from its vectors, from the menu
 * sounds and from the row texts.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/skill_and_companion_connect.h"
#include "camp/menu/skill_lists.h"
#include "camp/support/menu_fixture.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using namespace velmora;
using testing::ElementsAre;

// Section "1" is keyed by the decimal form of the ids declared below: "268435461" is 0x10000005,
// spark. A new id needs its name added here under its decimal key.
constexpr std::string_view texts = R"json({
  "0": {"18": "*", "37": "Skills", "38": "Deviltry", "43": "Close", "60": "Placement", "128": "Cost", "129": "Level",
        "130": "Lv %d", "131": "Empty", "137": "Free", "169": "All", "193": "Second",
        "194": ["Lent by %s", "", "", "Not yet"]},
  "1": {"0": "Nobody", "10": "Mira", "20": "Moth", "268435461": "Spark", "268435462": "Gust", "335544321": "Echo",
        "318767105": "Soon", "268435500": "Summon", "16777217": "Pip", "16777218": "Moss"}
})json";

constexpr std::uint32_t spark = 0x10000005;
constexpr std::uint32_t gust = 0x10000006;
constexpr std::uint32_t echo = 0x14000001;
constexpr std::uint32_t soon = 0x13000001;
constexpr std::uint32_t summon = 0x1000002C;
constexpr std::int32_t pip = 0x01000001;
constexpr std::int32_t moss = 0x01000002;

/// A floor's answers: which skills the character has and may use, and which companions stand on it.
class floor_io_t final : public camp::camp_io_t {
public:
    [[nodiscard]] data::ability_list_t ability_entries() const override { return own; }
    [[nodiscard]] data::ability_list_t passive_ability_entries() const override { return shared; }
    [[nodiscard]] data::ability_map_t passive_ability_map() const override { return owners; }
    [[nodiscard]] data::ability_list_t live_ability_entries() const override { return devil; }
    // A null skill gives false even when `ready` is set, so an id without a record is not reported
    // as usable.
    [[nodiscard]] bool skill_ready(const skill_t* skill) const override { return ready && skill; }
    [[nodiscard]] bool deviltry_ready(const skill_t* skill) const override { return ready && skill; }
    [[nodiscard]] bool valet_present(std::int32_t unit) const override { return present.contains(unit); }
    // The one `ready` flag governs skills, deviltry and summoning alike; a companion listed in
    // `present` stays uncallable even when it is set.
    [[nodiscard]] bool can_summon(std::int32_t unit) const override { return ready && !present.contains(unit); }
    // Notes the range id that a preview asks for, or -1 for a null skill, and answers with an
    // empty aim.
    camp::aim_t aim(const skill_t* skill) override {
        aimed.push_back(skill ? skill->range_id : -1);
        return {};
    }
    result_id use_skill(const skill_t* skill, input_t&) override {
        used.push_back(skill ? skill->id : 0);
        return result_close_tree;
    }
    // Adds two numbers for one call, the skill's id and then the unit, where a plain skill use
    // adds one.
    result_id use_summon(const skill_t* skill, std::int32_t unit, input_t&) override {
        used.push_back(skill ? skill->id : 0);
        used.push_back(unit);
        return result_close_tree;
    }

    data::ability_list_t own, shared, devil;
    data::ability_map_t owners;
    bool ready = false;
    std::set<std::int32_t> present;
    std::vector<std::int32_t> used;
    std::vector<std::int32_t> aimed;
};

struct SkillLists : test::menu_fixture_t {
    SkillLists() {
        data.put_document(u"btText", texts);
        // A placement by its first parameter's range.
        info::skillinf_t placing{.id = static_cast<std::int32_t>(gust), .mp_cost = -5, .range_id = 4, .kind = 55};
        // The parameter differs from range_id 4, so a preview that reports 9 proves that the
        // parameter was taken.
        placing.params[0] = 9;
        placing.flags.set(info::skill_flag_t::places_companions);
        // Soon has a name but gets no record here, so a row for it has nothing but the id to go
        // by. Echo and Summon keep a cost of 0.
        data.put_table(info::skill_table, {info::skillinf_t{.id = static_cast<std::int32_t>(spark), .mp_cost = 3},
                                           placing, info::skillinf_t{.id = static_cast<std::int32_t>(echo)},
                                           info::skillinf_t{.id = static_cast<std::int32_t>(summon)}});
        camp::connect_skill_and_companion_menus();
        // Character 10 is Mira, the one in play; entries in `owners` under 20 belong to Moth, her
        // partner.
        data::set_ivalue(data::ivalue::player_id, 10);
    }

    /// A storage screen over the floor's answers, for rows made by hand.
    std::shared_ptr<camp::system_t> start_scene() {
        // Two frames do where no input follows; open_command_list() waits longer, because a new
        // screen ignores input at first.
        camp::start_camp_process(floor, std::make_shared<camp::storage_t>());
        frames(2);
        return camp::current_camp();
    }

    // The result is built from the address of `ranged`, so the tests pass the fixture's own
    // members and not temporaries.
    static info::entry_ref_t entry(const info::ranged_entry_t& ranged) { return {&ranged, 0, true}; }

    std::shared_ptr<camp::itemlike_menu_t> open(std::int32_t command) {
        return open_command_list(floor, std::make_shared<camp::storage_t>(), command);
    }

    // First column of each line, with headings and the close row included.
    std::vector<std::u16string> texts_of(camp::itemlike_menu_t& menu) {
        std::vector<std::u16string> shown;
        for (std::int32_t line = 0; line < menu.widget()->line_count(); ++line) {
            shown.push_back(line_text(*menu.widget(), line));
        }
        return shown;
    }

    const info::ranged_entry_t spark_entry{.id = static_cast<std::int32_t>(spark)};
    const info::ranged_entry_t gust_entry{.id = static_cast<std::int32_t>(gust)};
    const info::ranged_entry_t echo_entry{.id = static_cast<std::int32_t>(echo)};
    const info::ranged_entry_t soon_entry{.id = static_cast<std::int32_t>(soon)};
    const info::ranged_entry_t summon_entry{.id = static_cast<std::int32_t>(summon)};
    std::shared_ptr<floor_io_t> floor = std::make_shared<floor_io_t>();
};

TEST_F(SkillLists, OwnSkillsComeFirstThenTheSecondGroupThenWhatThePartnerLends) {
    // Echo is given first but shows after Spark: its id begins with 0x14 and lands below the
    // "Second" heading, while Spark's begins with 0x10 and stays above it.
    floor->own = {entry(echo_entry), entry(spark_entry)};
    // Gust belongs to Moth alone, so Moth lends it to Mira; Spark is Mira's own and is not lent back.
    floor->shared = {entry(gust_entry), entry(spark_entry)};
    // The outer key is the skill, the inner one the character who owns it.
    floor->owners[static_cast<std::int32_t>(gust)].emplace(20, &gust_entry);
    floor->owners[static_cast<std::int32_t>(spark)].emplace(10, &spark_entry);
    auto list = open(camp::command::skills);
    ASSERT_TRUE(list);
    EXPECT_THAT(texts_of(*list), ElementsAre(u"*Spark", u"Second", u"*Echo", u"Lent by Moth", u"*Gust", u"Close"));
    // Six lines show, yet rows() gives five: the "Second" heading is not part of the count.
    EXPECT_EQ(list->plugin().rows(), 5) << "two own, one lent, its heading and the close row outside a battle";
    // The last argument picks the text column: 0 is the name, 1 the cost, here padded to four
    // characters.
    EXPECT_EQ(line_text(*list->widget(), 0, 1), u"   3");
    EXPECT_EQ(line_text(*list->widget(), 4, 1), u"All") << "a negative cost takes all";
    shot("skill_list");
}

TEST_F(SkillLists, AnotherCharacterInPlayGetsTheHeadingOfNobody) {
    data::set_ivalue(data::ivalue::player_id, 30);
    // Moth offers Gust just as in the test above, so the empty result comes from the player's id
    // alone.
    floor->shared = {entry(gust_entry)};
    floor->owners[static_cast<std::int32_t>(gust)].emplace(20, &gust_entry);
    const std::shared_ptr<camp::system_t> scene = start_scene();
    ASSERT_TRUE(scene);
    camp::skill_menu_t::plugin_t plugin(*scene);
    EXPECT_TRUE(plugin.shared_list().empty()) << "only 10 and 20 are lent skills";
    EXPECT_EQ(camp::partner_race(30), 0);
}

TEST_F(SkillLists, CostTextsFollowTheRecordTheDifficultyAndThePlaceholders) {
    // The pointer that start_scene() returns is a temporary, so this reference relies on the
    // running camp to keep the scene alive.
    auto& scene = *start_scene();
    using row_t = camp::skill_menu_t::data_t;
    EXPECT_EQ(row_t(scene, spark).right_text(), u"   3");
    EXPECT_EQ(row_t(scene, gust).right_text(), u"All");
    // Neither 0x10000077 nor Soon has a record, but they differ: the first shows a cost of 0,
    // while the placeholder shows a blank, has an empty shortcut key and cannot be registered.
    EXPECT_EQ(row_t(scene, 0x10000077).right_text(), u"   0") << "without a record";
    EXPECT_EQ(row_t(scene, soon).right_text(), u"");
    EXPECT_EQ(row_t(scene, soon).shortcut_key(), (camp::itemlike_data_t::key_t{0, 0}));
    EXPECT_FALSE(row_t(scene, soon).registrable());

    info::difficultyinf_t easy{.id = 2};
    easy.flags.set(info::difficulty_flag_t::mp_free);
    data.put_table(info::difficulty_table, {easy});
    // The flag of the current difficulty overrides both kinds of cost: Spark's 3 and Gust's "All"
    // each turn into 0.
    set_named_int("Difficulty", 2);
    EXPECT_EQ(row_t(scene, spark).right_text(), u"   0");
    EXPECT_EQ(row_t(scene, gust).right_text(), u"   0");
    set_named_int("Difficulty", 3);
    EXPECT_EQ(row_t(scene, gust).right_text(), u"All") << "no record of that difficulty";
}

TEST_F(SkillLists, DeviltryCostsShowAsAShareOfTheGauge) {
    // The records separate three cases: a cost of 7 shows as a percentage, a cost of 0 without the
    // flag stays blank, and the flag gives "Free". An id without a record is blank too.
    info::skillinf_t free{.id = 0x10000100};
    free.flags.set(info::skill_flag_t::no_dp_cost);
    data.put_table(info::skill_table,
                   {info::skillinf_t{.id = 0x10000101, .dp_cost = 7}, info::skillinf_t{.id = 0x10000102}, free});
    auto& scene = *start_scene();
    using row_t = camp::devil_menu_t::data_t;
    EXPECT_EQ(row_t(scene, 0x10000101, true).right_text(), u"     7%");
    EXPECT_EQ(row_t(scene, 0x10000102, true).right_text(), u"");
    EXPECT_EQ(row_t(scene, 0x10000100, true).right_text(), u"Free");
    EXPECT_EQ(row_t(scene, 0x10000999, true).right_text(), u"");
    floor->ready = true;
    EXPECT_TRUE(row_t(scene, 0x10000101, true).enabled());
    // The floor still answers yes here, so a row needs both the floor's consent and the list's own
    // flag.
    EXPECT_FALSE(row_t(scene, 0x10000101, false).enabled()) << "the list says it is not usable";
}

TEST_F(SkillLists, OnAFloorAUsableSkillIsUsedAndEndsTheScreens) {
    floor->own = {entry(spark_entry)};
    floor->ready = true;
    auto list = open(camp::command::skills);
    ASSERT_TRUE(list);
    // The floor answers this use with result_close_tree, which ends the screens. `list` still
    // holds the menu, so it can be asked about its state afterwards.
    choose(0);
    EXPECT_THAT(floor->used, ElementsAre(static_cast<std::int32_t>(spark)));
    EXPECT_FALSE(list->adopted());
}

TEST_F(SkillLists, BetweenExpeditionsTheSkillsShowButRefuse) {
    // `ready` stays false, so Spark is refused without reaching use_skill(). Soon takes another
    // path and opens a notice although nothing is ready.
    floor->own = {entry(spark_entry), entry(soon_entry)};
    auto list = open(camp::command::skills);
    ASSERT_TRUE(list);
    choose(0);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_TRUE(floor->used.empty());
    // The heard() above has also run the refusal sound out, so the next one heard belongs to this
    // choice.
    choose(1);
    EXPECT_EQ(heard(), u"se001") << "a placeholder answers with its notice";
    EXPECT_EQ(front_text(), u"Not yet");
}

TEST_F(SkillLists, TheSummoningRowOpensTheCompanionsItCanCall) {
    for (const std::int32_t unit : {pip, moss}) {
        data::edit_dvalet_table()[unit].unit_id = unit;
    }
    data::edit_dvalet_table()[moss].level.level = 4;
    floor->own = {entry(summon_entry)};
    // Moss stands on the floor and Pip does not; both still get a row, and Moss is told apart by
    // the colour.
    floor->present = {moss};
    auto list = open(camp::command::skills);
    ASSERT_TRUE(list);
    // Summon opens its list even with `ready` false; the refusal comes one step later, when a
    // companion's row is chosen.
    choose(0);
    EXPECT_EQ(heard(), u"se001");
    auto companions = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(companions && companions != list);
    EXPECT_EQ(companions->plugin().title(), u"Summon");
    EXPECT_THAT(texts_of(*companions), ElementsAre(u"Pip", u"Moss", u"Close"));
    EXPECT_EQ(line_text(*companions->widget(), 1, 1), u"Lv 4");
    // GetItem takes the text column and then the line, so this is the name in the second line,
    // Moss.
    EXPECT_EQ(companions->widget()->grid().GetItem({0, 1})->color(), 0xFFFFFF00U) << "on the floor already";
    choose(0);
    EXPECT_EQ(heard(), u"se003") << "the skill cannot be used now, so no row can be chosen";
    EXPECT_TRUE(floor->used.empty());
}

TEST_F(SkillLists, ASummonedCompanionIsCalledWithTheSkill) {
    data::edit_dvalet_table()[pip].unit_id = pip;
    floor->ready = true;
    // floor->own is empty: the command brings the Summon skill itself, as the recorded use below
    // shows.
    auto list = open(camp::command::summon);
    ASSERT_TRUE(list);
    // A row made by hand, to check that its shortcut key pairs the skill with the companion.
    const camp::summon2_menu_t::data_t row(list->scene(), pip,
                                           info::skillinf_lookup(static_cast<std::int32_t>(summon)));
    EXPECT_EQ(row.shortcut_key(), (camp::itemlike_data_t::key_t{summon, static_cast<std::uint32_t>(pip)}));
    choose(0);
    EXPECT_THAT(floor->used, ElementsAre(static_cast<std::int32_t>(summon), pip));
}

TEST_F(SkillLists, ThePlacementListHoldsThePlacingSkillsUsableWithCompanionsInTheParty) {
    floor->ready = true;
    // floor->own is empty, so the list does not come from the character's skills: Gust appears
    // because its record has places_companions set, which the other records lack.
    auto list = open(camp::command::repos);
    ASSERT_TRUE(list);
    EXPECT_THAT(texts_of(*list), ElementsAre(u"Gust", u"Close"));
    const camp::repos_menu_t::data_t row(list->scene(), gust);
    EXPECT_FALSE(row.enabled()) << "no companion in the party";
    camp::itemlike_data_t::tokens_t tokens;
    row.on_entry(tokens);
    EXPECT_TRUE(floor->aimed.empty()) << "a placement that cannot be used previews no reach";
    // The same row object turns enabled after this, so the party is looked up at each call and not
    // when the row is built.
    data::edit_avalet_table().insert(pip);
    EXPECT_TRUE(row.enabled());
    row.on_entry(tokens);
    EXPECT_THAT(floor->aimed, ElementsAre(9)) << "the reach of the range that the placement names";

    // For kind 55, described() takes the range from the first parameter, 4 becoming 9, and
    // replaces selector 5 as well. Kind 54 below keeps its range of 4.
    info::skillinf_t by_parameter{.id = 1, .range_id = 4, .selector_id = 5, .kind = 55};
    by_parameter.params[0] = 9;
    const info::skillinf_t shown = camp::repos_menu_t::described(by_parameter);
    EXPECT_EQ(shown.range_id, 9);
    EXPECT_EQ(shown.selector_id, 0x220000F0);
    EXPECT_EQ(camp::repos_menu_t::described(info::skillinf_t{.id = 1, .range_id = 4, .kind = 54}).range_id, 4);
}

} // namespace

namespace {

TEST_F(SkillLists, TextsThatDoNotFitTheirNumbersShowWithoutReadingPastThem) {
    // Both formats ask for more values than the usual texts do and swap the types, with %s where
    // the level goes and %d where the name goes. A formatter that followed them blindly would read
    // arguments that were not passed.
    data.put_document(u"btText", R"json({"0": {"130": "Lv %s %d %s", "194": "%d by %s %s"},
                                         "1": {"20": "Moth"}})json");
    reset_bt_text();
    data::edit_dvalet_table()[pip].unit_id = pip;
    floor->shared = {entry(gust_entry)};
    floor->owners[static_cast<std::int32_t>(gust)].emplace(20, &gust_entry);
    auto list = open(camp::command::skills);
    ASSERT_TRUE(list);
    EXPECT_NE(line_text(*list->widget(), 0).find(u" by "), std::u16string::npos);
    // The row is built without a skill record, since its level text depends on the companion.
    const camp::summon2_menu_t::data_t row(list->scene(), pip, nullptr);
    EXPECT_EQ(row.right_text().substr(0, 3), u"Lv ");
}

} // namespace
