/*
 * Checks what can be done with an item: which commands it offers, and how lists of targets apply
 * an item, a skill or a transfer to another record. The first tests call the command and text
 * functions directly, with small camp_io_t classes that answer for the place. The Targets fixture
 * fills the unit table, empties the item containers and opens lists from a camp's command menu.
 * Choosing a row changes the global store, so the tests then look at the records, the sound and
 * the menus left open. Records take their definition pointer from the unit table, so tables have
 * to be in place before records are made.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/item_menus_connect.h"
#include "camp/menu/target_menus.h"
#include "camp/support/menu_fixture.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "platform/window/input.h"
#include "store/io/camp_io.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using entry_t = camp::belongings_entry_t;
using testing::ElementsAre;

// The names in the texts below are keyed by these ids in decimal, 100663297 and 117440513; change
// both together.
constexpr std::int32_t herb_id = 0x06000001;
constexpr std::int32_t sword_id = 0x07000001;

/// A floor, as far as the belongings' commands ask.
class floor_io_t final : public camp::camp_io_t {
public:
    // With this the commands are those of a floor; the plain camp_io_t used beside it gives those
    // of the camp.
    [[nodiscard]] bool in_battle() const override { return true; }
    // The same for any index, so differences between the expected commands come from the record
    // and not from the floor.
    [[nodiscard]] camp::usability_t usable(std::size_t) const override { return camp::usability_t::now; }
    [[nodiscard]] bool item_placeable(std::size_t, bool) const override { return false; }
    [[nodiscard]] bool free_cell_for(std::size_t) const override { return true; }
};

// The store is global, so it is cleared before the test and again after it.
TEST(BelongingsCommands, FollowTheWearerThePlayerCharacterAndThePlace) {
    data::clear_store();
    data::set_ivalue(data::ivalue::player_id, 10);
    const info::unitinf_t sword{.id = sword_id, .kind = info::unit_kind_t::weapon};
    const info::unitinf_t herb{.id = herb_id, .kind = info::unit_kind_t::consumable};
    data::item_record_t worn{.id = sword_id, .info = &sword, .flags = data::item_flag::equipment, .owner = 10};
    camp::camp_io_t camp;
    // Worn by the current character: take it off, or give it to the other; the camp ends with the exit.
    EXPECT_THAT(camp::belongings_commands(camp, worn, 0),
                ElementsAre(entry_t{10, 85, false}, entry_t{20, 95, false}, entry_t{0, 43, true}));
    // Only the wearer changes. The entry for 10 turns from 85 to 84 and the one for 20 from 95 to
    // 96, so either character's command follows from who wears the piece.
    worn.owner = 20;
    EXPECT_THAT(camp::belongings_commands(camp, worn, 0),
                ElementsAre(entry_t{10, 84, false}, entry_t{20, 96, false}, entry_t{0, 43, true}));

    // On a floor a consumable is only used, then thrown or put down.
    floor_io_t floor;
    const data::item_record_t stack{.id = herb_id, .info = &herb, .stack = 2};
    EXPECT_THAT(camp::belongings_commands(floor, stack, 0),
                ElementsAre(entry_t{0, 83, true}, entry_t{0, 86, false}, entry_t{0, 88, false}, entry_t{0, 87, false},
                            entry_t{0, 89, true}));
    // Outside a floor a stack offers nothing but the exit.
    EXPECT_THAT(camp::belongings_commands(camp, stack, 0), ElementsAre(entry_t{0, 43, true}));
    data::clear_store();
}

TEST(BelongingsCommands, WithoutACurrentCharacterNothingIsPutOnOrTakenOff) {
    data::clear_store();
    const info::unitinf_t sword{.id = sword_id, .kind = info::unit_kind_t::weapon};
    // No owner is given and no player character is set, so both are 0. That match must not pass
    // for the current character wearing the sword.
    const data::item_record_t loose{.id = sword_id, .info = &sword, .flags = data::item_flag::equipment};
    camp::camp_io_t camp;
    // The sword that nobody wears was offered as "taken off" from character 0.
    EXPECT_THAT(camp::belongings_commands(camp, loose, 0), ElementsAre(entry_t{0, 43, true}));
    data::clear_store();
}

// With five entries the lift grows with the row up to 14 and then stops: row 7 gives half of row
// 14's 96, and row 20 gives no more. A single entry is not lifted from any row.
TEST(BelongingsCommands, TheListIsLiftedByTheRowItOpensFrom) {
    EXPECT_FLOAT_EQ(camp::belongings_lift(5, 14), -96);
    EXPECT_FLOAT_EQ(camp::belongings_lift(5, 7), -48);
    EXPECT_FLOAT_EQ(camp::belongings_lift(5, 20), -96);
    EXPECT_FLOAT_EQ(camp::belongings_lift(5, 0), 0);
    EXPECT_FLOAT_EQ(camp::belongings_lift(1, 14), 0);
}

// Every hex digit of a tag is halved by itself and rounded up: f (15) becomes 8, 8 becomes 4 and a
// becomes 5, so ff8040 turns into 884020. The empty tag that ends a colour has no digits and
// stays. Brackets around other text, or never closed, are not touched.
TEST(TransferRows, DimTheirColourTagsWhenTheyCannotBeChosen) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"[ff8040]Oil[0a]", u"[884020]Oil[05]"},
        {u"[FF]x", u"[88]x"},
        {u"[ff8040]Ember[] [40c0ff]Frost[]", u"[884020]Ember[] [206088]Frost[]"},
        // Not tags: left as they are.
        {u"[oil] [] [12", u"[oil] [] [12"},
        {u"plain", u"plain"},
    };
    for (const auto& [text, dimmed] : cases) {
        EXPECT_EQ(camp::dim_colour_tags(text), dimmed);
    }
}

// The %u texts are filled with records held and room, as in "Storage 0/5".
constexpr std::string_view texts = R"json({
  "0": {"34": "Items", "43": "Close", "47": "Entrust", "48": "Withdraw", "49": "Delivered", "51": "Organize",
        "52": "Take all", "83": "Use", "84": "Equip", "131": "Nothing here", "145": "Storage %u/%u",
        "146": "%u/%u %u/%u", "180": "Take everything?", "181": "All taken", "184": "Nothing delivered",
        "199": "%d/%d", "200": "%d/%d"},
  "1": {"100663297": "Herb", "117440513": "Sword", "100663304": "Lens"}
})json";

// Sets up tables and empty containers but starts no camp, because some tests need a floor of their
// own instead of the default io.
struct Targets : test::menu_fixture_t {
    Targets() {
        data.put_document(u"btText", texts);
        herb.item.stack_limit = 20;
        herb.flags.set(info::unit_flag_t::identified_by_default);
        lens.item.sub_kind = camp::target_use::appraise;
        // The braces copy the definitions, so herb and lens have to be complete by now; changing
        // the members later would not reach the table. Tests with a further item put a whole new
        // table that repeats these three.
        data.put_table(info::unit_table, {herb, sword, lens});
        camp::connect_item_menus();
        for (const auto list : data::item_containers) {
            auto& items = data::edit_item_list(list);
            // Room for five records, the second number in the headers.
            items.header = 5;
            items.records.clear();
        }
    }
    // The table is global and would keep this fixture's definitions for later tests. Skill tables
    // are not reset here: a test that fills one empties it itself.
    ~Targets() override { info::unit_table.fld_reset(); }

    // Separate from the constructor because ASSERT_TRUE cannot be used there. When it fails it
    // leaves only this function, not the test that called it.
    void open_storage() {
        camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        ASSERT_TRUE(command);
    }

    // Opens over the command menu, so command must be set first.
    std::shared_ptr<camp::itemlike_menu_t> open_plugin(std::unique_ptr<camp::itemlike_plugin_t> plugin) {
        return open_list(*command, std::move(plugin));
    }

    // Gets the plugin as the command menu would, through the hook, so the link from a command id
    // to its plugin is tested along with the list.
    std::unique_ptr<camp::itemlike_plugin_t> menu_hooks_plugin(std::int32_t id) const {
        return camp::menu_hooks().make_command_plugin(command->scene(), id, 0);
    }

    // Finds a data row by item id, since sorting and extra rows make fixed line numbers
    // unreliable. nth counts only rows with that id, from 0; -1 means there are not that many.
    static std::int32_t line_of(camp::menu_node_t& menu, std::int32_t id, std::int32_t nth = 0) {
        widget::menu::menu_t& widget = *menu.widget();
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            const auto* row = widget.entry_at(line) ? widget.entry_at(line)->object<camp::row_payload_t>() : nullptr;
            // nth goes down only when the id matches, because && stops before it otherwise. With
            // nth 1 the first match sees 1 and goes on, and the second sees 0 and is returned.
            if (row && static_cast<const camp::item_data_t&>(*row->first).item().id == id && nth-- == 0) {
                return line;
            }
        }
        return -1;
    }

    // The payload's second part says whether the row can be chosen. Nothing is checked on the way,
    // so the line has to be one that line_of() found.
    static bool row_enabled(camp::menu_node_t& menu, std::int32_t line) {
        return menu.widget()->entry_at(line)->object<camp::row_payload_t>()->second;
    }

    // Looks the definition up at each call, so a test that puts its own unit table calls this
    // afterwards.
    data::item_record_t herbs(std::int32_t stack) const {
        return {.id = herb_id, .info = info::find_unitinf(herb_id), .stack = stack};
    }

    info::unitinf_t herb{.id = herb_id, .kind = info::unit_kind_t::consumable};
    info::unitinf_t sword{.id = sword_id, .kind = info::unit_kind_t::weapon};
    info::unitinf_t lens{.id = 0x06000008, .kind = info::unit_kind_t::consumable};
    std::shared_ptr<camp::command_menu_t> command;
};

// Starts with five herbs: a plain choice moves one, and a choice with the key held moves the other
// four.
TEST_F(Targets, EntrustingMovesOneItemOrTheWholeStackWithCtrl) {
    open_storage();
    data::edit_item_list(data::item_container_t::items).records = {herbs(5)};
    auto list = open_plugin(menu_hooks_plugin(camp::command::entrust));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->plugin().title(), u"Entrust");
    EXPECT_EQ(list->plugin().header_left(), u"Storage 0/5");
    EXPECT_EQ(list->plugin().header_right(), u"") << "the header is one column";

    choose(line_of(*list, herb_id));
    EXPECT_EQ(heard(), u"se001");
    EXPECT_EQ(data::item_list(data::item_container_t::items).records[0].stack, 4);
    EXPECT_EQ(data::item_list(data::item_container_t::strage).records[0].stack, 1);

    window::inject_key(0xA2, true);
    // An injected key counts only after a poll. The release below is polled too, or the key would
    // still be held in whatever comes next.
    input.poll();
    // The line is looked up again because the first transfer changed the list.
    choose(line_of(*list, herb_id));
    window::inject_key(0xA2, false);
    input.poll();
    // A stack that runs out leaves no record behind. In the storage the four join the one already
    // there, so a single record holds 5.
    EXPECT_TRUE(data::item_list(data::item_container_t::items).records.empty());
    EXPECT_EQ(data::item_list(data::item_container_t::strage).records[0].stack, 5);
}

TEST_F(Targets, AppraisalListsEveryItemButEnablesOnlyTheUnknown) {
    open_storage();
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    // One lens to use, the sword in three states (none, unidentified, identified) and a herb. All
    // three swords share an id and are reached through nth.
    bag = {{.id = lens.id, .info = info::find_unitinf(lens.id), .stack = 1},
           {.id = sword_id, .info = info::find_unitinf(sword_id), .flags = data::item_flag::equipment},
           {.id = sword_id,
            .info = info::find_unitinf(sword_id),
            .flags = data::item_flag::equipment | data::item_flag::unidentified},
           {.id = sword_id,
            .info = info::find_unitinf(sword_id),
            .flags = data::item_flag::equipment | data::item_flag::identified},
           herbs(1)};
    auto list = open_plugin(std::make_unique<camp::target_plugin_t>(
        command->scene(), camp::target_kind_t::appraise, camp::target_source_t{.item_id = lens.id, .index_hint = 0}));
    ASSERT_TRUE(list);
    // The caption is the name of what is being used.
    EXPECT_EQ(list->plugin().title(), u"Lens");
    // Sorting may put the swords in any order, so the enabled ones are counted instead of being
    // expected at fixed places.
    std::vector<bool> enabled;
    for (std::int32_t nth = 0; nth < 3; ++nth) {
        enabled.push_back(row_enabled(*list, line_of(*list, sword_id, nth)));
    }
    // With no state the unit table decides; a herb is known without identification.
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), true), 2);
    EXPECT_FALSE(row_enabled(*list, line_of(*list, herb_id)));

    // The lens has gone: nothing is appraised.
    bag.erase(bag.begin());
    // The open list still shows its old rows, so the missing lens can only be noticed when the
    // choice is made; it must then be refused.
    choose(line_of(*list, sword_id));
    EXPECT_EQ(heard(), u"se003");
}

TEST_F(Targets, ARefiningStoneRaisesOnlyTheKindItIsForAndIsUsedUp) {
    // A stone that raises a weapon by two levels, used at the camp's workbench.
    constexpr std::int32_t stone_id = 0x06000009;
    info::unitinf_t stone{.id = stone_id, .kind = info::unit_kind_t::consumable};
    stone.item.sub_kind = camp::target_use::extra_in_camp;
    // Comes before the bag is filled, so that find_unitinf() knows the stone and the records point
    // into the new table.
    data.put_table(info::unit_table, {herb, sword, lens, stone});
    info::skillinf_t raise{.id = stone_id, .kind = 14};
    // The first parameter is the number of levels, the second the kind of item that can be raised.
    raise.params[0] = 2;
    raise.params[1] = static_cast<std::int32_t>(info::unit_kind_t::weapon);
    data.put_table(info::skill_table, {raise});
    open_storage();
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {{.id = stone_id, .info = info::find_unitinf(stone_id), .stack = 1},
           {.id = sword_id,
            .info = info::find_unitinf(sword_id),
            .flags = data::item_flag::equipment | data::item_flag::identified},
           herbs(1)};
    auto list = open_plugin(std::make_unique<camp::target_plugin_t>(
        command->scene(), camp::target_kind_t::extra, camp::target_source_t{.item_id = stone_id, .index_hint = 0}));
    ASSERT_TRUE(list);
    EXPECT_TRUE(row_enabled(*list, line_of(*list, sword_id)));
    EXPECT_FALSE(row_enabled(*list, line_of(*list, herb_id)));
    choose(line_of(*list, sword_id));
    EXPECT_EQ(heard(), u"se001");
    // It was a stack of one, so its whole record goes. bag refers to the store's own list and
    // shows the change without being fetched again.
    EXPECT_THAT(bag, testing::Not(testing::Contains(testing::Field(&data::item_record_t::id, stone_id))));
    // Searched by id, since removing the stone moves the records after it.
    const auto sword_at = std::find_if(bag.begin(), bag.end(), [](const auto& item) { return item.id == sword_id; });
    ASSERT_NE(sword_at, bag.end());
    // The sword started at level 0 and the stone adds 2.
    EXPECT_EQ(sword_at->level, 2);
    info::skill_table.fld_reset();
}

// Two swords that differ only in the seal: the free one can be chosen, the full one cannot.
TEST_F(Targets, ASealStoneSealsOnlyAWeaponWithRoomForItAndIsUsedUp) {
    constexpr std::int32_t stone_id = 0x0600000A;
    constexpr std::int32_t seal_kind = 3;
    info::unitinf_t stone{.id = stone_id, .kind = info::unit_kind_t::consumable};
    stone.item.sub_kind = camp::target_use::extra;
    data.put_table(info::unit_table, {herb, sword, lens, stone});
    info::skillinf_t seal{.id = stone_id, .kind = camp::item_effect::seal};
    seal.params[0] = seal_kind;
    seal.params[1] = 1;
    data.put_table(info::skill_table, {seal});
    open_storage();
    const data::item_record_t weapon{.id = sword_id,
                                     .info = info::find_unitinf(sword_id),
                                     .flags = data::item_flag::equipment | data::item_flag::identified};
    // Copied from weapon before the seal is set, so nothing else can explain why its row is
    // disabled.
    data::item_record_t sealed = weapon;
    sealed.appends[0] = seal_kind;
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {{.id = stone_id, .info = info::find_unitinf(stone_id), .stack = 1}, weapon, sealed, herbs(1)};
    auto list = open_plugin(std::make_unique<camp::target_plugin_t>(
        command->scene(), camp::target_kind_t::extra, camp::target_source_t{.item_id = stone_id, .index_hint = 0}));
    ASSERT_TRUE(list);
    // The sword's one slot already holds this seal on the second; a herb takes no seal.
    std::vector<std::int32_t> open_lines;
    for (std::int32_t nth = 0; nth < 2; ++nth) {
        // Which of the two swords comes first is not assumed; the enabled line is kept for the
        // choice below.
        if (const std::int32_t line = line_of(*list, sword_id, nth); row_enabled(*list, line)) {
            open_lines.push_back(line);
        }
    }
    ASSERT_EQ(open_lines.size(), 1U);
    EXPECT_FALSE(row_enabled(*list, line_of(*list, herb_id)));

    // Taken before the choice, so that the check below shows the sealing was counted as a change
    // to the store, not just written into the record.
    const std::int32_t changes = data::store_change_counter();
    choose(open_lines[0]);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_NE(data::store_change_counter(), changes);
    // One sword carried the seal from the start, so two means that the chosen one got it as well.
    EXPECT_EQ(std::count_if(bag.begin(), bag.end(), [](const auto& item) { return item.appends[0] == seal_kind; }), 2);
    EXPECT_THAT(bag, testing::Not(testing::Contains(testing::Field(&data::item_record_t::id, stone_id))));
    info::skill_table.fld_reset();
}

/// A floor where the one skill can be used or not, and says when it is.
class skill_floor_io_t final : public camp::camp_io_t {
public:
    explicit skill_floor_io_t(bool ready) : ready_(ready) {}

    [[nodiscard]] bool in_battle() const override { return true; }
    // Tells whether the skill can be used at this moment. The rows of the list do not depend on
    // it, only the choice does.
    [[nodiscard]] bool skill_ready(const skill_t* /*skill*/) const override { return ready_; }
    // Notes the skill's id, or 0 when there is none, so a test can tell that it was used exactly
    // once or not at all. The result asks for the whole menu tree to be closed.
    result_id use_skill(const skill_t* skill, input_t& /*input*/) override {
        used.push_back(skill ? skill->id : 0);
        return result_close_tree;
    }

    std::vector<std::int32_t> used;

