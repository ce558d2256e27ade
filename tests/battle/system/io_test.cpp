/*
 * Runs the battle's game-state interface against a real system, floor run and store, with hooks
 * standing in for the facade and the action driver. A test sets up the process-wide store and the
 * floor, calls the interface through `door`, and then reads the outcome from the pack, the floor
 * objects, the recorded actions and the facade's lines. Set-up order matters: tables before units,
 * hooks before the system, and the floor run before the interface, with teardown going the other
 * way. The second fixture adds a built floor and a range table, so that aim previews can be
 * checked by comparing overlay handles.
 */
#include "battle/act/records.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/area.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/stratum_floor.h"
#include "battle/resolve/unit_scene.h"
#include "battle/support/act_facade.h"
#include "battle/system/io.h"
#include "battle/system/io_hooks.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/player_actions.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "foundation/util/grid.h"
#include "store/items/item.h"
#include "store/keys/key_config.h"
#include "store/records/dungeon_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::battle {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

// These ids key the fixture's tables, and in decimal the text document as well: `calling` is
// 268435568 there and `herb` is 100663297.
enum : std::int32_t {
    hero = 0x103,
    slime = 0x100,
    herb = 0x06000001,
    stone = 0x06000002,
    // Has no row in the unit table, which makes it the pack item that cannot be laid on the floor.
    unknown_item = 0x06000099,
    sword = 0x07000001,
    lens = 0x06000003,
    /// A material of the sub kind whose own skill makes a preview look at its skill's selector once more.
    shard = 0x0a000001,
    first_throw = 0x10000020,
    consumable_throw = 0x10000034,
    deviltry_skill = 0x10000050,
    gathering = 0x10000060,
    calling = 0x10000070,
};

/// A facade that also keeps the texts of the wide captions it was asked to show, under the floor's name.
class caption_facade_t : public test::act_facade_t {
public:
    // Notes the second text before passing the call on, so the base facade still acts on it and
    // still receives the holder.
    node_ptr show_captions(const std::u16string& first, const std::u16string& second,
                           Interface::held_t holder) override {
        captions.push_back(second);
        return act_facade_t::show_captions(first, second, std::move(holder));
    }

    // In the order shown, repeats included, so a caption that comes back appears a second time.
    std::vector<std::u16string> captions;
};

