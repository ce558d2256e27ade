/*
 * Checks the pure choices made around a use: which line announces it, which listed entry it
 * centres on, and which of eight directions one point lies in from another. No store, unit or hook
 * is needed, as the inputs are plain records and rectangles. The line choice runs from a table of
 * cases in order of precedence; the focus choices return an index into the entries, or nothing
 * when no entry fits.
 */
#include "battle/resolve/use_line.h"

#include "data/tables/skill.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using enum info::skill_flag_t;
using choice = use_line_choice_t;

// The id matters only to the second actor cases, which pass 0x14000003; the others keep the
// default.
info::skillinf_t skill(std::initializer_list<info::skill_flag_t> flags, std::int32_t id = 0x10000007) {
    info::skillinf_t record;
    record.id = id;
    record.flags = flags;
    return record;
}

TEST(UseLine, IsChosenByTheRequestThenByTheSkillsFlags) {
    struct case_t {
        const char* what;
        info::skillinf_t used;
        use_line_input_t input;
        use_line_choice_t expected;
    };
    // Cases with several flags settle which one wins: a spell comes before a technique (125, not
    // 123), and a technique before an item (123, not 124). Input members left out keep their
    // defaults, and an expected value of {} means that no line is shown.
    const case_t cases[] = {
        {"disabled by the caller", skill({announced_as_spell}), {.enabled = false}, {}},
        {"no line asked for", skill({announced_as_spell}), {.message_id = -1}, {}},
        {"the request's line", skill({}), {.message_id = 300}, {choice::message, 300, false}},
        {"the request's line, item name",
         skill({announced_as_item}),
         {.message_id = 300},
         {choice::message, 300, true}},
        {"the request's line, spell name",
         skill({announced_as_item, announced_as_spell}),
         {.message_id = 300},
         {choice::message, 300, false}},
        {"an item skill waits", skill({announced_as_spell}), {.header = true}, {choice::item_later}},
        {"the named line", skill({normal_attack}), {.named_line = true}, {choice::actor_only, 121}},
        {"a plain attack", skill({normal_attack}), {.has_name = false}, {choice::actor_only, 122}},
        {"no name, no line", skill({announced_as_spell, announced_as_technique}), {.has_name = false}, {}},
        {"unnamed, once a real target is there",
         skill({unnamed_use_line, announced_as_spell}),
         {},
         {choice::unnamed_later, 161}},
        {"a second actor",
         skill({announced_as_spell}, 0x14000003),
         {.actor_name = 0x20000005},
         {choice::second_actor, 266}},
        {"no second actor without its name",
         skill({announced_as_spell}, 0x14000003),
         {},
         {choice::user_and_skill, 125}},
        {"a spell", skill({announced_as_spell, announced_as_technique}), {}, {choice::user_and_skill, 125}},
        {"all units, for a side", skill({involves_all_units}), {.user_side = true}, {choice::user_and_skill, 180}},
        {"all units, for none", skill({involves_all_units}), {}, {choice::user_and_skill, 181}},
        {"a technique", skill({announced_as_technique, announced_as_item}), {}, {choice::user_and_skill, 123}},
        {"an item", skill({announced_as_item}), {}, {choice::user_and_skill, 124, true}},
        {"nothing to announce", skill({}), {}, {}},
    };
    // All cases share one check, so the label is printed to tell which of them failed.
    for (const auto& c : cases) {
        EXPECT_EQ(choose_use_line(c.used, c.input), c.expected) << c.what;
    }
}

} // namespace
} // namespace velmora::battle::logic

namespace velmora::battle::logic {
namespace {

// Right and bottom edges are left out, so neighbouring cells do not overlap.
math::rect_t cell(std::int32_t x, std::int32_t y) {
    return {x, y, x + 1, y + 1};
}

TEST(Focus, AnAimedUnitChoosesTheEntryThatStrikesMost) {
    const math::rect_t user = cell(5, 5);
    // An entry pairs the area it covers with the cells of the units it strikes. The third strikes
    // the most, three, but does not cover (7, 5): covering the aimed unit is weighed before the
    // count.
    const std::vector<focus_entry_t> entries{
        {{6, 4, 8, 6}, {cell(6, 4)}},
        {{6, 5, 8, 7}, {cell(6, 5), cell(7, 6)}},
        {{4, 4, 5, 5}, {cell(4, 4), cell(4, 4), cell(4, 4)}},
    };
    // (7, 5) lies in the first two; the second strikes two units.
    EXPECT_EQ(choose_aimed_focus(entries, user, cell(7, 5)), 1u);
    // With equal counts the earlier entry wins.
    const std::vector<focus_entry_t> even{entries[0], {{6, 5, 8, 7}, {cell(6, 5)}}};
    // Both entries now strike one unit and both cover (7, 5), so position alone decides.
    EXPECT_EQ(choose_aimed_focus(even, user, cell(7, 5)), 0u);
    // Overlapping none, the entries in the aimed unit's direction: up-left of the user is the third.
    EXPECT_EQ(choose_aimed_focus(entries, user, cell(2, 2)), 2u);
    // No entry with units in its direction: none, and the use falls back to the nearest.
    EXPECT_EQ(choose_aimed_focus(entries, user, cell(5, 9)), std::nullopt);
}

TEST(Focus, TheNearestOfTheListedEntriesWins) {
    const math::rect_t user = cell(5, 5);
    const std::vector<focus_entry_t> entries{
        {cell(8, 5), {cell(8, 5)}},
        {cell(6, 5), {cell(6, 5)}},
        {cell(4, 5), {cell(4, 5)}},
    };
    // The units lie 3, 1 and 1 cells from the user. Entries 1 and 2 tie, and entry 1 is listed
    // first.
    EXPECT_EQ(choose_nearest_focus(entries, {0, 1, 2}, user), 1u);
    // Ties go to the first listed.
    EXPECT_EQ(choose_nearest_focus(entries, {2, 1}, user), 2u);
    // The result is the entry's own index. Only listed entries compete, so 0 wins here although it
    // is the farthest of all.
    EXPECT_EQ(choose_nearest_focus(entries, {0}, user), 0u);
    EXPECT_EQ(choose_nearest_focus(entries, {}, user), std::nullopt);
}

TEST(Focus, DirectionsGoClockwiseFromUp) {
    // Here y grows downwards, so (3, 1) lies above (3, 3).
    const math::vec2_t at{3, 3};
    EXPECT_EQ(direction_between(at, {3, 1}), 0);
    EXPECT_EQ(direction_between(at, {5, 1}), 1);
    EXPECT_EQ(direction_between(at, {5, 3}), 2);
    EXPECT_EQ(direction_between(at, {4, 4}), 3);
    EXPECT_EQ(direction_between(at, {3, 9}), 4);
    EXPECT_EQ(direction_between(at, {1, 5}), 5);
    EXPECT_EQ(direction_between(at, {0, 3}), 6);
    EXPECT_EQ(direction_between(at, {2, 2}), 7);
    EXPECT_EQ(direction_between(at, at), -1);
    // By the angle, not by the signs: (3, -1) is nearer to the right than to up-right.
    EXPECT_EQ(direction_between({0, 0}, {3, -1}), 2);
    // Each direction spans 45 degrees, 22.5 to either side. (2, -1) lies about 26.6 degrees above
    // the right and passes that limit; (3, -1), at about 18.4, does not.
    EXPECT_EQ(direction_between({0, 0}, {2, -1}), 1);
}

} // namespace
} // namespace velmora::battle::logic