private:
    bool ready_;
};

// Runs the same choice twice, on a floor where the skill is ready and on one where it is not.
// Refused, it must leave the sword at level 0 and never reach use_skill.
TEST_F(Targets, ASkillRaisesItsTargetAndIsUsedOnlyWhenItCanBe) {
    // A skill that raises a weapon by two levels, as a stone would.
    info::skillinf_t raise{.id = 0x10000050, .kind = camp::item_effect::raise};
    raise.params[0] = 2;
    raise.params[1] = static_cast<std::int32_t>(info::unit_kind_t::weapon);
    data.put_table(info::skill_table, {raise});
    // The plugin takes a pointer to the skill, so the table's own entry is used.
    const info::skillinf_t* skill = info::skillinf_lookup(raise.id);
    ASSERT_NE(skill, nullptr);
    struct case_t {
        bool ready;
        std::int32_t level;
        std::u16string_view sound;
    };
    for (const case_t each : {case_t{true, 2, u"se001"}, case_t{false, 0, u"se003"}}) {
        auto floor = std::make_shared<skill_floor_io_t>(each.ready);
        // Each case gets a camp of its own, because whether the skill is ready is fixed when the
        // floor is made.
        camp::start_camp_process(floor, std::make_shared<camp::storage_t>());
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        ASSERT_TRUE(command);
        auto& bag = data::edit_item_list(data::item_container_t::items).records;
        bag = {{.id = sword_id,
                .info = info::find_unitinf(sword_id),
                .flags = data::item_flag::equipment | data::item_flag::identified},
               herbs(1)};
        auto list = open_plugin(std::make_unique<camp::target_plugin_t>(command->scene(), camp::target_kind_t::extra,
                                                                        camp::target_source_t{.skill = skill}));
        ASSERT_TRUE(list);
        // The row can be chosen even when the skill is not ready: the target is a fitting one, and
        // the refusal comes only with the choice.
        ASSERT_TRUE(row_enabled(*list, line_of(*list, sword_id)));
        EXPECT_FALSE(row_enabled(*list, line_of(*list, herb_id)));
        choose(line_of(*list, sword_id));
        EXPECT_EQ(heard(), each.sound) << each.ready;
        // A skill uses up no record, so the sword is still the first one.
        EXPECT_EQ(bag[0].level, each.level) << each.ready;
        EXPECT_EQ(floor->used, each.ready ? std::vector<std::int32_t>{raise.id} : std::vector<std::int32_t>{});
        list.reset();
        // The refused case leaves its menus open. They are closed, the test's pointers dropped and
        // some frames run, so that the next round does not find the old menus.
        command->close_all();
        command.reset();
        frames(grace_frames);
    }
    info::skill_table.fld_reset();
}

