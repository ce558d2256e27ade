/*
 * Covers the kinds that change the state of items in place: cursing and freeing worn equipment,
 * freeing by equipment kind, and appraising. A test fills pack(), builds a use from a skill line
 * and applies it to a snapshot of the target, or calls one of the action's hook interfaces
 * directly. It then compares the flags left in pack() and the log lines, whose texts the fixture
 * defines. Several tests run a second use on the pack that the first one left, so the order of the
 * steps matters.
 */
#include "battle/kinds/item_state_kinds.h"
#include "battle/kinds/state_fixture.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "store/items/text.h"

#include <cmath>
#include <limits>

namespace velmora::battle::kinds {
namespace {

using data::item_flag::cursed;
using data::item_flag::equipment;
using data::item_flag::identified;
using data::item_flag::unidentified;
using logic::unit_snapshot_t;

class ItemStateKinds : public test::state_kinds_t {
protected:
    // The texts are short and distinct, so a logged line shows which text id was used. The cases
    // below refer to them by these ids.
    ItemStateKinds() {
        texts(R"({"86": "<item> cursed", "87": "<unit> cursed all", "88": "<item> freed", "89": "<unit> freed all",
                  "103": "<item> known", "150": "nothing cursed", "151": "<item> stays", "152": "nothing hidden",
                  "153": "failed"})",
              R"({"256": "Hero", "257": "Fox"})");
    }

    // Builds the expected line from the record as it stands at the call. Called after the use, it
    // includes whatever the use changed in the item's shown text.
    static std::u16string text(const data::item_record_t& record, std::u16string_view after) {
        return data::item_view_text_counted(record) + std::u16string(after);
    }

    // A NaN chance selects the whole mode, where every matching item is handled without a draw
    // between them. NaN compares unequal even to itself, so no real chance can be mistaken for it
    // and == cannot detect it.
    const float whole = std::nanf("");
};

TEST_F(ItemStateKinds, TheWholeModeCursesOrFreesEveryItemTheTargetWears) {
    // One item worn by the target, one worn by another member and one not worn: only the first may
    // change.
    pack() = {item(sword, hero, equipment), item(shield, fox, equipment), item(potion, 2)};
    auto curse = use(enemy(), line(9, {1}, whole));
    unit_snapshot_t target(player());
    ASSERT_TRUE(curse.apply(target));
    EXPECT_TRUE(pack()[0].is_cursed());
    EXPECT_FALSE(pack()[1].is_cursed());
    // The whole mode logs one line that names the unit, not one line for each item.
    EXPECT_EQ(curse.lines(), (std::vector<std::u16string>{u"[80ffff]Hero[] cursed all"}));

    // A first param of 0 frees where 1 curses. The pack is not refilled, so this use undoes the
    // curse laid just above.
    auto free = use(enemy(), line(9, {0}, whole));
    unit_snapshot_t again(player());
    ASSERT_TRUE(free.apply(again));
    EXPECT_FALSE(pack()[0].is_cursed());

    // Nothing worn: the whole mode still hits and says so.
    pack().clear();
    auto bare = use(enemy(), line(9, {1}, whole));
    unit_snapshot_t bare_target(player());
    EXPECT_TRUE(bare.apply(bare_target));
    EXPECT_EQ(bare.lines(), (std::vector<std::u16string>{u"[80ffff]Hero[] cursed all"}));
    // A miss changes nothing.
    auto missed = use(enemy(), line(9, {1}, whole));
    // Grade 1 is a miss, which stops even the whole mode.
    EXPECT_FALSE(missed.apply(bare_target, 1));
}