/// A battle on an empty floor of 8 x 8 cells with the player at (2, 2), and the battle's game-state interface over its
/// floor run. The floor run's action driver only records what it was handed.
class BattleIo : public testing::Test {
protected:
    // Tables come first because making the player looks up its unit record. The hooks follow, and
    // are emptied before connect_battle_io and before this fixture's own are set, so nothing set
    // by an earlier test remains and nothing set here is wiped.
    BattleIo() {
        store.data.put_table(
            info::unit_table,
            {{.id = hero, .race_kind = 10, .kind = info::unit_kind_t::unit, .size = 1},
             {.id = slime, .kind = info::unit_kind_t::unit, .size = 1},
             {.id = herb,
              .kind = info::unit_kind_t::consumable,
              .size = 1,
              .flags = {info::unit_flag_t::throwable, info::unit_flag_t::identified_by_default}},
             {.id = stone, .kind = info::unit_kind_t::consumable, .size = 1},
             {.id = sword, .kind = info::unit_kind_t::weapon, .size = 1},
             {.id = lens, .kind = info::unit_kind_t::consumable, .size = 1, .item = {.sub_kind = 1}},
             {.id = shard, .kind = info::unit_kind_t::material, .size = 1, .item = {.sub_kind = 0x21000061}}});
        // By id, as the table is kept.
        store.data.put_table(info::skill_table, {{.id = herb},
                                                 {.id = lens},
                                                 {.id = first_throw},
                                                 {.id = consumable_throw},
                                                 {.id = gathering, .kind = 0x37, .params = {{0x220000fb}}},
                                                 {.id = calling},
                                                 {.id = calling | info::effect_line_bit, .kind = 75}});
        store.data.put_table(info::deviltry_table, {{.id = deviltry_skill, .count = 3}});
        // An entry of group 1 is either an array or a single text. Of the array's texts the second
        // is the plain description and the fourth the one used while the called companion stands.
        // Group 2 holds messages by number, with <item>, <item2> and %d as the places to fill.
        store.data.put_document(u"btText", R"json({
            "1": {"268435568": ["Call", "Calls a friend.", "", "Calls this friend back."],
                  "100663297": "Only a name"},
            "2": {"102": "Now known: <item>.", "260": "All is known.", "126": "Put on <item>.", "135": "Took <item>, left <item2>.", "136": "%d more steps"}})json");
        // Must follow the change of document, so that the texts are read from the new one; a test
        // that replaces the document repeats this call.
        reset_bt_text();
        unit::unit_hooks() = {};
        data::KEYCFG::reset_instance();
        data::KEYCFG::instance().assign(data::KEYCFG::make_default());
        set_floor_grid_size(8, 8);
        set_lowers_grid_size(8, 8);
        data::set_ivalue(0, hero);
        scene_hooks() = {};
        io_hooks() = {};
        connect_battle_io();
        auto& hooks = scene_hooks();
        // Ownership goes to the caller and the fixture keeps a bare pointer, which is good only as
        // long as the system's facade lives.
        hooks.make_facade = [this](system_t&) {
            auto made = std::make_unique<caption_facade_t>();
            facade = made.get();
            return made;
        };
        // Copies the action and runs nothing. That is why a used item is still in the pack
        // afterwards, and why a thrown one still lies on the player's cell.
        hooks.run_action = [this](main_t&, unit::unit_t&, inputter::state_t&, player_action_t& action, bool) {
            actions.push_back(action);
        };
        // Strikes and turns passed without one are counted apart, so a test can tell which of the
        // two an operation spent.
        hooks.take_action = [this](main_t&, unit::player_unit_t&, bool) { ++attacks; };
        hooks.stay_turn = [this](main_t&, unit::player_unit_t&, bool, bool) { ++turns; };
        system = pre_shared::make<system_t>(false, true);
        system_t::set_current(system.get());
        place_player();
        run = make_main(*system);
        // Has to come after make_main, since make_battle_io answers null when the system has no
        // floor run.
        door = make_battle_io();
    }

    // The interface goes first, then the run, then the system they work on, and the current-system
    // pointer is cleared before its target is freed. The hooks are emptied because their lambdas
    // hold this fixture's address, which the next test must not call into.
    ~BattleIo() override {
        door.reset();
        run.reset();
        system_t::set_current(nullptr);
        system.reset();
        scene_hooks() = {};
        io_hooks() = {};
        set_battle_io_maker({});
        unit::unit_hooks() = {};
        data::KEYCFG::reset_instance();
    }

    /// A new player unit at (2, 2), in place of the last one: tables loaded again leave the old one's record stale.
    void place_player() {
        if (player) {
            system->remove_unit(player->id());
        }
        std::int32_t serial = 1;
        player = unit::make_player_unit(unit::unit_params_t::make(
            system.get(), serial, info::find_unitinf(hero), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        // The system knows the player in two ways, as one of its units and as the cached player,
        // so a replacement has to be announced to both.
        system->add_unit(player);
        system->cache_player(player);
    }

    // Builds a record as the store would hold it: equipment gets its flag and no stack, anything
    // else gets the stack. An id without a unit record leaves `info` null and takes the stack
    // branch, so tests can also make an item the tables don't know.
    static data::item_record_t item_of(std::int32_t id, std::int32_t stack = 1) {
        data::item_record_t record;
        record.id = id;
        record.info = info::find_unitinf(id);
        if (record.info && info::is_equipment(record.info->kind)) {
            record.set(data::item_flag::equipment);
        } else {
            record.stack = stack;
        }
        return record;
    }

    // Puts an item on the floor directly, without going through the interface. The object ids
    // count up from 0x20000100 and `laid` never goes back, so two items laid in one test cannot
    // share an id.
    std::shared_ptr<unit::litem_t> lay(const data::item_record_t& record, math::point_t at) {
        auto item = std::make_shared<unit::litem_t>(system.get(), 0x20000100 + static_cast<std::int32_t>(laid++),
                                                    record.info, at, record);
        system->append_floor_object(item);
        return item;
    }

    // Replaces the whole pack. The item numbers given to the interface are positions in this
    // vector, counted from 0.
    static void carry(std::vector<data::item_record_t> records) {
        data::edit_item_list(data::item_container_t::items).records = std::move(records);
    }

    // A reference to the live list, so it shows later changes; a test that needs the earlier state
    // has to copy it first.
    static const std::vector<data::item_record_t>& pack() {
        return data::item_list(data::item_container_t::items).records;
    }

    /// The floor items that lie at a cell, with their stacks.
    std::vector<std::pair<std::int32_t, std::int32_t>> items_at(math::point_t cell) const {
        std::vector<std::pair<std::int32_t, std::int32_t>> found;
        for (const auto& entry : system->floor_objects()) {
            const auto* item = dynamic_cast<const unit::litem_t*>(entry.object.get());
            if (item && item->position() == cell) {
                found.emplace_back(item->item.id, item->item.stack);
            }
        }
        // Sorted by id and then stack, so an expected list doesn't depend on the order in which
        // the floor keeps its objects.
        std::ranges::sort(found);
        return found;
    }

    // Drains the facade first, because lines still queued are not yet in `shown`. The text must
    // stand in the same line as push_log, so the same words in another kind of call don't count.
    [[nodiscard]] bool logged(std::string_view text) const {
        facade->drain();
        return std::ranges::any_of(facade->shown, [&](const std::string& line) {
            return line.find("push_log") != std::string::npos && line.find(text) != std::string::npos;
        });
    }

    // Covers everything in `shown` since it was last cleared, which is why a test that checks for
    // a second log clears it in between.
    [[nodiscard]] bool any_log() const {
        facade->drain();
        return std::ranges::any_of(facade->shown,
                                   [](const std::string& line) { return line.find("push_log") != std::string::npos; });
    }

    // Declared first, so it exists before the constructor body fills it and is destroyed after the
    // other members.
    test::fresh_store_t store;
    caption_facade_t* facade = nullptr;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<main_t> run;
    std::shared_ptr<io_t> door;
    inputter::state_t input;
    std::vector<player_action_t> actions;
    int turns = 0;
    int attacks = 0;
    std::size_t laid = 0;
};

// The same calls are shown to work before the run ends, so the later refusals can be put down to
// the missing run and not to the item or the player.
TEST_F(BattleIo, AnInterfaceThatOutlivesItsFloorRunRefuses) {
    carry({item_of(herb)});
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->player_present());
    EXPECT_TRUE(can_use_inventory_item(*system, 0)) << "the herb's skill may be used";

    // Ending the run is not enough for the check: the fixture's own reference is dropped too, and
    // the assertion makes sure the system has no run left before the interface is asked again.
    run->suicide();
    run.reset();
    ASSERT_EQ(system->run(), nullptr);

    // Being in battle follows the system, which still stands, while the player counts as present
    // only with a run, although its unit was never removed.
    EXPECT_TRUE(door->in_battle());
    EXPECT_FALSE(door->player_present());
    EXPECT_EQ(door->floor_record(), nullptr);
    EXPECT_EQ(door->use_skill(info::skillinf_lookup(herb), input), io_t::result_refused);
    EXPECT_EQ(door->use_item(0, input, nullptr, nullptr), io_t::result_refused);
    EXPECT_EQ(door->usable(0), io_t::usability_t::none);
    EXPECT_FALSE(door->menu_actions_enabled());
    EXPECT_FALSE(door->post_message(u"gone", std::make_shared<int>(0), false));
    EXPECT_EQ(door->apply_setting(input, false), io_t::result_refused);
    EXPECT_TRUE(actions.empty());

    EXPECT_FALSE(can_use_inventory_item(*system, 0));
    EXPECT_EQ(make_battle_io(), nullptr);
}

