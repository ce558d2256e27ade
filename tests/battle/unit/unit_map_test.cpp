/*
 * Checks the stamp of the unit map, a number that lets a reader tell whether the map may have
 * changed since it last looked. One test runs a list of accesses and compares the stamp before and
 * after, the other checks that copies and moves get stamps of their own.
 */
#include "battle/unit/unit_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::battle::unit {
namespace {

// The stamp must move on every access that can add, take away or replace an object, and on nothing that only reads.
TEST(UnitMap, TheStampMovesOnEveryWritableAccessAndOnNoRead) {
    struct case_t {
        std::string what;
        std::function<void(unit_map_t&)> access;
        bool moves;
    };
    // What counts is whether an access could change the map, not whether it did. Subscript, find
    // and a walk on a writable map move the stamp even when they meet an existing entry, because
    // they hand out something that can be written through. The const forms go through
    // std::as_const to pick the reading overloads.
    const std::vector<case_t> cases{
        {"const walk",
         [](unit_map_t& map) {
             for ([[maybe_unused]] const auto& entry : std::as_const(map)) {
             }
         },
         false},
        {"const find", [](unit_map_t& map) { (void)std::as_const(map).find(1); }, false},
        {"size and contains", [](unit_map_t& map) { (void)(map.size() + map.count(1) + map.contains(2)); }, false},
        {"at", [](unit_map_t& map) { (void)map.at(1); }, false},
        {"entries", [](unit_map_t& map) { (void)map.entries().size(); }, false},
        {"subscript of an entry already there", [](unit_map_t& map) { (void)map[1]; }, true},
        {"emplace", [](unit_map_t& map) { map.emplace(3, nullptr); }, true},
        {"insert",
         [](unit_map_t& map) {
             map.insert({4, nullptr});
         },
         true},
        {"erase by id", [](unit_map_t& map) { map.erase(1); }, true},
        {"erase by place", [](unit_map_t& map) { map.erase(std::as_const(map).find(1)); }, true},
        {"clear", [](unit_map_t& map) { map.clear(); }, true},
        {"writable walk",
         [](unit_map_t& map) {
             for ([[maybe_unused]] auto& entry : map) {
             }
         },
         true},
        {"writable find", [](unit_map_t& map) { (void)map.find(1); }, true},
        {"copy into",
         [](unit_map_t& map) {
             map = unit_map_t{{9, nullptr}};
         },
         true},
    };
    for (const case_t& c : cases) {
        // Built anew for each case, so that an erase or clear leaves nothing behind for the next
        // one.
        unit_map_t map{{1, nullptr}, {2, nullptr}};
        const std::uint64_t before = map.stamp();
        c.access(map);
        EXPECT_EQ(map.stamp() != before, c.moves) << c.what;
    }
}

TEST(UnitMap, NoTwoMapsShareAStamp) {
    const unit_map_t first{{1, nullptr}};
    const unit_map_t copy = first;
    unit_map_t moved_from{{1, nullptr}};
    const std::uint64_t left = moved_from.stamp();
    const unit_map_t moved = std::move(moved_from);
    EXPECT_NE(copy.stamp(), first.stamp());
    EXPECT_NE(moved.stamp(), left);
    // The source of a move has lost its entries, so it needs a new stamp as well. Reading it after
    // the move is intended.
    EXPECT_NE(moved_from.stamp(), left);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(moved.size(), 1u);
}

} // namespace
} // namespace velmora::battle::unit
