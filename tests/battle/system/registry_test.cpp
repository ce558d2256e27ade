#include "battle/system/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

/// What the walks ask of a unit.
struct fake_unit_t : std::enable_shared_from_this<fake_unit_t> {
    fake_unit_t(gameid::UNIT_ID unit_id, math::rect_t rect, double hit_points = 10)
        : unit_id(unit_id), rect(rect), hit_points(hit_points) {}
    [[nodiscard]] gameid::UNIT_ID id() const { return unit_id; }
    [[nodiscard]] const math::rect_t& area() const { return rect; }
    [[nodiscard]] double hp() const { return hit_points; }

    gameid::UNIT_ID unit_id;
    math::rect_t rect;
    double hit_points;
};
using registry_t = basic_unit_registry_t<fake_unit_t>;

std::vector<gameid::UNIT_ID> visited(registry_t& registry) {
    std::vector<gameid::UNIT_ID> ids;
    registry.for_each_unit([&ids](fake_unit_t& unit) { ids.push_back(unit.id()); });
    return ids;
}

/// Enters the units one after the other, each under the next free key of the first group.
void enter(registry_t& registry, std::initializer_list<std::shared_ptr<fake_unit_t>> units) {
    for (const auto& unit : units) {
        registry.add(unit, {static_cast<std::uint32_t>(registry.size()), false});
    }
}

// The walks follow the acting order, not the ids: the first group by position, then the tied group, and a unit
// that is renumbered moves with its key.
TEST(Registry, WalksInActingOrderAndStopsAtTheFirstAnswer) {
    registry_t registry;
    EXPECT_TRUE(visited(registry).empty());
    auto a = std::make_shared<fake_unit_t>(10, math::rect_t{1, 0, 2, 1});
    auto b = std::make_shared<fake_unit_t>(20, math::rect_t{2, 0, 3, 1});
    auto c = std::make_shared<fake_unit_t>(30, math::rect_t{0, 0, 1, 1});
    registry.add(a, {0, true});
    registry.add(b, {7, false});
    registry.add(c, {2, false});
    EXPECT_THAT(visited(registry), ElementsAre(30, 20, 10));
    EXPECT_EQ(registry.find(20), b);

    std::vector<gameid::UNIT_ID> asked;
    EXPECT_TRUE(registry.any_unit([&asked](fake_unit_t& unit) {
        asked.push_back(unit.id());
        return unit.id() == 20;
    }));
    EXPECT_THAT(asked, ElementsAre(30, 20));
    EXPECT_FALSE(registry.any_unit([](fake_unit_t&) { return false; }));
    EXPECT_EQ(registry.visit_depth(), 0);

    EXPECT_EQ(registry.add(a, {1, false}), (unit::order_key_t{1, false}));
    EXPECT_THAT(visited(registry), ElementsAre(10, 30, 20));
    EXPECT_EQ(registry.size(), 3u);
}

// A key that another unit holds sends the newcomer after the last key, in the last key's group; a key whose unit is
// gone is free.
TEST(Registry, ATakenKeyGoesAfterTheLast) {
    registry_t registry;
    auto a = std::make_shared<fake_unit_t>(1, math::rect_t{});
    auto b = std::make_shared<fake_unit_t>(2, math::rect_t{});
    auto c = std::make_shared<fake_unit_t>(3, math::rect_t{});
    registry.add(a, {0, false});
    registry.add(b, {4, true});
    EXPECT_EQ(registry.add(c, {0, false}), (unit::order_key_t{5, true}));
    EXPECT_EQ(registry.key_of(3), (unit::order_key_t{5, true}));
    EXPECT_THAT(visited(registry), ElementsAre(1, 2, 3));

    a.reset();
    auto d = std::make_shared<fake_unit_t>(4, math::rect_t{});
    EXPECT_EQ(registry.add(d, {0, false}), (unit::order_key_t{0, false}));
    EXPECT_FALSE(registry.find(1));
    EXPECT_THAT(visited(registry), ElementsAre(4, 2, 3));
}

TEST(Registry, OnlyTheOutermostWalkDropsUnitsThatAreGone) {
    registry_t registry;
    auto a = std::make_shared<fake_unit_t>(1, math::rect_t{});
    auto b = std::make_shared<fake_unit_t>(2, math::rect_t{});
    auto c = std::make_shared<fake_unit_t>(3, math::rect_t{});
    enter(registry, {a, b, c});
    b.reset();

    // A nested walk steps over the gone unit and keeps its entry; the outer walk removes a unit while it walks.
    std::vector<gameid::UNIT_ID> inner;
    registry.for_each_unit([&](fake_unit_t& unit) {
        if (unit.id() == 1) {
            inner = visited(registry);
            EXPECT_EQ(registry.size(), 3u);
            registry.remove(3);
            EXPECT_EQ(registry.size(), 3u);
        }
    });
    EXPECT_THAT(inner, ElementsAre(1, 3));
    // The outer walk dropped both: the gone unit and the removed one.
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_FALSE(registry.find(3));
    registry.remove(1);
    EXPECT_EQ(registry.size(), 0u);
}

TEST(Registry, LiveIdsAreThoseOfUnitsStandingWithAHitPoint) {
    registry_t registry;
    auto first = std::make_shared<fake_unit_t>(3, math::rect_t{4, 4, 5, 5});
    auto down = std::make_shared<fake_unit_t>(2, math::rect_t{4, 4, 6, 6}, 0.5);
    auto asker = std::make_shared<fake_unit_t>(1, math::rect_t{4, 4, 5, 5});
    enter(registry, {first, down, asker});
    std::vector<gameid::UNIT_ID> live;
    collect_live_unit_ids(registry, live);
    EXPECT_THAT(live, ElementsAre(3, 1));
}

TEST(TurnTp, FoldsEachRecordHeldNTimesAboveItsFloor) {
    struct case_t {
        std::int32_t increment, floor, step, count, result;
    };
    for (const auto& [increment, floor, step, count, result] : {
             case_t{20, 0, 5, 2, 30},
             case_t{20, 40, 5, 2, 40},
             case_t{20, 15, -10, 1, 15},
             case_t{20, 5, -10, 1, 10},
             case_t{INT_MAX, 0, INT_MAX, 2, INT_MAX},
             case_t{0, INT_MIN, INT_MIN, 3, INT_MIN},
         }) {
        EXPECT_EQ(fold_tp_increment(increment, floor, step, count), result);
    }
}

} // namespace
} // namespace velmora::battle