// Reads the gauges in two states. With the unit on the floor, 80 MP against a maximum of 50 gives
// 50 of 50 and 0.5 HP gives 0; without it the store's numbers move to the maximum and the current
// value is 0.
TEST_F(BattleIo, GaugesFollowThePlayerUnitAndTheStore) {
    data::edit_status_data().mp = 80;
    data::set_ivalue(14, 50);
    data::edit_status_data().hp = 0.5;
    EXPECT_EQ(door->gauge_first().current, 0) << "below one hit point shows none";
    EXPECT_EQ(door->gauge_second(), (camp::gauge_t<std::int32_t>{50, 50})) << "MP above the maximum shows the maximum";

    // Before the player is on the floor, the store's values stand as the maxima.
    system->remove_unit(player->id());
    // Removing the unit from the list would leave the cached player behind, so the cache is
    // emptied as well and the fixture's own pointer let go.
    system->cache_player(nullptr);
    player.reset();
    data::edit_status_data().hp = 30;
    EXPECT_EQ(door->gauge_first(), (camp::gauge_t<double>{0, 30}));
    EXPECT_EQ(door->gauge_second(), (camp::gauge_t<std::int32_t>{0, 50}));
    EXPECT_FALSE(door->player_present());
}

// Covers the three outcomes of using a pack item: one without a skill row, an index past the end
// of a pack of two, and a usable herb.
TEST_F(BattleIo, ItemUsesAreHandedToTheFloorRunAsThePlayersTurn) {
    carry({item_of(stone), item_of(herb, 2)});
    EXPECT_EQ(door->usable(0), io_t::usability_t::none) << "the stone has no skill";
    EXPECT_EQ(door->usable(1), io_t::usability_t::now);
    EXPECT_EQ(door->use_item(0, input, nullptr, nullptr), io_t::result_refused);
    EXPECT_EQ(door->use_item(9, input, nullptr, nullptr), io_t::result_refused);

    EXPECT_EQ(door->use_item(1, input, nullptr, nullptr), io_t::result_close_tree);
    // Exactly one action also shows that the two refused uses before it never reached the floor
    // run.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id, herb);
    ASSERT_NE(actions[0].detail, nullptr);
    EXPECT_EQ(pack().size(), 2u) << "the use itself takes the item, on the floor run's turn";
}

// Identification changes the pack during the use itself, while its messages wait in the action's
// callback until that is run.
TEST_F(BattleIo, AnIdentifyingItemMakesItsTargetKnownAndByChanceThePack) {
    const auto unknown = [](std::int32_t id) {
        data::item_record_t record = item_of(id);
        record.set(data::item_flag::unidentified);
        return record;
    };
    // Runs the callback that the recording driver left alone and collects the texts it adds. The
    // detail is held without its type, so the cast is right only for an action made by an
    // identifying item; a suborder that isn't a log line makes the reference cast throw and fails
    // the test.
    const auto lines_of = [](const player_action_t& action) {
        act::suborder_list_t suborders;
        std::static_pointer_cast<logic::level_result_ctx_t>(action.detail)->callback(suborders);
        std::vector<std::u16string> lines;
        for (const auto& suborder : suborders) {
            lines.push_back(dynamic_cast<const act::log_line_t&>(*suborder).text);
        }
        return lines;
    };
    // Chances of 0 and 1 settle the random roll beforehand, so both outcomes are tested without a
    // seed.
    for (const double chance : {0.0, 1.0}) {
        store.data.put_config({{76, chance}});
        reset_bt_config();
        place_player();
        actions.clear();
        carry({item_of(lens), unknown(stone), unknown(sword)});
        // A copy, so the pointer handed to use_item stays valid and unchanged while the use edits
        // the pack itself.
        const data::item_record_t target = pack()[1];

        EXPECT_EQ(door->use_item(0, input, nullptr, &target), io_t::result_close_tree);
        EXPECT_TRUE(data::item_is_identified(pack()[1])) << chance;
        EXPECT_EQ(data::item_is_identified(pack()[2]), chance == 1.0);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(lines_of(actions[0]).size(), chance == 1.0 ? 4u : 1u)
            << "the target, then with the whole pack the sword and the closing line";
    }
}

// The floor run's own entry point must end in the same recorded action as a use through the
// interface. An id without a skill row answers false and leaves the count at one.
TEST_F(BattleIo, TheFloorRunsOwnSkillKeysGoThroughTheInterface) {
    EXPECT_TRUE(run->use_skill_by_id(input, herb));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id, herb);
    EXPECT_FALSE(run->use_skill_by_id(input, 0x10000077)) << "no such skill";
    EXPECT_EQ(actions.size(), 1u);
}

// The skill that gathers the companions into the dungeon's remembered formation waits until that formation holds
// exactly the companions of the roll.
TEST_F(BattleIo, TheFormationSkillWaitsForAFormationOfTheWholeRoll) {
    struct case_t {
        std::vector<std::int32_t> formation;
        data::id_set_t roll;
        bool ready;
    };
    // Equal size is not enough, as the last case shows: {20, 40} and {20, 30} both hold two ids
    // and still don't match. Two empty sets do match, yet the skill is not ready, so an empty
    // formation is refused in its own right.
    const case_t cases[] = {
        {{}, {}, false}, // nothing remembered yet
        {{}, {20}, false},
        {{20, 30}, {20, 30}, true},
        {{20}, {20, 30}, false},     // a companion who joined since
        {{20, 30}, {20}, false},     // one who left
        {{20, 40}, {20, 30}, false}, // one in another's place
    };
    const info::skillinf_t* const skill = info::skillinf_lookup(gathering);
    ASSERT_NE(skill, nullptr);
    for (const case_t& c : cases) {
        // The formation lives in the store and outlasts a loop pass, so companions of the previous
        // case have to be cleared out.
        data::edit_dungeon_data().formation.clear();
        for (const std::int32_t id : c.formation) {
            // Each id doubles as the remembered cell number, which keeps two companions from
            // sharing a cell.
            data::edit_dungeon_data().formation[id] = {static_cast<std::uint32_t>(id), 0};
        }
        data::edit_avalet_table() = c.roll;
        EXPECT_EQ(door->skill_ready(skill), c.ready)
            << c.formation.size() << " remembered, " << c.roll.size() << " on the roll";
    }
}

