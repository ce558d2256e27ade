/*
 * Tests raising an item's level for money, first as a bare calculation and then through the
 * refinery's menus. The calculation turns a level, a price table and a purse into options, each a
 * number of steps and the negative total price. The menu tests open the scene, pick an item from
 * the list and choose an option, then look at the bag, the money and the Result variable. Result
 * is written when the scene ends, so they close everything before reading it.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/item_menus_connect.h"
#include "camp/menu/refine_menu.h"
#include "camp/support/menu_fixture.h"
#include "camp/viewer/connect_viewers.h"
#include "data/tables/unit.h"
#include "script/variables.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include "process/top_level_draw.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using options_t = camp::refine_options_t;

// The first number of an option is how many levels are gained, not the level reached: from level
// 2, option 1 leads to level 3 for 300 and option 2 to level 4 for 300 + 400 = 700. An empty list
// means that the money is short, whereas no list at all means that there is no higher level, and
// the menu gives the two different messages.
TEST(RefinePlan, ListsTheStepsThatTheMoneyPaysFor) {
    // Entry n reaches level n.
    const std::vector<std::int32_t> table = {0, 100, 200, 300, 400};
    struct case_t {
        std::int32_t level;
        std::int64_t money;
        bool force;
        std::optional<options_t> expected;
    };
    const case_t cases[] = {
        // Money for two steps: the prices are running sums.
        {0, 350, false, options_t{{1, -100}, {2, -300}}},
        {2, 10'000, false, options_t{{1, -300}, {2, -700}}},
        // Nothing affordable lists nothing, unless the first step is forced.
        {0, 0, false, options_t{}},
        {1, 0, true, options_t{{1, -200}}},
        // A level at the top has nothing to offer.
        {4, 10'000, false, std::nullopt},
        // A cursed -3 climbs to 0 at the base cost (entry 1, as entry 0 is 0), then on to level 1.
        {-3, 10'000, false, options_t{{1, -100}, {2, -200}, {3, -300}, {4, -400}, {5, -600}, {6, -900}, {7, -1300}}},
    };
    for (const case_t& each : cases) {
        EXPECT_EQ(camp::refine_plan(each.level, table, each.money, each.force), each.expected)
            << each.level << " " << each.money;
    }
}

constexpr std::string_view texts = R"json({
  "0": {"43": "Cancel", "44": "Refine", "51": "Organize", "114": "Not enough money", "118": "Cannot go higher",
        "121": "+%d", "131": "Nothing here", "167": "Only weapons", "199": "%d/%d", "200": "%d/%d"},
  "1": {"117440513": "Sword", "100663297": "Herb"}
})json";

constexpr std::int32_t sword_id = 0x07000001;
constexpr std::int32_t herb_id = 0x06000001;

// Sets up a refinery with a sword and a herb in the bag. The sword is always record 0, which the
// tests rely on when they read or set its level.
struct Refinery : test::menu_fixture_t {
    Refinery() {
        data.put_document(u"btText", texts);
        test::put_wave("sound/ef014.wav", test::steady_sound(3000));
        // Three levels at most; the step to level n costs what a companion's level n costs.
        data.put_config({{10, 3}, {11, 300}, {12, 0.5}, {13, 0}});
        data.put_table(info::unit_table, {sword, herb});
        camp::connect_camp_viewers();
        camp::connect_item_menus();
        // A value that the scene does not write here, so that a Result of 0 is known to come from
        // the scene and not from the start.
        set_named_int("Result", -100);
        auto& bag = data::edit_item_list(data::item_container_t::items);
        bag.header = 5;
        bag.records = {{.id = sword_id, .info = info::find_unitinf(sword_id), .flags = data::item_flag::equipment},
                       {.id = herb.id, .info = info::find_unitinf(herb_id), .stack = 2}};
    }
    ~Refinery() override { info::unit_table.fld_reset(); }

    // Walks the menus to the level list of one item. The money is set before the scene opens,
    // because the options offered depend on it. The result is null, with a test failure noted, if
    // no row holds the item.
    std::shared_ptr<camp::refine_menu_t> open_levels(std::int32_t money, std::int32_t item_id) {
        data::set_ivalue(data::ivalue::money, money);
        camp::start_camp_process(io(), std::make_shared<camp::refinery_t>());
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        EXPECT_TRUE(command);
        choose(0);
        list = focused<camp::itemlike_menu_t>();
        EXPECT_TRUE(list);
        static_cast<void>(heard());
        widget::menu::menu_t& widget = *list->widget();
        // The row is found by its item id because the list also has lines that are not items;
        // those have no row payload and are skipped.
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            const auto* row = widget.entry_at(line) ? widget.entry_at(line)->object<camp::row_payload_t>() : nullptr;
            if (row && static_cast<const camp::item_data_t&>(*row->first).item().id == item_id) {
                choose(line);
                return focused<camp::refine_menu_t>();
            }
        }
        ADD_FAILURE() << "no row for " << item_id;
        return nullptr;
    }

    // Ends the scene so that it reports its Result. The fixture's own pointers to the menus are
    // released as well, and the frames give the process time to notice that no menu is left. Tests
    // drop their pointer to the level menu before calling this.
    void close_scene() {
        if (auto node = camp::focused_node()) {
            node->close_all();
        }
        command.reset();
        list.reset();
        frames(3);
    }

    info::unitinf_t sword{.id = sword_id, .kind = info::unit_kind_t::weapon};
    info::unitinf_t herb{.id = 0x06000001, .kind = info::unit_kind_t::consumable};
    std::shared_ptr<camp::command_menu_t> command;
    std::shared_ptr<camp::itemlike_menu_t> list;
};

TEST_F(Refinery, ChoosingLevelsPaysForThemRaisesTheItemAndReportsIt) {
    // The steps to levels 3, 2 and 1 cost 300, half that, and half again rounded down to tens: 70.
    auto levels = open_levels(250, sword_id);
    ASSERT_TRUE(levels);
    EXPECT_EQ(heard(), u"se001");
    // With 250 the totals 70 and 70 + 150 = 220 fit, while a third step would make it 520.
    EXPECT_EQ(levels->options(), (options_t{{1, -70}, {2, -220}}));
    EXPECT_EQ(line_text(*levels->widget(), 0), u"+1");
    EXPECT_EQ(line_text(*levels->widget(), 2), u"Cancel");

    choose(1);
    EXPECT_EQ(data::item_list(data::item_container_t::items).records[0].level, 2);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 30);
    // The refinement flashes white over everything, already fading a little.
    clear(0xFF000000);
    DrawTopLevel();
    // The mask drops the alpha. Over a black screen a white flash gives three equal channels, so
    // the colour must be its lowest byte repeated, and that byte must still be bright.
    const gfx::color_t flashed = pixel(0, 0) & 0xFFFFFF;
    EXPECT_GT(flashed & 0xFF, 0xC0U);
    EXPECT_EQ(flashed, (flashed & 0xFF) * 0x010101U);
    EXPECT_FALSE(focused<camp::refine_menu_t>());
    EXPECT_EQ(focused<camp::itemlike_menu_t>(), list);

    levels.reset();
    close_scene();
    EXPECT_EQ(get_named_int("Result"), 1);
}

TEST_F(Refinery, ARaiseThatDoesNotHappenCostsNothing) {
    auto levels = open_levels(250, sword_id);
    ASSERT_TRUE(levels);
    // The item reaches the top while the list is open: the store gains no level.
    data::edit_item_list(data::item_container_t::items).records[0].level = 3;
    choose(0);
    EXPECT_EQ(data::item_list(data::item_container_t::items).records[0].level, 3);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 250);

    levels.reset();
    close_scene();
    EXPECT_EQ(get_named_int("Result"), 0);
}

TEST_F(Refinery, ItemsThatCannotBeRaisedSayWhy) {
    struct case_t {
        std::int32_t money, level, item;
        std::u16string message;
    };
    const case_t cases[] = {
        {0, 0, sword_id, u"Not enough money"},
        {1000, 3, sword_id, u"Cannot go higher"},
        {1000, 0, herb_id, u"Only weapons"},
    };
    for (const case_t& each : cases) {
        // Set on each pass, since the second case leaves the sword at the top level. In the last
        // case it is still the sword's level; the herb is refused for its kind.
        data::edit_item_list(data::item_container_t::items).records[0].level = each.level;
        auto levels = open_levels(each.money, each.item);
        ASSERT_TRUE(levels) << each.money;
        EXPECT_EQ(line_text(*levels->widget(), 0), each.message);
        // Behind the shortage the first step is still known.
        EXPECT_EQ(levels->options().size(), each.money == 0 ? 1U : 0U);
        choose(0);
        EXPECT_FALSE(focused<camp::refine_menu_t>());
        EXPECT_EQ(data::ivalue_at(data::ivalue::money), each.money);
        levels.reset();
        close_scene();
    }
}

} // namespace