TEST_F(Targets, ASkillBakesOnlyTheSupplyThatCanBeBaked) {
    open_storage();
    // The bun fits through its appearance_id; its own id plays no part. It is a consumable like
    // the herb, so the kind alone cannot tell them apart.
    info::unitinf_t bun{
        .id = 0x06000010, .appearance_id = camp::bakeable_supply, .kind = info::unit_kind_t::consumable};
    data.put_table(info::unit_table, {herb, sword, lens, bun});
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {herbs(1), {.id = bun.id, .info = info::find_unitinf(bun.id), .stack = 1}};
    // Handed over by address and in no table, so the rows have to be judged without looking the
    // skill up. It is declared before the list that refers to it.
    const info::skillinf_t oven{.id = 0x10000042};
    auto list = open_plugin(std::make_unique<camp::target_plugin_t>(command->scene(), camp::target_kind_t::food2sweets,
                                                                    camp::target_source_t{.skill = &oven}));
    ASSERT_TRUE(list);
    EXPECT_FALSE(row_enabled(*list, line_of(*list, herb_id)));
    EXPECT_TRUE(row_enabled(*list, line_of(*list, bun.id)));
}

TEST_F(Targets, ATransferOnAFloorFollowsTheFloorsCheck) {
    camp::start_camp_process(std::make_shared<floor_io_t>(), std::make_shared<camp::storage_t>());
    frames(grace_frames);
    command = focused<camp::command_menu_t>();
    ASSERT_TRUE(command);
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {{.id = lens.id, .info = info::find_unitinf(lens.id), .stack = 1},
           {.id = sword_id,
            .info = info::find_unitinf(sword_id),
            .flags = data::item_flag::equipment | data::item_flag::identified},
           herbs(1)};
    std::vector<std::size_t> asked;
    // The index is the record's place in the bag: the sword at 1 is answered with 5, which lets it
    // through, and the others with 9, which refuses them.
    camp::menu_hooks().transfer_check = [&](std::size_t index) {
        asked.push_back(index);
        return index == 1 ? 5 : 9;
    };
    auto list = open_plugin(std::make_unique<camp::target_plugin_t>(command->scene(), camp::target_kind_t::transfer,
                                                                    camp::target_source_t{.item_id = lens.id}));
    ASSERT_TRUE(list);
    // The item being used is no target of its own; a refused check disables the row.
    EXPECT_FALSE(row_enabled(*list, line_of(*list, lens.id)));
    EXPECT_FALSE(row_enabled(*list, line_of(*list, herb_id)));
    ASSERT_TRUE(row_enabled(*list, line_of(*list, sword_id)));
    // A check of 5 closes every menu of the screen.
    choose(line_of(*list, sword_id));
    // The test's own pointers are let go before the frames run, so they cannot keep the closed
    // menus alive.
    list.reset();
    command.reset();
    frames(2);
    EXPECT_EQ(camp::focused_node(), nullptr);
    // The check may be asked several times and for other rows too, so only the sword's index is
    // looked for.
    EXPECT_THAT(asked, testing::Contains(1U));
}