// Asks for the same skill's description twice, with the called companion absent and then standing,
// and expects the second and the fourth text of its entry.
TEST_F(BattleIo, ASkillsDescriptionNamesTheCompanionItCalledWhileThatOneStands) {
    const info::skillinf_t* const skill = info::skillinf_lookup(calling);
    EXPECT_EQ(door->entry_name(calling, skill), u"Calls a friend.");
    EXPECT_EQ(door->entry_name(herb, nullptr), u"") << "a single text has no description";

    std::int32_t serial = 60;
    const auto valet =
        unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime), {3, 3}, 0,
                                                        unit::type_bit::field_companion, {1, 2, 3, 4}, nullptr),
                              {0, false}, 1);
    // This number ties the companion to the skill that called it. Without it the unit would be
    // just another companion and the description would stay "Calls a friend."
    valet->valet_serial = calling;
    system->add_unit(valet);
    EXPECT_EQ(door->entry_name(calling, skill), u"Calls this friend back.");
}

TEST_F(BattleIo, TheSharedSkillsOfALevelAreKeptUntilTheLevelChanges) {
    constexpr std::int32_t early = 0x10000080;
    constexpr std::int32_t late = 0x10000081;
    // Makes a passive of the party set that grants `skill` between two levels.
    const auto shared = [](std::int32_t skill, std::int16_t from, std::int16_t to) {
        info::passiveinf_t record{.id = info::passive_set::party, .kind = info::passive::shared_ability};
        record.ability = {.id = skill, .from = from, .to = to};
        record.params[3] = 10;
        return record;
    };
    // Levels 3 and 6 each fall inside just one of the ranges 1 to 5 and 5 to 10. The shared bound
    // 5 is not tried, so the test doesn't settle which skill holds there.
    store.data.put_table(info::passive_table, {shared(early, 1, 5), shared(late, 5, 10)});
    place_player();
    data::edit_exist_table() = {10, 20};
    const auto ids = [](const data::ability_list_t& list) {
        std::vector<std::int32_t> out;
        for (const info::entry_ref_t& entry : list) {
            out.push_back(entry.entry->id);
        }
        return out;
    };
    data::edit_pc_level_record().level = 3;
    EXPECT_EQ(ids(door->passive_ability_entries()), (std::vector<std::int32_t>{early}));
    EXPECT_TRUE(door->passive_ability_map().contains(early));

    // With one player character the store has no shared skills; the floor run still answers for this level.
    data::edit_exist_table() = {10};
    EXPECT_EQ(ids(door->passive_ability_entries()), (std::vector<std::int32_t>{early}));
    // The second character has to be back before the level changes, because the new level's list
    // is read from the store again and would be empty with one character.
    data::edit_exist_table() = {10, 20};
    data::edit_pc_level_record().level = 6;
    EXPECT_EQ(ids(door->passive_ability_entries()), (std::vector<std::int32_t>{late}));
    EXPECT_TRUE(door->passive_ability_map().contains(late));
}

TEST_F(BattleIo, TheDeviltryNoteReadsItsTextOnlyAsAFormatForItsCount) {
    // The count 3 of the skill's row goes into "%d more steps", and the note ends in two blanks.
    // An id without a row, such as the next one, gives an empty note.
    EXPECT_EQ(door->entry_note(deviltry_skill), u"3 more steps  ");
    EXPECT_THAT(door->entry_note(deviltry_skill + 1), IsEmpty());

    // The note has one whole number to offer, so %s, %n and %f find no argument of their kind. The
    // check asks only for the closing blanks and leaves open what the rest becomes.
    store.data.put_document(u"btText", R"json({"2": {"136": "%s%s%n%d%f"}})json");
    reset_bt_text();
    const std::u16string note = door->entry_note(deviltry_skill);
    EXPECT_TRUE(note.ends_with(u"  ")) << "a text that asks for other arguments gets none of them";
}

// The pack item has no unit record and so cannot become a floor object. The herb must then stay on
// its cell, the pack must equal the copy taken before, and nothing may be logged.
TEST_F(BattleIo, ASwapThatCannotLeaveThePackItemRestoresEverything) {
    lay(item_of(herb), {2, 2});
    carry({item_of(unknown_item), item_of(stone)});
    const std::vector<data::item_record_t> before = pack();
    bool failed = true;

    EXPECT_EQ(door->swap_with_floor(item_of(herb), failed, 0), io_t::result_refused);
    EXPECT_TRUE(failed);
    EXPECT_EQ(pack(), before);
    // Changes may still wait in the facade's queue, so it is emptied before the floor is read;
    // otherwise a late change would go unnoticed.
    facade->drain();
    EXPECT_EQ(items_at({2, 2}), (std::vector<std::pair<std::int32_t, std::int32_t>>{{herb, 1}}));
    EXPECT_FALSE(any_log());
}

TEST_F(BattleIo, ASwapTakesTheFloorItemAndLeavesThePackItemInItsPlace) {
    lay(item_of(herb), {2, 2});
    carry({item_of(stone)});
    // Starts as true, so the false checked below must have been written by the swap.
    bool failed = true;

    EXPECT_EQ(door->swap_with_floor(item_of(herb), failed, 0), io_t::result_back_to_command);
    EXPECT_FALSE(failed);
    ASSERT_EQ(pack().size(), 1u);
    EXPECT_EQ(pack()[0].id, herb);
    facade->drain();
    EXPECT_EQ(items_at({2, 2}), (std::vector<std::pair<std::int32_t, std::int32_t>>{{stone, 1}}));
    EXPECT_TRUE(logged("Took"));
}

