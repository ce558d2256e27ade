/*
 * Compiles short pattern scripts and compares the outcome with a flat spelling: spelt_out turns
 * the groups into one string, so a case needs only text and a duration. Each case gets a fresh
 * compiler, since a compiler counts steps across all the patterns it is given.
 */
#include "device/sprite/pattern.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace {

using enum sprite_family_t;

/// The sound "ok" is in slot 7, and no other can be loaded.
pattern_compiler_t compiler_for(sprite_family_t family) {
    return {family,
            [](std::string_view name) { return name == "ok" ? std::optional<std::uint16_t>(7) : std::nullopt; }};
}

std::string spelt_out(const SpritePattern& pattern) {
    std::ostringstream out;
    for (const pattern_group_t& group : pattern.groups) {
        if (group.wait) {
            out << "wait " << *group.wait << ' ';
        }
        // A group without a list, such as a lone move, adds no items.
        for (const pattern_item_t& item : group.list.value_or(std::vector<pattern_item_t>())) {
            // The kind is the index: plain cells come first and have no word before them.
            out << std::array{"", "event ", "sound "}[static_cast<int>(item.kind)] << item.value << ' ';
        }
        if (group.move) {
            out << "move " << group.move->x << ',' << group.move->y << ',' << group.move->z << ' ';
        }
        out << '|';
    }
    return out.str();
}

// Durations are in milliseconds, at 20 a cell until a wait says otherwise: P-3 and then S10.9 with
// two cells give 3 * 20 + 2 * 10 = 80. Events and sounds take no time.
TEST(Pattern, CompilesScripts) {
    const std::tuple<sprite_family_t, std::string_view, std::string_view, std::uint32_t> cases[] = {
        {spa, "s40p1,3-5", "wait 40 1 3 4 5 |", 160},
        {spa, "P-3 \r\n S10.9 p3-1, 2--4", "1 2 3 |wait 10 3 2 |", 80},
        {spa, "pa1Bq2", "event 0 1 event 1 event 16 2 |", 40},
        {spa, "p(ok)1(bad)2", "sound 7 1 2 |", 40},
        {spa, "p1,2m10.7,-4p3s5", "1 2 move 10,-4,0 |3 |", 60},
        {spx, "p1m1.5,0, -2", "1 move 1.5,0,-2 |", 20},
        {spx, "m 10,0", "move 0,10,0 |", 0},
        {spa, "s-1p1.", "wait 65535 1 |", 65535},
        // A stray character empties the pattern, though its duration stays.
        {spa, "p1n2", "", 20},
        {spa, "s 40p1", "", 0},
        {spa, "p1,2#p3", "", 40},
    };
    for (const auto& [family, script, groups, duration] : cases) {
        const SpritePattern pattern = compiler_for(family).compile("name", script).value();
        EXPECT_EQ(spelt_out(pattern), groups) << script;
        EXPECT_EQ(pattern.duration, duration) << script;
    }
}

TEST(Pattern, RefusesScriptsBeyondTheFormatsLimits) {
    for (const std::string& script : {std::string("p65280"), std::string("p-2000000000"), std::string("p1(open"),
                                      "p(" + std::string(64, 'x') + ")"}) {
        EXPECT_FALSE(compiler_for(spa).compile("name", script)) << script;
    }
    // The second pattern would fit alone, but with the first it makes 40000 steps in one compiler,
    // which is refused.
    pattern_compiler_t one_sheet = compiler_for(spa);
    EXPECT_EQ(one_sheet.compile("first", "p-20000").value().step_count, 20000U);
    EXPECT_FALSE(one_sheet.compile("second", "p-20000"));
}

} // namespace