TEST_F(Targets, TheFloorActionsOfAnItemPreviewTheirSkills) {
    camp::start_camp_process(std::make_shared<floor_io_t>(), std::make_shared<camp::storage_t>());
    frames(grace_frames);
    command = focused<camp::command_menu_t>();
    ASSERT_TRUE(command);
    // The unit expected in the herb's previews below.
    data::set_ivalue(data::ivalue::player_id, 10);
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {herbs(2),
           {.id = sword_id,
            .info = info::find_unitinf(sword_id),
            .flags = data::item_flag::equipment | data::item_flag::identified}};
    std::vector<std::pair<std::int32_t, std::int32_t>> asked;
    // Notes the skill and unit asked for and returns a dummy object, so that the caller gets
    // something that is not null.
    camp::menu_hooks().skill_preview = [&](camp::system_t&, std::int32_t skill, std::int32_t unit) {
        asked.emplace_back(skill, unit);
        return std::make_shared<int>(0);
    };
    auto list = open_plugin(menu_hooks_plugin(camp::belongings_command::title));
    ASSERT_TRUE(list);
    // A known stack is used up by the action on the player character; a piece of equipment only by its skill.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{herb_id, 10}, {sword_id, 0}};
    // The herb's previews name unit 10, the player character, and the sword's name 0. Each round
    // goes into the item's commands and back out to the list.
    for (const auto& [id, unit] : cases) {
        choose(line_of(*list, id));
        auto commands = focused<camp::belongings_menu_t>();
        ASSERT_TRUE(commands);
        // Drops what opening the commands may already have asked for, so that only the three calls
        // below count.
        asked.clear();
        camp::menu_node_t::tokens_t tokens;
        for (const std::int32_t action : {86, 87, 88}) {
            // Commands are passed as the negative of their text id: -86, -87 and -88 lead to the
            // skills 0x10000020, 0x10000029 and 0x1000002A.
            commands->describe_command(-action, 0, tokens);
        }
        EXPECT_THAT(asked,
                    ElementsAre(std::pair{0x10000020, unit}, std::pair{0x10000029, unit}, std::pair{0x1000002A, unit}));
        cancel();
    }
}