// One of three herbs is split off for the throw. The new floor item has to exist before the stack
// is reduced, or a refusal would leave two herbs where three had been.
TEST_F(BattleIo, ThrowingFromAFloorStackSplitsOffOneOnlyWhenItCanBeMade) {
    lay(item_of(herb, 3), {2, 2});
    (void)run->lowers();
    // The grid shrinks under the stack: no new item can lie there any more.
    set_floor_grid_size(1, 1);
    EXPECT_EQ(door->floor_object_action(item_of(herb, 3), input, camp::throw_mode_t::first), io_t::result_refused);
    EXPECT_EQ(items_at({2, 2}), (std::vector<std::pair<std::int32_t, std::int32_t>>{{herb, 3}}));
    EXPECT_TRUE(actions.empty());

    set_floor_grid_size(8, 8);
    EXPECT_EQ(door->floor_object_action(item_of(herb, 3), input, camp::throw_mode_t::first), io_t::result_close_tree);
    // The stack of 3 is now one herb to throw and a rest of 2, both on the player's cell because
    // the recorded throw is never carried out.
    EXPECT_EQ(items_at({2, 2}), (std::vector<std::pair<std::int32_t, std::int32_t>>{{herb, 1}, {herb, 2}}));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id, first_throw);
}

// Five herbs become four in the pack and one on the player's own cell, from where the throw would
// start.
TEST_F(BattleIo, ThrowingFromThePackLeavesTheRestOfTheStack) {
    carry({item_of(herb, 5)});
    EXPECT_TRUE(door->item_placeable(0, false));
    EXPECT_EQ(door->use_item_on(0, input, camp::throw_mode_t::first), io_t::result_close_tree);
    ASSERT_EQ(pack().size(), 1u);
    EXPECT_EQ(pack()[0].stack, 4);
    EXPECT_EQ(items_at({2, 2}), (std::vector<std::pair<std::int32_t, std::int32_t>>{{herb, 1}}));
    EXPECT_EQ(door->use_item_on(0, input, static_cast<camp::throw_mode_t>(7)), io_t::result_refused)
        << "a way of throwing without an action skill";
}

TEST_F(BattleIo, PuttingDownTakesAFreeCellAroundThePlayerOrChangesNothing) {
    carry({item_of(herb, 2)});
    bool failed = true;
    // Refuses each cell it is asked about, so the search around the player finds none and the
    // herbs must remain in the pack.
    logic::set_placement_rule([](const logic::placement_query_t&, logic::cell_t) { return false; });
    EXPECT_FALSE(door->free_cell_for(0));
    EXPECT_EQ(door->put_down(0, failed), io_t::result_refused);
    EXPECT_EQ(pack().size(), 1u);
    EXPECT_TRUE(failed);

    // Accepts just the column right of the player, who stands at x = 2, so the place found is
    // known to come from the rule and not from the player's own cell.
    logic::set_placement_rule([](const logic::placement_query_t&, logic::cell_t cell) { return cell.x == 3; });
    EXPECT_TRUE(door->free_cell_for(0));
    EXPECT_EQ(door->put_down(0, failed), io_t::result_close);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(pack().empty()) << "the whole stack goes down";
    facade->drain();
    std::vector<std::pair<std::int32_t, std::int32_t>> laid_down;
    for (const auto& entry : system->floor_objects()) {
        const auto* item = dynamic_cast<const unit::litem_t*>(entry.object.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->position().x, 3);
        laid_down.emplace_back(item->item.id, item->item.stack);
    }
    EXPECT_EQ(laid_down, (std::vector<std::pair<std::int32_t, std::int32_t>>{{herb, 2}}));
    EXPECT_THAT(facade->shown, Contains(testing::StartsWith("sound sb050")));
    // The item is lifted and set down again where it lies.
    const auto launched = std::ranges::find(facade->calls, "launch");
    ASSERT_NE(launched, facade->calls.end());
    // The search starts at the launch found above, so a "subside" that came before it would not
    // satisfy the check.
    EXPECT_NE(std::find(launched, facade->calls.end(), "subside"), facade->calls.end());
    // The fixture's teardown doesn't touch the placement rule, so it is emptied here to keep it
    // from reaching other tests.
    logic::set_placement_rule({});
}

// The second number of the slot is the position in the pack: 0 is the herb, which is refused, and
// 1 the sword, which becomes the hero's.
TEST_F(BattleIo, AnEquipIsLoggedOnlyWhenSomethingWasPutOn) {
    carry({item_of(herb), item_of(sword)});
    EXPECT_EQ(door->equip({hero, 0}, input), io_t::result_refused) << "a herb is no equipment";
    EXPECT_FALSE(any_log());
    EXPECT_EQ(turns, 0);

    EXPECT_EQ(door->equip({hero, 1}, input), io_t::result_close_tree);
    EXPECT_EQ(pack()[1].owner, hero);
    EXPECT_TRUE(logged("Put on"));
    // The turn is counted by the stay_turn hook and not by take_action, so equipping passes the
    // turn without a strike.
    EXPECT_EQ(turns, 1) << "putting it on takes the turn";
    EXPECT_EQ(attacks, 0) << "and strikes nothing";

    // Drops the lines from putting on the sword, so the log found below can only come from taking
    // off.
    facade->shown.clear();
    EXPECT_EQ(door->unequip({hero, 0}), io_t::result_close) << "taking off what is not worn still answers done";
    EXPECT_TRUE(any_log());
    EXPECT_THAT(facade->shown, Contains(testing::StartsWith("update_player_hp")));
}

TEST_F(BattleIo, TheRosterListsEveryCompanionAndTellsWhichStandOnTheFloor) {
    // Has a row in the store's companion table but none in the unit table. It is therefore listed
    // in the roster with its level, yet cannot be summoned.
    constexpr std::int32_t bat = 0x101;
    data::edit_dvalet_table()[slime].unit_id = slime;
    data::edit_dvalet_table()[bat].unit_id = bat;
    data::edit_dvalet_table()[bat].level.level = 7;
    EXPECT_TRUE(door->can_summon(slime));
    std::int32_t serial = 60;
    const auto valet =
        unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime), {3, 3}, 0,
                                                        unit::type_bit::field_companion, {1, 2, 3, 4}, nullptr),
                              {0, false}, 1);
    // From here on the slime counts as present, which turns the earlier yes of can_summon into a
    // no.
    system->add_unit(valet);

    EXPECT_EQ(door->valets_present(), (std::vector<std::int32_t>{slime}));
    EXPECT_EQ(door->valets_present_count(), 1);
    const auto roster = door->valet_entries();
    ASSERT_EQ(roster.size(), 2u);
    EXPECT_EQ(roster[0].unit_id, slime);
    EXPECT_TRUE(roster[0].present);
    EXPECT_EQ(roster[1].unit_id, bat);
    EXPECT_EQ(roster[1].level, 7);
    EXPECT_FALSE(roster[1].present) << "in the store, not on the floor";
    EXPECT_TRUE(door->valet_present(slime));
    EXPECT_FALSE(door->valet_present(0));
    EXPECT_FALSE(door->can_summon(slime)) << "it stands on the floor already";
    EXPECT_FALSE(door->can_summon(bat)) << "no unit record of a unit";
}