TEST_F(ItemStateKinds, TheSingleModeDrawsOneItemAndSaysWhyItFails) {
    struct case_t {
        const char* name;
        std::int32_t curses;
        float chance;
        std::vector<data::item_record_t> items;
        bool answer;
        // The expected cursed state of each record, in pack order.
        std::vector<bool> cursed_after;
        // The text id of the expected line; 0 means that nothing may be logged.
        std::int32_t line;
        /// The item that the line names.
        std::size_t named = 0;
    };
    // Of the user's own worn items there is one candidate: no draw decides between several.
    const std::vector<case_t> cases{
        {"a sure curse of the only uncursed item",
         1,
         1,
         {item(sword, hero, equipment | cursed), item(shield, hero, equipment)},
         true,
         {true, true},
         86,
         1},
        {"nothing to curse: no line", 1, 1, {item(sword, hero, equipment | cursed)}, false, {true}, 0},
        {"a missed curse: no line", 1, 0, {item(shield, hero, equipment)}, false, {false}, 0},
        {"freeing the user's own cursed item",
         0,
         1,
         {item(sword, fox, equipment | cursed), item(shield, hero, equipment | cursed)},
         true,
         {true, false},
         88,
         1},
        {"freeing another member's when the user has none",
         0,
         1,
         {item(sword, fox, equipment | cursed), item(shield, hero, equipment)},
         true,
         {false, false},
         88},
        {"nothing cursed to free", 0, 1, {item(sword, hero, equipment)}, false, {false}, 150},
        {"a missed freeing", 0, 0, {item(sword, hero, equipment | cursed)}, false, {true}, 151},
    };
    // Freeing prefers the user's own items: with fox's cursed sword first and the hero's cursed
    // shield second, the shield is freed and the sword stays cursed. Only when the hero wears
    // nothing cursed is fox's sword freed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pack() = c.items;
        auto made = use(player(), line(9, {c.curses}, c.chance));
        unit_snapshot_t target(player());
        EXPECT_EQ(made.apply(target), c.answer);
        std::vector<bool> after;
        for (const auto& record : pack()) {
            after.push_back(record.is_cursed());
        }
        EXPECT_EQ(after, c.cursed_after);
        const auto lines = made.lines();
        // The two directions fail differently: a curse that finds no item or misses is silent,
        // while a failed freeing says whether nothing was cursed (150) or the item resisted (151).
        if (c.line == 0) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            const std::size_t chosen = c.named;
            if (c.line == 86) {
                EXPECT_EQ(lines[0], text(pack()[chosen], u" cursed"));
            } else if (c.line == 88) {
                EXPECT_EQ(lines[0], text(pack()[chosen], u" freed"));
            } else if (c.line == 150) {
                EXPECT_EQ(lines[0], u"nothing cursed");
            } else {
                // Only the missed freeing gets here, and its pack has a single record, so index 0
                // is the item named.
                EXPECT_EQ(lines[0], text(pack()[0], u" stays"));
            }
        }
    }
}

TEST_F(ItemStateKinds, PassiveWardsOffACurseBeforeAnyDraw) {
    static const info::passiveinf_t ward{.id = 0x24000110, .kind = 107};
    info::conditioninf_t origin{.id = 0x24000110};
    pack() = {item(sword, hero, equipment)};
    // A chance of 0.3 is neither sure nor impossible, so a draw would be expected if the passive
    // did not settle the matter first.
    auto made = use(enemy(), line(9, {1}, 0.3f));
    unit_snapshot_t target(player());
    target.raw->conditions_for_update().push_back({ward.kind, {ward.id, 1, &ward}, &origin, 1.0});
    // The condition was pushed straight into the list, so the caches are cleared to make the unit
    // notice its new passive.
    target.raw->clear_caches();
    const auto word = data::dungeon_word(data::dungeon_word_t::chance_friend);
    EXPECT_FALSE(dynamic_cast<logic::has_is_hit_t&>(*made.action).is_hit(target));
    // A draw would have moved this random word; an equal value shows that the passive was checked
    // before any roll.
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::chance_friend), word);
}