TEST_F(Targets, TheBelongingsComeBackToThePieceOfItsWearerNotToALikeCopy) {
    open_storage();
    // The list is sorted again whenever it is built.
    settings::battle().sort_mode = 3;
    data::set_ivalue(data::ivalue::player_id, 10);
    data::item_record_t sword_of_10{.id = sword_id,
                                    .info = info::find_unitinf(sword_id),
                                    .flags = data::item_flag::equipment | data::item_flag::identified,
                                    .owner = 10};
    // The two swords differ in the owner alone, so neither the id nor the level can tell which one
    // the cursor should return to.
    data::item_record_t sword_of_20 = sword_of_10;
    sword_of_20.owner = 20;
    data::edit_item_list(data::item_container_t::items).records = {sword_of_20, sword_of_10};
    auto list = open_plugin(menu_hooks_plugin(camp::belongings_command::title));
    ASSERT_TRUE(list);
    // line_of() goes by id and would find either sword, so this looks for the owner.
    const auto line_worn_by = [&](std::int32_t unit) {
        widget::menu::menu_t& widget = *list->widget();
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            const auto* row = widget.entry_at(line) ? widget.entry_at(line)->object<camp::row_payload_t>() : nullptr;
            if (row && static_cast<const camp::item_data_t&>(*row->first).item().owner == unit) {
                return line;
            }
        }
        return -1;
    };
    for (const std::int32_t wearer : {10, 20}) {
        choose(line_worn_by(wearer));
        ASSERT_TRUE(focused<camp::belongings_menu_t>());
        // The records come back in the other order; closing the commands builds and sorts the list again.
        auto& records = data::edit_item_list(data::item_container_t::items).records;
        // After the swap the old index points at the other sword. A list that remembered only the
        // place would put the cursor on the wrong one.
        std::swap(records[0], records[1]);
        cancel();
        widget::menu::menu_t& widget = *list->widget();
        // The restored line may still be pending; if it is not, the cursor's column in the grid
        // holds it.
        EXPECT_EQ(widget.pending_line().value_or(widget.grid().GetCursor().column), line_worn_by(wearer))
            << "worn by " << wearer;
    }
}