// A caption lasts as long as somebody owns its holder. The interface must not own it, or letting
// go of `second` would not end that caption.
TEST_F(BattleIo, ACaptionShowsWhileItsHolderLivesAndTheLastLiveOneComesBack) {
    const auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    EXPECT_TRUE(door->post_message(u"first", first, false));
    EXPECT_TRUE(door->post_message(u"second", second, false));
    second.reset();
    // The empty text adds no caption of its own. It makes the interface look for the latest
    // caption whose holder still lives, which skips the second and shows the first again.
    EXPECT_TRUE(door->post_message(u"", first, false));
    EXPECT_EQ(facade->captions, (std::vector<std::u16string>{u"first", u"second", u"first"}));
    EXPECT_FALSE(door->post_message(u"no holder", nullptr, false));
}

} // namespace
} // namespace velmora::battle

namespace velmora::battle {
namespace {

/// The same battle in a plain room, with the area rules reading the floor and its units.
class BattleIoPreviews : public BattleIo {
protected:
    // Range offsets are pairs of x and y with y growing downwards, so 0, -1, 0, -2, 0, -3 is the
    // column above the player. From (4, 4) that gives (4, 3), (4, 2) and (4, 1). Where a range has
    // a second list, it holds the slanting form.
    BattleIoPreviews() {
        // A column of three cells ahead; the cell ahead; the nine cells around a centre.
        store.data.put_document(u"btRange", R"({"100": {"1": [0, [0, -1, 0, -2, 0, -3], [1, -1, 2, -2, 3, -3]]},
            "101": {"1": [0, [0, -1], [1, -1]]},
            "102": {"1": [0, [-1, -1, 0, -1, 1, -1, -1, 0, 0, 0, 1, 0, -1, 1, 0, 1, 1, 1]]}})");
        // The base fixture was built before these ranges were put into the store, so the range
        // table is reset and the player made anew on the changed data.
        logic::reset_range_table();
        place_player();
        stratum::stratum_holder_t holder(system->floor_slot());
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        grid = std::make_unique<logic::stratum_floor_t>(*system->floor());
        // Left, top, right and bottom with the last two exclusive, so this is the single cell (4,
        // 4). It leaves room for three cells above the player, which (2, 2) would not.
        player->rect = {4, 4, 5, 5};
        // Makes a new scene at each call from the player as it is then. Tests that place further
        // units set their own hook, because a unit added to the system alone is not in this scene.
        ai::skill_use_hooks().scene = [this](unit::unit_t&) {
            return std::make_shared<logic::unit_scene_t>(*grid, std::vector<std::shared_ptr<unit::unit_t>>{player});
        };
    }
    // Runs before the base fixture's teardown, which doesn't clear this hook. The lambda holds
    // this object's address, and the ranges set above must not stay for the next test.
    ~BattleIoPreviews() override {
        ai::skill_use_hooks().scene = {};
        logic::reset_range_table();
    }

    static info::skillinf_t throw_like() {
        info::skillinf_t skill{.id = 0x10000060, .range_id = 100, .kind = 1, .scale = 2};
        skill.params[0] = 3;
        return skill;
    }

    // Refers to the system's floor. As a member of the derived fixture it is destroyed before the
    // base lets go of the system.
    std::unique_ptr<logic::stratum_floor_t> grid;
};

TEST_F(BattleIoPreviews, TwoPreviewsOfTheSameCellsShareTheirMarksUntilBothAreDropped) {
    const info::skillinf_t skill = throw_like();
    player->dir = 0;
    auto first = door->aim(&skill);
    auto second = door->aim(&skill);
    ASSERT_NE(first.marks, nullptr);
    // The marks are an untyped pointer to four handles, and the cast has to name exactly that
    // type. In the tests here slot 1 holds the cells reached, slot 2 those hit and slot 3 the
    // boxes.
    const auto& one = *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(first.marks);
    const auto& two = *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(second.marks);
    EXPECT_EQ(one[1], two[1]) << "one overlay for the same cells in the same colour";
    EXPECT_FALSE(first.below) << "the cells lie above the player";
    // Taken while the first preview is alive, since `one` refers into its marks and must not be
    // used after they are dropped. A weak pointer doesn't prolong the overlay's life, so it can
    // tell when the last preview lets go.
    const std::weak_ptr<void> area = one[1];
    first = {};
    EXPECT_FALSE(area.expired());
    second = {};
    EXPECT_TRUE(area.expired());
}

TEST_F(BattleIoPreviews, UnitsOutOfReachStandAsideWhileTheStrictPreviewIsMadeAndComeBack) {
    std::int32_t serial = 40;
    const auto foe = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime),
                                                                     {8, 6}, 0, 0x100, {1, 2, 3, 4}, nullptr),
                                           true, 1);
    system->add_unit(foe);
    std::vector<math::point_t> seen;
    ai::skill_use_hooks().scene = [&](unit::unit_t&) {
        // Notes the foe's position at the moment the scene is built, in the middle of the preview.
        // This is the only point where the test can see it moved aside.
        seen.push_back(foe->position());
        return std::make_shared<logic::unit_scene_t>(*grid, std::vector<std::shared_ptr<unit::unit_t>>{player, foe});
    };
    // Off every room the player reaches only as far as its turn allowance.
    player->rect = {0, 0, 1, 1};
    info::skillinf_t strict = throw_like();
    // Turns on the strict form: bit 5 of byte 6 in the flags, as 0x52 - 0x4c is 6.
    strict.flags.bytes[0x52 - 0x4c] = 1 << 5;

    const info::skillinf_t plain = throw_like();
    (void)door->aim(&strict);
    (void)door->aim(&plain);
    // The strict preview saw the foe far outside the floor and the plain one saw it at (8, 6), so
    // it was already back between the two calls.
    EXPECT_EQ(seen, (std::vector<math::point_t>{{327670, 327670}, {8, 6}})) << "only the strict form hides it";
    EXPECT_EQ(foe->rect, (unit::cell_rect_t{8, 6, 9, 7}));
}