TEST_F(ItemStateKinds, DecursingFreesTheUsersWornItemsOfAKindOrAll) {
    pack() = {item(sword, hero, equipment | cursed), item(shield, hero, equipment | cursed),
              item(sword, fox, equipment | cursed)};
    auto weapons = use(player(), line(79, {7}));
    // The empty target list shows that the kind works from the user alone.
    EXPECT_TRUE(dynamic_cast<logic::has_global_before_compute_t&>(*weapons.action).before_compute({}));
    // With 7 only the hero's sword is freed. His shield is of another kind, and the second sword
    // is worn by fox.
    EXPECT_EQ((std::vector<bool>{pack()[0].is_cursed(), pack()[1].is_cursed(), pack()[2].is_cursed()}),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ(weapons.lines(), (std::vector<std::u16string>{text(pack()[0], u" freed")}));

    // Every worn item, once, even when none of them was cursed.
    pack() = {item(sword, hero, equipment), item(shield, hero, equipment | cursed)};
    // The smallest 32-bit value stands for every kind of equipment.
    auto all = use(player(), line(79, {std::numeric_limits<std::int32_t>::min()}));
    EXPECT_TRUE(dynamic_cast<logic::has_global_before_compute_t&>(*all.action).before_compute({}));
    EXPECT_FALSE(pack()[1].is_cursed());
    EXPECT_EQ(all.lines(), (std::vector<std::u16string>{u"[80ffff]Hero[] freed all"}));
}

TEST_F(ItemStateKinds, AppraisingOnePotionAppraisesEveryRecordOfItsId) {
    // Three potion records surround a herb, and the last potion carries the unidentified flag
    // explicitly. All three must end up identified with that flag cleared, whichever of them was
    // chosen.
    pack() = {item(potion, 1), item(herb, 1), item(potion, 2), item(potion, 1, unidentified)};
    auto made = use(player(), line(36, {}, 1));
    unit_snapshot_t target(player());
    ASSERT_TRUE(made.apply(target));
    for (const auto index : {0u, 2u, 3u}) {
        EXPECT_TRUE(pack()[index].has(identified));
        EXPECT_FALSE(pack()[index].has(unidentified));
        EXPECT_FALSE(unappraised(pack()[index]));
    }
    // Three records change but the log names the potion once.
    EXPECT_EQ(made.lines().size(), 1u);

    // Nothing left to appraise, and a miss.
    auto none = use(player(), line(36, {}, 1));
    unit_snapshot_t again(player());
    // The pack still holds the herb, which therefore needs no appraising.
    EXPECT_FALSE(none.apply(again));
    EXPECT_EQ(none.lines(), (std::vector<std::u16string>{u"nothing hidden"}));
    // A blank record shares the pack here, so the search for items has to cope with it.
    pack() = {item(potion, 1), data::item_record_t{}};
    auto missed = use(player(), line(36, {}, 0));
    unit_snapshot_t third(player());
    EXPECT_FALSE(missed.apply(third));
    // Failing the roll reads differently from having nothing to appraise.
    EXPECT_EQ(missed.lines(), (std::vector<std::u16string>{u"failed"}));

    // The whole mode appraises each, with a line each.
    pack() = {item(potion, 1), item(sword, 0, equipment), item(herb, 1)};
    auto all = use(player(), line(36, {}, whole));
    unit_snapshot_t fourth(player());
    ASSERT_TRUE(all.apply(fourth));
    // The potion and the sword give a line each; the herb gives none.
    EXPECT_EQ(all.lines().size(), 2u);
}

TEST_F(ItemStateKinds, AnNpcCursesOnlyWhereAnUncursedWornItemIs) {
    const auto curse = line(9, {1}, 0.5f);
    const auto free = line(9, {0}, 0.5f);
    const auto hero_unit = player();
    pack() = {item(sword, hero, equipment | cursed)};
    // The hero's only worn item is already cursed: another curse gains nothing, while freeing
    // does.
    EXPECT_EQ(curse_usefulness(*hero_unit, curse), logic::usefulness_t::useless);
    EXPECT_EQ(curse_usefulness(*hero_unit, free), logic::usefulness_t::useful);
    pack().push_back(item(shield, hero, equipment));
    EXPECT_EQ(curse_usefulness(*hero_unit, curse), logic::usefulness_t::useful);
    // No record in the pack names the companion as its wearer, so a curse on it is pointless.
    EXPECT_EQ(curse_usefulness(*companion(), curse), logic::usefulness_t::useless);
    // An enemy is answered with useful although the pack holds nothing of its own.
    EXPECT_EQ(curse_usefulness(*enemy(), curse), logic::usefulness_t::useful);
}

} // namespace
} // namespace velmora::battle::kinds