TEST_F(Targets, TheDeliveryBoxGivesEverythingAfterAQuestion) {
    open_storage();
    data::edit_item_list(data::item_container_t::delivery).records = {herbs(3), herbs(4)};
    data::edit_item_list(data::item_container_t::items).records = {herbs(10)};
    auto list = open_plugin(menu_hooks_plugin(camp::command::delivery));
    ASSERT_TRUE(list);
    // The last pair is the bag: one record, the ten herbs, with room for five. The two deliveries
    // are not part of the header.
    EXPECT_EQ(list->plugin().header_left(), u"0/5 1/5");
    EXPECT_TRUE(camp::deliveries_all_fit());
    std::int32_t take_all = -1;
    for (std::int32_t line = 0; line < list->widget()->line_count(); ++line) {
        const auto* command = list->widget()->entry_at(line)
                                  ? list->widget()->entry_at(line)->object<camp::command_payload_t>()
                                  : nullptr;
        // Command rows carry another payload than items. The row is known by its text id, 52, and
        // take_all stays -1 when there is none.
        take_all = command && command->first == 52 ? line : take_all;
    }
    ASSERT_GE(take_all, 0);
    choose(take_all);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_EQ(front_text(), u"Take everything?");

    // The first delivery joins the stack of ten, the second takes a record of its own.
    camp::take_all_deliveries(command->io());
    EXPECT_TRUE(data::item_list(data::item_container_t::delivery).records.empty());
    std::int32_t units = 0;
    for (const auto& record : data::item_list(data::item_container_t::items).records) {
        units += record.stack;
    }
    // Counts herbs instead of records, so it holds however the stacks are split: 10 + 3 + 4 = 17,
    // none lost and none doubled.
    EXPECT_EQ(units, 17);
}

} // namespace