TEST_F(BattleIoPreviews, AThrowFromThePackKnowsWhomItWouldReach) {
    // The herb flies along the line ahead and strikes friend or foe.
    info::skillinf_t flight{.id = consumable_throw, .range_id = 100};
    // Bits 4 and 5 of byte 8 are both set here, for friend or foe; elsewhere in these tests 2 << 4
    // sets bit 5 alone, for foes.
    flight.flags.bytes[0x54 - 0x4c] = 3 << 4;
    // Replaces the skill table, with the rows again in the order of their ids. Units made before
    // this hold stale records, so the player is made anew and then moved to (4, 4) again.
    store.data.put_table(info::skill_table, {{.id = herb}, {.id = first_throw}, flight});
    place_player();
    player->rect = {4, 4, 5, 5};
    player->dir = 4;
    std::int32_t serial = 40;
    // The type picks the maker: a field companion becomes a valet unit, any other type an enemy.
    const auto make_at = [&](std::int32_t id, std::uint32_t type, math::point_t at) -> std::shared_ptr<unit::unit_t> {
        auto params =
            unit::unit_params_t::make(system.get(), serial, info::find_unitinf(id), at, 0, type, {1, 2, 3, 4}, nullptr);
        if (type == unit::type_bit::field_companion) {
            return unit::make_valet_unit(std::move(params), {0, false}, 1);
        }
        return unit::make_enemy_unit(std::move(params), true, 1);
    };
    std::vector<std::shared_ptr<unit::unit_t>> standing{player};
    // Holds `standing` by reference, so a unit pushed later is in the next scene without setting
    // the hook again. Each unit is also added to the system, which keeps its own list.
    ai::skill_use_hooks().scene = [&](unit::unit_t&) { return std::make_shared<logic::unit_scene_t>(*grid, standing); };
    carry({item_of(herb, 3)});
    constexpr auto first = camp::throw_mode_t::first;

    // The two questions differ on an empty line: item_has_target is true as long as no companion
    // is in the way, while item_has_target_now needs somebody to hit.
    EXPECT_TRUE(door->item_has_target(0, first)) << "nobody of the party stands in the way";
    EXPECT_FALSE(door->item_has_target_now(0, first)) << "and nobody to hit";

    const auto foe = make_at(slime, 0x100, {4, 6});
    system->add_unit(foe);
    standing.push_back(foe);
    EXPECT_TRUE(door->item_has_target(0, first));
    EXPECT_TRUE(door->item_has_target_now(0, first));

    // Facing down from (4, 4), the companion at (4, 5) is one cell ahead and the foe at (4, 6)
    // two, so the throw would reach the companion first.
    const auto friend_ahead = make_at(slime, unit::type_bit::field_companion, {4, 5});
    system->add_unit(friend_ahead);
    standing.push_back(friend_ahead);
    EXPECT_FALSE(door->item_has_target(0, first)) << "the nearest group holds a companion";
    EXPECT_FALSE(door->item_has_target(0, static_cast<camp::throw_mode_t>(7))) << "no such way of throwing";
}

// The column of three cells above the player, with foes standing in it: a plain preview marks the group's cells and
// the column as hit, a refined one shows the column as reached and hits the one group's cell nearest the player, and
// with two groups it shows the column alone, picking no cell and marking no foe.
TEST_F(BattleIoPreviews, APreviewHitsTheColumnPlainAndOneGroupsNearestCellRefined) {
    std::int32_t serial = 40;
    const auto foe_at = [&](math::point_t at) {
        auto foe = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime), at,
                                                                   0, 0x100, {1, 2, 3, 4}, nullptr),
                                         true, 1);
        system->add_unit(foe);
        return foe;
    };
    std::vector<std::shared_ptr<unit::unit_t>> standing{player, foe_at({4, 2})};
    ai::skill_use_hooks().scene = [&](unit::unit_t&) { return std::make_shared<logic::unit_scene_t>(*grid, standing); };
    player->dir = 0;
    info::skillinf_t skill{.id = 0x10000061, .range_id = 100};
    skill.flags.bytes[0x54 - 0x4c] = 2 << 4; // foes
    stratum::overlays_t& overlays = system->floor()->overlays();
    // Returns the four handles by value, so they keep their overlays alive apart from the preview
    // they came from.
    const auto marks_of = [](const io_t::aim_t& aim) {
        return *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(aim.marks);
    };
    const stratum::cell_list_t column{{4, 1}, {4, 2}, {4, 3}};

    const io_t::aim_t plain = door->aim(&skill);
    ASSERT_NE(plain.marks, nullptr);
    // Live overlays are shared by cells and colour, so asking for the expected cells while the
    // preview is held returns the very handle in its marks. Equal pointers therefore mean the same
    // cells in the same colour.
    EXPECT_EQ(marks_of(plain)[2], overlays.cell_outlines(column, 0xffffff00)) << "all hit";
    EXPECT_EQ(marks_of(plain)[1], overlays.cell_outlines(column, 0xffff8000));
    EXPECT_EQ(marks_of(plain)[3], overlays.cell_boxes({{4, 2}}));

    const io_t::aim_t refined = door->aim_with(&skill, nullptr);
    EXPECT_EQ(marks_of(refined)[1], overlays.cell_outlines(column, 0xffff8000));
    EXPECT_EQ(marks_of(refined)[2], overlays.cell_outlines({{4, 2}}, 0xffffff00));

    // The foes at (4, 3) and (4, 2) stand in separate cells of the column and count as two groups,
    // so the refined preview has no single one to choose.
    standing.push_back(foe_at({4, 3}));
    const io_t::aim_t two = door->aim_with(&skill, nullptr);
    EXPECT_EQ(marks_of(two)[1], overlays.cell_outlines(column, 0xffff8000));
    EXPECT_EQ(marks_of(two)[2], overlays.cell_outlines({}, 0xffffff00)) << "two groups: no cell is picked";
    EXPECT_EQ(marks_of(two)[3], overlays.cell_boxes({})) << "nor is either foe marked";
}

// Mira's cell is the room's top row but one, facing the wall above: the skill strikes the cell ahead and bursts over
// the nine cells around it, five of them wall. The first look shows no wall; a material that looks again takes that
// look's cells whole in place of the first look's, walls and all, but only when the group holds a unit.
TEST_F(BattleIoPreviews, AMaterialsSecondLookReplacesTheFirstLooksCellsAfterTheWallsAreLeftOut) {
    std::int32_t serial = 40;
    std::vector<std::shared_ptr<unit::unit_t>> standing{player};
    ai::skill_use_hooks().scene = [&](unit::unit_t&) { return std::make_shared<logic::unit_scene_t>(*grid, standing); };
    player->rect = {2, 3, 3, 4};
    player->dir = 0;
    info::skillinf_t skill{.id = 0x10000063, .range_id = 101, .selector_id = 102};
    skill.flags.bytes[0x54 - 0x4c] = 2 << 4; // foes
    const info::skillinf_t material{.id = shard};
    stratum::overlays_t& overlays = system->floor()->overlays();
    const auto reached_of = [](const io_t::aim_t& aim) {
        // The handle is copied out before the temporary preview ends. Without the copy the overlay
        // would be gone by the time the expected one is asked for, and the two could not be the
        // same.
        return (*std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(aim.marks))[1];
    };
    // The cell ahead of (2, 3) is (2, 2), and the nine cells around it span 1 to 3 both ways. Row
    // 1 and column 1 are wall, five cells in all, which leaves these four.
    const stratum::cell_list_t open{{2, 2}, {3, 2}, {2, 3}, {3, 3}};
    const stratum::cell_list_t burst{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};

    EXPECT_EQ(reached_of(door->aim_with(&skill, &material)), overlays.cell_outlines(open, 0xffff8000))
        << "no unit in the burst: no second look";

    const auto foe = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime),
                                                                     {2, 2}, 0, 0x100, {1, 2, 3, 4}, nullptr),
                                           true, 1);
    system->add_unit(foe);
    standing.push_back(foe);
    // With a foe in the burst but no material the cells stay the open four, so the second look
    // needs both the unit and the material.
    EXPECT_EQ(reached_of(door->aim_with(&skill, nullptr)), overlays.cell_outlines(open, 0xffff8000));
    EXPECT_EQ(reached_of(door->aim_with(&skill, &material)), overlays.cell_outlines(burst, 0xffff8000))
        << "the second look's cells come whole";
}

// A gathering into the remembered formation marks the cell each companion would take, and the preview leaves the
// dungeon's record as it was.
TEST_F(BattleIoPreviews, AGatheringPreviewMarksWhereTheCompanionsWouldStand) {
    connect_scene_views();
    std::int32_t serial = 60;
    const auto valet =
        unit::make_valet_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(slime), {6, 6}, 0,
                                                        unit::type_bit::field_companion, {1, 2, 3, 4}, nullptr),
                              {0, false}, 1);
    valet->set_hp(10, false);
    system->add_unit(valet);
    std::vector<std::shared_ptr<unit::unit_t>> standing{player, valet};
    ai::skill_use_hooks().scene = [&](unit::unit_t&) { return std::make_shared<logic::unit_scene_t>(*grid, standing); };
    const std::int32_t width = system->floor()->width();
    // Cells are numbered row by row as x + y * width, so 5 + 3 * width is the cell (5, 3). The key
    // is the companion's id in the store.
    data::edit_dungeon_data().formation = {{valet->store_id(), {static_cast<std::uint32_t>(5 + 3 * width), 2}}};
    // A copy and not a reference, or the last check would compare the record with itself.
    const data::placement_map_t before = data::dungeon_data().formation;
    // Hides the enum's constant of the same name inside this test. Kind 55 is the 0x37 of that
    // skill's row in the fixture's table.
    info::skillinf_t gathering{.id = 0x10000062, .range_id = 100, .kind = 55};
    gathering.params[0] = logic::area_id::formation;
    gathering.flags.bytes[0x52 - 0x4c] = 1 << 5; // marks no units of its own

    const io_t::aim_t aim = door->aim(&gathering);
    ASSERT_NE(aim.marks, nullptr);
    const auto& marks = *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(aim.marks);
    // The box lies on the remembered cell (5, 3) while the companion still stands at (6, 6), so it
    // marks where the unit would go and not where it is.
    EXPECT_EQ(marks[3], system->floor()->overlays().cell_boxes({{5, 3}}));
    EXPECT_EQ(valet->position(), (math::point_t{6, 6})) << "nobody moved";
    EXPECT_EQ(data::dungeon_data().formation, before);
}

TEST_F(BattleIoPreviews, AThrowPreviewFacingDownSaysItLiesBelow) {
    const info::skillinf_t skill = throw_like();
    // 0 faces up and 4 down, so 3 and 5 are the slanting directions on either side of down.
    for (const std::int32_t direction : {3, 4, 5}) {
        player->dir = direction;
        EXPECT_TRUE(door->aim_with(&skill, nullptr).below) << direction;
    }
    player->dir = 0;
    EXPECT_FALSE(door->aim_with(&skill, nullptr).below);
    EXPECT_FALSE(door->aim(&skill).below);
    player->dir = 4;
    EXPECT_TRUE(door->aim(&skill).below) << "without the throw's rule, by its cells two and three below";
}

} // namespace
} // namespace velmora::battle
